// The summary page's text and the wizard's Finish.
#include "query/wizard/CQuerySummary.h"

#include "TolvanCore/CZEB_Path.h"
#include "kernel/StringTable.h"
#include "query/CQueryFile.h"
#include "query/wizard/QueryWizardKeys.h"
#include "query/wizard/QueryWizardStrings.h"
#include "shell/CUserTools.h"

namespace {

std::string Text(std::uint32_t id) {
    return kernel::LoadResString(id);
}

}  // namespace

// Composes the summary from string resources and the query's current values. Blocks are parted by
// "\r\n", which the summary page turns into plain newlines.
std::string QuerySummaryText(CQueryFile& query) {
    using namespace QueryWizardStrings;
    using query_keys::Flag;
    // The format is shown by file name and extension only, without its folder.
    const CZEB_Path dbf(query_keys::Text(query, CQueryFile::kDbf).c_str());
    const std::string formatFile = std::string(dbf.GetFname().GetString()) + dbf.GetExt().GetString();
    std::string text = Text(kSummaryTitle);
    text += Text(kSummaryDescription) + query_keys::Text(query, CQueryFile::kDescription) + "\r\n";
    text += Text(kSummaryRecord) + query_keys::Text(query, CQueryFile::kRecordName) + "\r\n";
    text += Text(kSummaryFormat) + formatFile + "\r\n\r\n";
    text += Text(kSummaryFiles);
    text += Text(kSummaryQuery) + query_keys::Text(query, CQueryFile::kName) + "\r\n\r\n";
    text += Text(kSummaryFeatures);
    text += Text(Flag(query, CQueryFile::kEntire, true) ? kSummaryEntire : kSummaryPolygons);
    if (Flag(query, CQueryFile::kReport, false)) text += Text(kSummaryReport);
    if (Flag(query, CQueryFile::kHilite, false)) text += Text(kSummaryHilite);
    // The scale line belongs to locating and appears only together with it.
    if (Flag(query, CQueryFile::kLocate, false)) {
        text += Text(kSummaryLocate);
        text +=
            Text(Flag(query, CQueryFile::kRetainScale, true) ? kSummaryViewScale : kSummarySpecifiedScale);
    }
    return text;
}

// A tool is known by its command, compared exactly with the path, so finishing the same query
// twice renames its entry instead of adding a second one.
bool AddQueryTool(CUserTools& tools, const std::string& path, const std::string& label) {
    for (CUserTool& tool : tools.Tools()) {
        if (tool.command != path) continue;
        tool.text = label;
        return true;
    }
    // Tested after the search, so an existing tool can still be renamed when the list is full.
    if (tools.Tools().size() >= CUserTools::kMaxTools) return false;
    CUserTool tool;
    tool.text = label;
    tool.command = path;
    tools.Tools().push_back(tool);
    return true;
}

// False means that a message was shown and nothing was added to the workspace or the tools. The
// summary page returns the result to the wizard, which then stays open.
bool FinishQuery(CQueryFile& query, const QueryFinishServices& services) {
    const std::string name = query_keys::Text(query, CQueryFile::kName);
    if (name.empty()) {
        services.message(Text(QueryWizardStrings::kNoName));
        return false;
    }
    const std::string description = query_keys::Text(query, CQueryFile::kDescription);
    // Without a description the tool is labelled with the query's name.
    const std::string label = description.empty() ? name : description;
    CZEB_Path path(name.c_str());
    path.SetExt("QRY");
    if (!query.Write(path)) {
        services.message(Text(QueryWizardStrings::kErrorSaving));
        return false;
    }
    // Taken after SetExt, so the workspace and the tool get the path that was written, which can
    // differ from kName in its extension.
    const std::string written = path.GetString();
    // Both services are optional. The result of AddQueryTool is not used, so a full tool list does
    // not fail the Finish.
    if (services.addToWorkspace) services.addToWorkspace(written);
    if (services.tools) AddQueryTool(*services.tools, written, label);
    return true;
}
