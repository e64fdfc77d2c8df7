// CWorkspaceRoot: the top folder of the workspace, titled "Tolvan Browser".
#pragma once

#include <memory>
#include <string>

#include "query/workspace/CWorkspaceFolder.h"

class CWorkspaceRoot final : public CWorkspaceFolder {
  public:
    static constexpr const char* kTitle = "Tolvan Browser";

    CWorkspaceRoot();

    std::unique_ptr<CWorkspaceObject> Clone() const override;  // as a folder; no path
    int GetImage(IWorkspaceImages& images) override;           // always 0
    // Rebuilds the whole tree: every tree item goes, and the root is inserted at the top level again.
    WorkspaceTreeItem InsertIntoTree(IWorkspaceTree& tree, WorkspaceTreeItem parent, bool update) override;
    void AddPropertyPages(IWorkspacePropertySheet& sheet) override;
    // As a folder, but Delete is refused (handled, nothing happens).
    bool OnCommand(uint32_t command, CWorkspaceCommandContext& context, WorkspaceTreeItem treeItem) override;
};
