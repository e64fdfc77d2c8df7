// The report-columns page's fields, headings, columns and keys.
#include "query/wizard/CQueryColumnRules.h"

#include <algorithm>

#include "VN_Doc/VN_DbFormat.h"
#include "kernel/AnsiCase.h"
#include "query/CQueryFile.h"
#include "query/wizard/QueryWizardKeys.h"

// Prepares the page from the query: what can be reported, the default headings, then the saved
// columns with their own headings. It fails without a database name or with a negative record
// type, leaving the lists of the previous visit. A format that cannot be loaded is no failure;
// only the two built-in entries are then offered.
bool CQueryColumnRules::Enter() {
    m_current = 1;
    const std::string dbf = query_keys::Text(m_query, CQueryFile::kDbf);
    const std::int32_t type = query_keys::RecordType(m_query);
    if (dbf.empty() || type < 0) return false;

    m_reportable.clear();
    VN_DbFormat format;
    // GetTable takes 16 bits, so a larger type must not reach it: 65536 would be cut to 0 and show
    // another table's fields.
    if (type <= 0xFFFF && query_keys::LoadFormat(dbf, format)) {
        const VN_DbTable& table = format.GetTable(static_cast<std::uint16_t>(type));
        // Field numbers start at 1. A number without a name is skipped, but the later fields keep
        // their own numbers, which the saved columns refer to.
        for (std::uint32_t n = 1; n <= table.GetFieldCount(); ++n) {
            const char* name = table.GetFieldName(n);
            if (name == nullptr) continue;
            m_reportable.push_back({name, static_cast<std::int32_t>(n)});
            m_headings[static_cast<std::int32_t>(n)] = name;
        }
    }
    // These two are added whatever the format gave, so m_reportable is never empty when front() is
    // read below.
    m_reportable.push_back({kRecordNumberName, kRecordNumber});
    m_reportable.push_back({kCentreName, kCentre});
    m_headings[kRecordNumber] = kRecordNumberName;
    m_headings[kCentre] = kCentreName;
    // Sorted by name without regard to case, with names that differ only in case put in plain
    // string order. The built-in entries are sorted in among the fields.
    std::stable_sort(m_reportable.begin(), m_reportable.end(),
                     [](const QueryReportable& a, const QueryReportable& b) {
                         const int blind = kernel::_stricmp(a.name.c_str(), b.name.c_str());
                         return blind != 0 ? blind < 0 : a.name < b.name;
                     });

    // Bounds how many saved columns are read to one for each reportable entry, and sizes both
    // buffers to match.
    const std::int32_t largest = static_cast<std::int32_t>(m_reportable.size());
    std::vector<std::int32_t> fields(static_cast<size_t>(largest));
    std::vector<CZEB_String> names(static_cast<size_t>(largest));
    const std::int32_t count = m_query.GetBag().GetLongs(CQueryFile::kColumnFields, fields.data(), largest);
    const std::int32_t named = m_query.GetBag().GetStrings(CQueryFile::kColumnNames, names.data(), largest);
    // A negative count is taken as no columns.
    m_columns.assign(fields.begin(), fields.begin() + std::max(count, 0));
    // Saved headings replace the defaults set above, so this has to come after them. With three
    // saved fields but two names, the third keeps its default.
    for (std::int32_t i = 0; i < std::min(count, named); ++i)
        m_headings[m_columns[static_cast<size_t>(i)]] = names[static_cast<size_t>(i)].GetString();
    m_current = m_reportable.front().field;
    return true;
}

// Looks the field up without operator[], which would add an empty heading for an unknown field.
std::string CQueryColumnRules::Heading(std::int32_t field) const {
    const auto found = m_headings.find(field);
    return found == m_headings.end() ? std::string() : found->second;
}

void CQueryColumnRules::SetCurrentHeading(const std::string& heading) {
    // The heading is kept even if the current field is not a column, and is there if the field is
    // added later.
    m_headings[m_current] = heading;
}

std::string CQueryColumnRules::ReportableName(std::int32_t field, const std::string& unknown) const {
    for (const QueryReportable& entry : m_reportable)
        if (entry.field == field) return entry.name;
    return unknown;
}

bool CQueryColumnRules::IsColumn(std::int32_t field) const {
    return std::find(m_columns.begin(), m_columns.end(), field) != m_columns.end();
}

// Position of the current field among the columns, or -1 when it is not one. The moves and Delete
// start from this.
int CQueryColumnRules::CurrentColumn() const {
    const auto found = std::find(m_columns.begin(), m_columns.end(), m_current);
    return found == m_columns.end() ? -1 : static_cast<int>(found - m_columns.begin());
}

bool CQueryColumnRules::CanMoveRight() const {
    const int column = CurrentColumn();
    return column >= 0 && column + 1 < static_cast<int>(m_columns.size());
}

bool CQueryColumnRules::Add() {
    if (!CanAdd()) return false;
    m_columns.push_back(m_current);
    return true;
}

// The current field passes to the right neighbour, or to the left one if the last column goes, or
// to 0 if none remains. From columns 4, 7, 9, deleting 7 makes 9 current, and deleting 9 makes 7
// current. The neighbour is read before the erase shifts the positions.
bool CQueryColumnRules::Delete() {
    const int column = CurrentColumn();
    if (column < 0) return false;
    const size_t at = static_cast<size_t>(column);
    if (at + 1 < m_columns.size())
        m_current = m_columns[at + 1];
    else
        m_current = at > 0 ? m_columns[at - 1] : 0;
    m_columns.erase(m_columns.begin() + column);
    return true;
}

bool CQueryColumnRules::MoveLeft() {
    const int column = CurrentColumn();
    // Covers both a current field that is no column (-1) and the leftmost column (0).
    if (column <= 0) return false;
    std::swap(m_columns[static_cast<size_t>(column)], m_columns[static_cast<size_t>(column - 1)]);
    return true;
}

bool CQueryColumnRules::MoveRight() {
    if (!CanMoveRight()) return false;
    const size_t at = static_cast<size_t>(CurrentColumn());
    // m_current holds a field number, not a position, so it still names the moved column after the
    // swap.
    std::swap(m_columns[at], m_columns[at + 1]);
    return true;
}

// Fields and headings are written as two lists matched by position, the pairing Enter relies on
// when it reads them back. Headings of fields that are not columns are not written.
void CQueryColumnRules::Write() {
    std::vector<CZEB_String> names;
    for (const std::int32_t field : m_columns)
        names.emplace_back(Heading(field).c_str());
    const std::int32_t count = static_cast<std::int32_t>(m_columns.size());
    CZEB_PropertyBag& bag = m_query.GetBag();
    bag.SetLongs(CQueryFile::kColumnFields, m_columns.data(), count);
    bag.SetStrings(CQueryFile::kColumnNames, names.data(), count);
    bag.SetLong(CQueryFile::kColumnCount, count);
}
