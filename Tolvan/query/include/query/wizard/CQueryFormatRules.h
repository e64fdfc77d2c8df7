// The rules of the Query Wizard's record-type page (CQW_2): the database format file, its record
// types in id order, their sort by a column, and the keys Next writes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CQueryFile;

struct QueryRecordTypeRow {
    std::uint16_t id = 0;
    std::string name;  // ANSI
    friend bool operator==(const QueryRecordTypeRow&, const QueryRecordTypeRow&) = default;
};

class CQueryFormatRules {
  public:
    static constexpr int kIdColumn = 0;
    static constexpr int kNameColumn = 1;

    // `query` must outlive the rules.
    explicit CQueryFormatRules(CQueryFile& query) : m_query(query) {}

    // The format file shown: "Dbf", or "Default Dbf" when that is absent or empty.
    std::string FormatPath() const;
    void SetFormatPath(const std::string& path);  // "Dbf"

    // The record types of the format file (extension "fmt"), in id order; none when it cannot be read
    // or loaded.
    std::vector<QueryRecordTypeRow> RecordTypes() const;
    // Sorts rows by a column: the id ascending, or the name ascending, bytes compared (case counts).
    static void Sort(std::vector<QueryRecordTypeRow>& rows, int column);
    // The "Record #" to select; none when absent.
    std::optional<std::uint16_t> SelectedRecordType() const;

    // Next with a row chosen: "Record Name" and "Record #" become the row's.
    void Next(const QueryRecordTypeRow& row);

  private:
    CQueryFile& m_query;
};
