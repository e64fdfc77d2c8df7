// CWorkspaceQuery: a query file in the workspace, titled by its description, run on the active view.
#include "query/workspace/CWorkspaceQuery.h"

#include "archive/Archive.h"
#include "kernel/StringTable.h"
#include "query/CQueryFile.h"
#include "query/workspace/WorkspaceCommands.h"

// Stands for a query file, takes its title from the description inside that file, and runs it on
// the active view. Without such a view, Run first opens the document the query was last used on.
// That document's name is fetched from the query file when needed and kept in m_lastDocument,
// which neither Clone nor the archive carries along.
CWorkspaceQuery::CWorkspaceQuery() : CWorkspaceObject(kImage) {}

std::unique_ptr<CWorkspaceQuery> CWorkspaceQuery::ForFile(const std::string& path) {
    auto item = std::make_unique<CWorkspaceQuery>();
    item->m_path = path;
    CQueryFile file;
    CZEB_String description;
    // A file that cannot be read still gives an item: the description stays without text, and the
    // title falls back to the one made from the path.
    if (file.Read(path.c_str())) file.GetBag().GetString(CQueryFile::kDescription, description);
    const char* const text = description.GetString();
    item->SetTitle(text != nullptr && *text != '\0' ? std::string(text) : TitleForFile(path));
    return item;
}

const std::string& CWorkspaceQuery::GetLastDocument() {
    // Empty means not known yet, so the query file is asked on every call until it names a
    // document.
    if (m_lastDocument.empty()) {
        const CZEB_String document = CQueryFile::GetLastDocument(m_path.c_str());
        if (document.GetString() != nullptr) m_lastDocument = document.GetString();
    }
    return m_lastDocument;
}

std::unique_ptr<CWorkspaceObject> CWorkspaceQuery::Clone() const {
    auto copy = std::make_unique<CWorkspaceQuery>();
    CopyCommonPartTo(*copy);
    copy->m_path = m_path;
    return copy;
}

void CWorkspaceQuery::AppendContextMenu(IWorkspaceMenu& menu) const {
    menu.AppendCommand(WorkspaceCommand::kRunQuery, kernel::LoadResString(WorkspaceStrings::kRunQuery));
    menu.AppendCommand(WorkspaceCommand::kQueryWizard, kernel::LoadResString(WorkspaceStrings::kQueryWizard));
    CWorkspaceObject::AppendContextMenu(menu);
}

void CWorkspaceQuery::AddPropertyPages(IWorkspacePropertySheet& sheet) {
    sheet.AddQueryPage(*this);
}

bool CWorkspaceQuery::OnCommand(uint32_t command, CWorkspaceCommandContext& context,
                                WorkspaceTreeItem treeItem) {
    switch (command) {
        case WorkspaceCommand::kDefaultAction:
        case WorkspaceCommand::kRunQuery:
            Run(context.host);
            return true;
        case WorkspaceCommand::kQueryWizard:
            context.host.OpenQueryWizard(m_path);
            return true;
        default:
            return CWorkspaceObject::OnCommand(command, context, treeItem);
    }
}

void CWorkspaceQuery::Run(IWorkspaceHost& host) {
    if (!host.HasActiveView()) {
        const std::string& document = GetLastDocument();
        // The view is tested again after opening, as a document may open without becoming the
        // active view that the query needs. Each failure ends the run quietly and leaves
        // m_lastDocument as it was.
        if (document.empty() || !host.OpenDocument(document) || !host.HasActiveView()) return;
    }
    // Noted on every run, so the query remembers the document it really ran on. An empty path
    // sends the next GetLastDocument back to the query file.
    m_lastDocument = host.ActiveDocumentPath();
    host.RunQuery(m_path);
}

void CWorkspaceQuery::SerializeClassPart(CArchive& ar) {
    if (ar.IsStoring())
        ar.WriteString(m_path);
    else
        m_path = ar.ReadString();
}
