// The map view's query commands: Tools / Execute Query, the recent queries and WM_RUN_QUERY (in
// OnMessage), each starting a query run dialog for the view.
#include <QPointer>

#include "mapview/CKorvoView.h"
#include "query/CQueryDialog.h"
#include "shell/CMainFrame.h"
#include "ui/CMDIChildWnd.h"
#include "ui/CRecentFileList.h"

namespace {

// The position of `path` in the list, or the list's count.
size_t IndexOf(const ui::CRecentFileList& list, const std::string& path) {
    for (size_t i = 0; i < list.GetCount(); ++i)
        if (list[i] == path) return i;
    return list.GetCount();
}

}  // namespace

void CKorvoView::RegisterQueryCommands() {
    OnCommand(ID_TOOLS_EXECUTE_QUERY, [this](uint32_t) { OnExecuteQuery(); });
    OnCommandRange(ID_RECENT_QUERY_FIRST, ID_RECENT_QUERY_LAST,
                   [this](uint32_t id) { OnRecentQuery(id - ID_RECENT_QUERY_FIRST); });
}

std::optional<std::string> CKorvoView::StartQuery(bool askForFile, const std::string& path) {
    auto* dialog = new CQueryDialog;
    if (dialog->Execute(*this, askForFile, path) == 0) {
        delete dialog;
        return std::nullopt;
    }
    return dialog->GetQueryPath();  // a dialog that closed meanwhile goes from the event loop
}

// The recent queries are the main frame's; the frame outlives its views, and the view may be gone once
// its query dialog has started.

void CKorvoView::OnExecuteQuery() {
    const QPointer<CMainFrame> frame =
        dynamic_cast<CMainFrame*>(GetParentFrame() ? GetParentFrame()->GetMDIFrame() : nullptr);
    const std::optional<std::string> path = StartQuery(true, m_configuration.QueryDocDir.GetString());
    if (path && frame && frame->GetRecentQueries()) frame->GetRecentQueries()->Add(*path);
}

void CKorvoView::OnRecentQuery(size_t index) {
    const QPointer<CMainFrame> frame =
        dynamic_cast<CMainFrame*>(GetParentFrame() ? GetParentFrame()->GetMDIFrame() : nullptr);
    ui::CRecentFileList* recent = frame ? frame->GetRecentQueries() : nullptr;
    if (recent == nullptr || index >= recent->GetCount()) return;
    const std::string entry = (*recent)[index];
    const std::optional<std::string> started = StartQuery(false, entry);
    if (!frame || (recent = frame->GetRecentQueries()) == nullptr) return;
    if (started) {
        recent->Add(entry);
    } else if (const size_t at = IndexOf(*recent, entry); at < recent->GetCount()) {
        recent->Remove(at);
    }
}
