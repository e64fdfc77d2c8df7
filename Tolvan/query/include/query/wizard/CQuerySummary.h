// The rules of the Query Wizard's summary page (CQW_7): the summary text of the query, and the Finish
// that saves the file and makes it known to the workspace and the Tools menu.
#pragma once

#include <functional>
#include <string>

class CQueryFile;
class CUserTools;

// The summary: the description, record type, format file (its name and extension only) and query
// file, then one line per feature. Lines end in "\r\n"; the details are indented by tabs.
std::string QuerySummaryText(CQueryFile& query);

// The Tools entry of a saved query: the tool whose command is `path` (compared exactly) takes
// `label`; without one a new tool is made when the manager has room. False when it had none.
bool AddQueryTool(CUserTools& tools, const std::string& path, const std::string& label);

// What Finish needs beyond the query file.
struct QueryFinishServices {
    std::function<void(const std::string& text)> message;         // a message box (ANSI)
    std::function<void(const std::string& path)> addToWorkspace;  // WM_ADD_QUERY to the workspace bar
    CUserTools* tools = nullptr;                                  // the Tools menu's; may be null
};

// Finish: without "Name" the message "Error saving query.  Please specify a query name."; otherwise
// the query is written, all or nothing, to "Name" with the extension "QRY" ("Error saving query!" on
// failure). Only a written query goes to the workspace and the Tools menu, labelled by its
// description, or by "Name" when that is empty. True when the wizard may close.
bool FinishQuery(CQueryFile& query, const QueryFinishServices& services);
