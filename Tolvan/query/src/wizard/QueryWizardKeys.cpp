// The Query Wizard's key access and page flow.
#include "query/wizard/QueryWizardKeys.h"

#include "TolvanCore/CZEB_FilePaths.h"
#include "TolvanCore/CZEB_Path.h"
#include "query/CQueryFile.h"

// Works out the wizard's page order and moves query settings between a CQueryFile's bag and plain
// values. The expression page comes up only with matchExpression and the columns page only with
// report, so the shortest path is name, format, scope, actions, summary; summary itself has no
// successor and gives -1. QueryActions and QueryScope read and write through the same flag
// helpers, so a flag has to use one key in both directions.
int NextQueryWizardPage(int page, bool matchExpression, bool report) {
    switch (page) {
        case kQueryPageName:
            return kQueryPageFormat;
        case kQueryPageFormat:
            return kQueryPageScope;
        case kQueryPageScope:
            return matchExpression ? kQueryPageExpression : kQueryPageActions;
        case kQueryPageExpression:
            return kQueryPageActions;
        case kQueryPageActions:
            return report ? kQueryPageColumns : kQueryPageSummary;
        case kQueryPageColumns:
            return kQueryPageSummary;
        default:
            return -1;
    }
}

namespace query_keys {

std::string Text(CQueryFile& query, const char* key) {
    CZEB_String value;
    query.GetBag().GetString(key, value);
    return value.GetString();
}

void SetText(CQueryFile& query, const char* key, const std::string& text) {
    query.GetBag().SetString(key, CZEB_String(text.c_str()));
}

// The absent value is loaded beforehand and GetBool's result is ignored, so it is what comes back
// if the call leaves value untouched.
bool Flag(CQueryFile& query, const char* key, bool absent) {
    std::int32_t value = absent ? 1 : 0;
    query.GetBag().GetBool(key, value);
    return value != 0;
}

void SetFlag(CQueryFile& query, const char* key, bool on) {
    query.GetBag().SetBool(key, on ? 1 : 0);
}

std::int32_t RecordType(CQueryFile& query) {
    std::int32_t type = -1;
    query.GetBag().GetLong(CQueryFile::kRecordType, type);
    return type;
}

// Looks for the format file beside the table: roads.dbf leads to roads.fmt. An empty name, no
// match, a refused access check and a failed load all give false.
bool LoadFormat(const std::string& dbf, VN_DbFormat& format) {
    if (dbf.empty()) return false;
    CZEB_Path path(dbf.c_str());
    path.SetExt("fmt");
    const std::string found = FindFileCaseInsensitive(path.GetString());
    if (found.empty() || !CZEB_Path(found.c_str()).Access(1)) return false;
    return format.Load(found.c_str()) == vn_ret::Success;
}

}  // namespace query_keys

QueryActions QueryActions::Read(CQueryFile& query) {
    return {query_keys::Flag(query, CQueryFile::kHilite, false),
            query_keys::Flag(query, CQueryFile::kLocate, false),
            query_keys::Flag(query, CQueryFile::kReport, false)};
}

void QueryActions::Write(CQueryFile& query) const {
    query_keys::SetFlag(query, CQueryFile::kHilite, hilite);
    query_keys::SetFlag(query, CQueryFile::kLocate, locate);
    query_keys::SetFlag(query, CQueryFile::kReport, report);
}

QueryScope QueryScope::Read(CQueryFile& query) {
    // Unlike the actions, both flags start from true when the bag supplies no value.
    return {query_keys::Flag(query, CQueryFile::kEntire, true),
            query_keys::Flag(query, CQueryFile::kFindAll, true)};
}

void QueryScope::Write(CQueryFile& query) const {
    query_keys::SetFlag(query, CQueryFile::kEntire, entire);
    query_keys::SetFlag(query, CQueryFile::kFindAll, findAll);
}
