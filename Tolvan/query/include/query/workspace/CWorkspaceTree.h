// CWorkspaceTree: the workspace bar's tree control (child id 1214): a QTreeWidget whose items show the
// workspace items, each drawn with the image its item names at that moment, kept in alphabetical order,
// with the drop highlight of a drag.
#pragma once

#include <QTreeWidget>

#include <string>

#include "query/workspace/WorkspaceSlots.h"

class CWorkspaceImages;

// A handle is the QTreeWidgetItem's address; it dies with the item. Texts are ANSI and shown as Unicode.
// The items' data pointers are not owned: the bar's item model outlives every tree item that names one.
class CWorkspaceTree final : public QTreeWidget, public IWorkspaceTree {
  public:
    static constexpr int kControlId = 1214;

    // `images` must outlive the tree.
    explicit CWorkspaceTree(CWorkspaceImages& images, QWidget* parent = nullptr);
    ~CWorkspaceTree() override;

    // ---- IWorkspaceTree ----
    WorkspaceTreeItem InsertItem(WorkspaceTreeItem parent, const std::string& text,
                                 CWorkspaceObject* data) override;
    // Neither removal tells of a changed current item, nor asks the removed items' data for anything:
    // it may already be gone.
    void DeleteItem(WorkspaceTreeItem item) override;
    void DeleteAllItems() override;
    std::string GetItemText(WorkspaceTreeItem item) const override;
    void SetItemText(WorkspaceTreeItem item, const std::string& text) override;
    CWorkspaceObject* GetItemData(WorkspaceTreeItem item) const override;
    WorkspaceTreeItem GetParent(WorkspaceTreeItem item) const override;
    WorkspaceTreeItem GetFirstChild(WorkspaceTreeItem item) const override;
    WorkspaceTreeItem GetNextSibling(WorkspaceTreeItem item) const override;
    WorkspaceTreeItem GetPrevSibling(WorkspaceTreeItem item) const override;
    // Orders by the texts ignoring ANSI case; equal texts keep their order, and expanded items stay so.
    void SortChildren(WorkspaceTreeItem parent) override;
    void Expand(WorkspaceTreeItem item) override;
    void Select(WorkspaceTreeItem item) override;
    void Invalidate() override;

    // ---- For the bar ----
    static QTreeWidgetItem* ItemOf(WorkspaceTreeItem item) { return static_cast<QTreeWidgetItem*>(item); }
    WorkspaceTreeItem Selected() const { return currentItem(); }
    // The item at a point of the viewport; null over empty space.
    WorkspaceTreeItem ItemAt(const QPoint& viewportPoint) const { return itemAt(viewportPoint); }
    // The item drawn as the drop target of a drag; null: none.
    void SetDropHighlight(WorkspaceTreeItem item);
    WorkspaceTreeItem GetDropHighlight() const { return m_dropHighlight; }
    CWorkspaceImages& Images() const { return m_images; }

  private:
    // Forgets the drop highlight when it lies in the subtree of `item` (null: anywhere).
    void ForgetHighlightBelow(QTreeWidgetItem* item);

    CWorkspaceImages& m_images;
    QTreeWidgetItem* m_dropHighlight = nullptr;
};
