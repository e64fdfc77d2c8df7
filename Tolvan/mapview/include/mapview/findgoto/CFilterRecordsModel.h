// CFilterRecordsModel: the rules of the Filter Records dialog (CFilterRecordsDlg): the record types of
// the Find dialog's map split into those searched and those ignored, and the moves between the two,
// each made to the run's record-type store at once (OK and Cancel only close).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CFilterRecordsModel {
  public:
    struct Row {
        int32_t id;
        std::string name;  // ANSI
    };

    // `types` (id to name) and `ignored` (the store) must outlive the model.
    CFilterRecordsModel(const std::map<int32_t, std::string>& types, std::vector<int32_t>& ignored);

    // The two lists, each sorted by name as the list boxes sort (ignoring case).
    std::vector<Row> Searched() const { return Rows(false); }
    std::vector<Row> Ignored() const { return Rows(true); }

    // "Ignore >>": appends the ids to the store. "<< Search": removes them from it.
    void Ignore(const std::vector<int32_t>& ids);
    void Search(const std::vector<int32_t>& ids);
    // "Ignore All": the store holds every id of the map. "Search All": the store is empty.
    void IgnoreAll();
    void SearchAll() { m_ignored.clear(); }

  private:
    bool IsIgnored(int32_t id) const;
    std::vector<Row> Rows(bool ignored) const;

    const std::map<int32_t, std::string>& m_types;
    std::vector<int32_t>& m_ignored;
};
