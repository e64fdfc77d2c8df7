// CWorkspaceFolder: a workspace item that groups others; its menu and commands add drawings, queries,
// programs and folders to it.
#pragma once

#include <string>

#include "query/workspace/CWorkspaceObject.h"

class CWorkspaceFolder : public CWorkspaceObject {
  public:
    static constexpr uint32_t kImage = 1;
    static constexpr int kCollapsedImage = 1;
    static constexpr int kExpandedImage = 2;

    explicit CWorkspaceFolder(std::string title = {});

    WorkspaceItemType GetType() const override { return WorkspaceItemType::Folder; }
    CWorkspaceFolder* AsFolder() override { return this; }

    bool IsExpanded() const { return m_expanded; }
    void SetExpanded(bool expanded) { m_expanded = expanded; }
    // The browser file's path; only the root uses it, and no clone copies it.
    const std::string& GetPath() const { return m_path; }
    void SetPath(std::string path) { m_path = std::move(path); }

    std::unique_ptr<CWorkspaceObject> Clone() const override;
    int GetImage(IWorkspaceImages& images) override;
    // After the common part: a folder without children is collapsed, an expanded one is expanded.
    WorkspaceTreeItem InsertIntoTree(IWorkspaceTree& tree, WorkspaceTreeItem parent, bool update) override;
    void AppendContextMenu(IWorkspaceMenu& menu) const override;
    void AddPropertyPages(IWorkspacePropertySheet& sheet) override;
    // Adds a drawing, a query, a program or a new folder through the host's dialogs; a cancelled dialog
    // changes nothing, and the command counts as handled either way.
    bool OnCommand(uint32_t command, CWorkspaceCommandContext& context, WorkspaceTreeItem treeItem) override;

  protected:
    void CopyFolderPartTo(CWorkspaceFolder& copy) const;  // the common part and expanded
    void SerializeClassPart(CArchive& ar) override;

  private:
    // The drawing item to add for path: a clone of the one the tree already holds (which keeps its
    // cached analysis; a hidden cache entry under the root is dropped), else a new one.
    std::unique_ptr<CWorkspaceObject> DrawingFor(const std::string& path, CWorkspaceRoot& root);
    void Add(std::unique_ptr<CWorkspaceObject> item, CWorkspaceCommandContext& context,
             WorkspaceTreeItem treeItem);

    bool m_expanded = false;
    std::string m_path;
};
