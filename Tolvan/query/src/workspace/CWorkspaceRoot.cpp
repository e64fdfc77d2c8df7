// CWorkspaceRoot: the top of the item tree.
#include "query/workspace/CWorkspaceRoot.h"

#include "query/workspace/WorkspaceCommands.h"

CWorkspaceRoot::CWorkspaceRoot() : CWorkspaceFolder(kTitle) {}

std::unique_ptr<CWorkspaceObject> CWorkspaceRoot::Clone() const {
    auto copy = std::make_unique<CWorkspaceRoot>();
    CopyFolderPartTo(*copy);
    return copy;
}

int CWorkspaceRoot::GetImage(IWorkspaceImages&) {
    return 0;
}

WorkspaceTreeItem CWorkspaceRoot::InsertIntoTree(IWorkspaceTree& tree, WorkspaceTreeItem, bool) {
    tree.DeleteAllItems();
    return CWorkspaceFolder::InsertIntoTree(tree, nullptr, false);
}

void CWorkspaceRoot::AddPropertyPages(IWorkspacePropertySheet& sheet) {
    sheet.AddRootPage(*this);
}

bool CWorkspaceRoot::OnCommand(uint32_t command, CWorkspaceCommandContext& context,
                               WorkspaceTreeItem treeItem) {
    if (command == WorkspaceCommand::kDelete) return true;
    return CWorkspaceFolder::OnCommand(command, context, treeItem);
}
