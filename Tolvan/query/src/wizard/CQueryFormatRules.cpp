// The record-type page's format file, record types, sort and keys.
#include "query/wizard/CQueryFormatRules.h"

#include <algorithm>

#include "VN_Doc/VN_DbFormat.h"
#include "query/CQueryFile.h"
#include "query/wizard/QueryWizardKeys.h"

// Keeps the query's database format file and record type, with the query itself as the shared
// state. FormatPath falls back to the default format while the query has no path of its own, and
// RecordTypes loads whatever FormatPath returns, giving no rows when the load fails. Next stores
// the chosen row, and SelectedRecordType reads that choice back.
std::string CQueryFormatRules::FormatPath() const {
    const std::string dbf = query_keys::Text(m_query, CQueryFile::kDbf);
    return dbf.empty() ? query_keys::Text(m_query, CQueryFile::kDefaultDbf) : dbf;
}

void CQueryFormatRules::SetFormatPath(const std::string& path) {
    query_keys::SetText(m_query, CQueryFile::kDbf, path);
}

std::vector<QueryRecordTypeRow> CQueryFormatRules::RecordTypes() const {
    std::vector<QueryRecordTypeRow> rows;
    VN_DbFormat format;
    if (!query_keys::LoadFormat(FormatPath(), format)) return rows;
    for (const auto& [id, table] : format)
        rows.push_back({id, table.GetName()});
    return rows;
}

void CQueryFormatRules::Sort(std::vector<QueryRecordTypeRow>& rows, int column) {
    // Rows with equal keys keep their earlier order, so sorting by id and then by name leaves
    // equal names in id order.
    std::stable_sort(rows.begin(), rows.end(),
                     [column](const QueryRecordTypeRow& a, const QueryRecordTypeRow& b) {
                         // Any column other than kNameColumn sorts by id.
                         return column == kNameColumn ? a.name < b.name : a.id < b.id;
                     });
}

std::optional<std::uint16_t> CQueryFormatRules::SelectedRecordType() const {
    const std::int32_t type = query_keys::RecordType(m_query);
    // The range is tested before the cast, which would turn -1 into 65535 and 65536 into 0 and so
    // select a wrong type.
    if (type < 0 || type > 0xFFFF) return std::nullopt;
    return static_cast<std::uint16_t>(type);
}

void CQueryFormatRules::Next(const QueryRecordTypeRow& row) {
    // Written at every Next, so that a query made in one pass names its record type in the summary.
    query_keys::SetText(m_query, CQueryFile::kRecordName, row.name);
    m_query.GetBag().SetLong(CQueryFile::kRecordType, row.id);
}
