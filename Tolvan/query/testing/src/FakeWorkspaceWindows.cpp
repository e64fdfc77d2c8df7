// The fake application host of the workspace tests.
#include "query_testing/FakeWorkspaceWindows.h"

#include <algorithm>
#include <utility>

namespace query_testing {

std::optional<std::string> FakeWorkspaceHost::ChooseFile(const WorkspaceFileRequest& request) {
    // The request is recorded before the answer is looked at, so a cancelled dialog appears in the
    // list too.
    calls.push_back("choose " + request.title + "|" + request.filter + "|" + request.defaultExtension + "|" +
                    std::to_string(request.initialFilter));
    // Each answer serves once: the exchange empties it, and a second dialog counts as cancelled
    // unless the test sets a new answer.
    return std::exchange(nextFile, std::nullopt);
}

std::optional<std::string> FakeWorkspaceHost::AskFolderName() {
    calls.push_back("folder");
    // Used up by this call, like the file answer.
    return std::exchange(nextFolderName, std::nullopt);
}

bool FakeWorkspaceHost::OpenDocument(const std::string& documentPath) {
    calls.push_back("open " + documentPath);
    // The path must equal an entry exactly. A failed open leaves the active view and document as
    // they were.
    if (std::find(openable.begin(), openable.end(), documentPath) == openable.end()) return false;
    activeView = true;
    activeDocument = documentPath;
    return true;
}

}  // namespace query_testing
