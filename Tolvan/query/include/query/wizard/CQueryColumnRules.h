// The rules of the Query Wizard's report-columns page (CQW_6): the reportable fields, their headings,
// the columns in report order with the current field, the buttons' rules and the keys written.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CQueryFile;

struct QueryReportable {
    std::string name;  // ANSI
    std::int32_t field = 0;
};

// Field numbers: 1 to the record type's field count, kRecordNumber for the record's Ngr#, kCentre for
// the centre of its graphic extents.
class CQueryColumnRules {
  public:
    static constexpr std::int32_t kRecordNumber = -1;
    static constexpr std::int32_t kCentre = -2;
    static constexpr const char* kRecordNumberName = "_NonGraphicID_";
    static constexpr const char* kCentreName = "_X - Y_";

    // `query` must outlive the rules.
    explicit CQueryColumnRules(CQueryFile& query) : m_query(query) {}

    // The page becoming active. With "Dbf" and a "Record #" of 0 or more: the reportable fields (the
    // record type's, when its format loads, and the two computed ones), sorted as the list sorts them
    // (ANSI case ignored, then bytes), each heading its name; then the columns and their headings from
    // the query (at most as many as there are reportable fields) and the first reportable entry
    // current. Without them nothing changes and false is returned.
    bool Enter();

    const std::vector<QueryReportable>& Reportable() const { return m_reportable; }
    const std::vector<std::int32_t>& Columns() const { return m_columns; }
    std::int32_t Current() const { return m_current; }
    void SetCurrent(std::int32_t field) { m_current = field; }
    std::string Heading(std::int32_t field) const;
    void SetCurrentHeading(const std::string& heading);
    // The reportable name of a field, or "Unknown" (`unknown`) when the list has no such entry.
    std::string ReportableName(std::int32_t field, const std::string& unknown) const;
    bool IsColumn(std::int32_t field) const;
    // The current field's place among the columns; -1 when it is none.
    int CurrentColumn() const;

    // Each true when it changed the columns.
    bool Add();     // the current field as the last column, once
    bool Delete();  // the current column; the next, else the previous, else 0 becomes current
    bool MoveLeft();
    bool MoveRight();

    bool CanAdd() const { return !IsColumn(m_current); }
    bool CanDelete() const { return IsColumn(m_current); }
    bool CanMoveLeft() const { return CurrentColumn() > 0; }
    bool CanMoveRight() const;
    bool CanGoOn() const { return !m_columns.empty(); }  // Next

    // "Column Fields", "Column Names" (each column's heading) and "Column Count".
    void Write();

  private:
    CQueryFile& m_query;
    std::vector<QueryReportable> m_reportable;
    std::map<std::int32_t, std::string> m_headings;
    std::vector<std::int32_t> m_columns;
    std::int32_t m_current = 1;
};
