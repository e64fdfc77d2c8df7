// The Filter Records dialog's rules.
#include "mapview/findgoto/CFilterRecordsModel.h"

#include <algorithm>

#include "kernel/AnsiCase.h"

// Splits the known record types into searched and ignored ones, with the list of ignored ids as
// the only state that changes. A type counts as searched when its id is absent from that list.
CFilterRecordsModel::CFilterRecordsModel(const std::map<int32_t, std::string>& types,
                                         std::vector<int32_t>& ignored)
    : m_types(types), m_ignored(ignored) {}

bool CFilterRecordsModel::IsIgnored(int32_t id) const {
    return std::find(m_ignored.begin(), m_ignored.end(), id) != m_ignored.end();
}

// Types named road and Area, neither ignored, come back from Rows(false) as Area, road; Rows(true)
// is then empty.
std::vector<CFilterRecordsModel::Row> CFilterRecordsModel::Rows(bool ignored) const {
    std::vector<Row> rows;
    for (const auto& [id, name] : m_types)
        if (IsIgnored(id) == ignored) rows.push_back({id, name});
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        return kernel::_stricmp(a.name.c_str(), b.name.c_str()) < 0;
    });
    return rows;
}

// The check is repeated for each id, so one given twice is added once.
void CFilterRecordsModel::Ignore(const std::vector<int32_t>& ids) {
    for (int32_t id : ids)
        if (!IsIgnored(id)) m_ignored.push_back(id);
}

void CFilterRecordsModel::Search(const std::vector<int32_t>& ids) {
    std::erase_if(m_ignored, [&](int32_t id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); });
}

// Clearing first also drops ids that are not among the known types.
void CFilterRecordsModel::IgnoreAll() {
    m_ignored.clear();
    for (const auto& entry : m_types)
        m_ignored.push_back(entry.first);
}
