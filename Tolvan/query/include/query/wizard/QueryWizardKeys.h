// The Query Wizard's reading and writing of its query file's keys, and the page flow: which page
// follows which, with each page's dialog id and picture.
#pragma once

#include <cstdint>
#include <string>

#include "VN_Doc/VN_DbFormat.h"

class CQueryFile;

// The pages by number, in the order the user meets them: 1, 2, 5, (3), 4, (6), 7.
enum QueryWizardPage : int {
    kQueryPageName = 1,
    kQueryPageFormat = 2,
    kQueryPageExpression = 3,
    kQueryPageActions = 4,
    kQueryPageScope = 5,
    kQueryPageColumns = 6,
    kQueryPageSummary = 7,
};

constexpr int QueryWizardDialogId(int page) {
    return 1106 + page;  // 1107 to 1113
}
constexpr std::uint16_t QueryWizardPicture(int page) {
    return static_cast<std::uint16_t>(267 + page);  // bitmaps 268 to 274
}

// The page Next leads to: after the scope page the expression when the query matches one, after the
// actions the columns when it reports; -1 after the summary. Back follows the pages visited.
int NextQueryWizardPage(int page, bool matchExpression, bool report);

// The actions page's three boxes (CQW_4): absent keys read as unchecked.
struct QueryActions {
    bool hilite = false;
    bool locate = false;
    bool report = false;
    static QueryActions Read(CQueryFile& query);
    void Write(CQueryFile& query) const;
    bool Any() const { return hilite || locate || report; }  // Next is offered only then
};

// The scope page's two choices (CQW_5): absent keys read as set, so a new query searches the entire
// database and finds every record.
struct QueryScope {
    bool entire = true;
    bool findAll = true;
    static QueryScope Read(CQueryFile& query);
    void Write(CQueryFile& query) const;
};

// Key access of the wizard's pages: every text is ANSI.
namespace query_keys {
// The string key's text; empty when absent.
std::string Text(CQueryFile& query, const char* key);
void SetText(CQueryFile& query, const char* key, const std::string& text);
// A BOOL key: `absent` when the key is not there.
bool Flag(CQueryFile& query, const char* key, bool absent);
void SetFlag(CQueryFile& query, const char* key, bool on);
// "Record #"; -1 when absent.
std::int32_t RecordType(CQueryFile& query);
// Loads the database format of "Dbf" (its extension replaced by "fmt", found ignoring case). False, the
// format not loaded, when the file cannot be read or loaded.
bool LoadFormat(const std::string& dbf, VN_DbFormat& format);
}  // namespace query_keys
