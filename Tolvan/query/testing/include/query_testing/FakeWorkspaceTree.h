// An in-memory tree control for the workspace items' tests (and the bar's): items with texts and data,
// the selection, expansion and redraw count, and a text picture of the whole tree.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "query/workspace/WorkspaceSlots.h"

namespace query_testing {

// Handles are the nodes' addresses; a deleted node's handle is dead. Sorting orders children by their
// texts ignoring ANSI case, keeping the order of equal ones.
class FakeWorkspaceTree final : public IWorkspaceTree {
  public:
    struct Node {
        std::string text;
        CWorkspaceObject* data = nullptr;
        Node* parent = nullptr;
        bool expanded = false;
        std::vector<std::unique_ptr<Node>> children;
    };

    WorkspaceTreeItem InsertItem(WorkspaceTreeItem parent, const std::string& text,
                                 CWorkspaceObject* data) override;
    void DeleteItem(WorkspaceTreeItem item) override;
    void DeleteAllItems() override;
    std::string GetItemText(WorkspaceTreeItem item) const override { return NodeOf(item).text; }
    void SetItemText(WorkspaceTreeItem item, const std::string& text) override { NodeOf(item).text = text; }
    CWorkspaceObject* GetItemData(WorkspaceTreeItem item) const override { return NodeOf(item).data; }
    WorkspaceTreeItem GetParent(WorkspaceTreeItem item) const override;
    WorkspaceTreeItem GetFirstChild(WorkspaceTreeItem item) const override;
    WorkspaceTreeItem GetNextSibling(WorkspaceTreeItem item) const override;
    WorkspaceTreeItem GetPrevSibling(WorkspaceTreeItem item) const override;
    void SortChildren(WorkspaceTreeItem parent) override;
    void Expand(WorkspaceTreeItem item) override { NodeOf(item).expanded = true; }
    void Select(WorkspaceTreeItem item) override { m_selected = item; }
    void Invalidate() override { ++m_invalidations; }

    // The tree as text: one line a node, two blanks of indent a level, "+" after an expanded node's text.
    std::string Dump() const;
    // The first node (depth first) showing text; null when none.
    WorkspaceTreeItem FindText(const std::string& text) const;
    WorkspaceTreeItem Selected() const { return m_selected; }
    int Invalidations() const { return m_invalidations; }
    bool IsExpanded(WorkspaceTreeItem item) const { return NodeOf(item).expanded; }

  private:
    static Node& NodeOf(WorkspaceTreeItem item) { return *static_cast<Node*>(item); }
    std::vector<std::unique_ptr<Node>>& ChildrenOf(Node* parent) {
        return parent != nullptr ? parent->children : m_top;
    }
    const std::vector<std::unique_ptr<Node>>& ChildrenOf(const Node* parent) const {
        return parent != nullptr ? parent->children : m_top;
    }
    WorkspaceTreeItem Sibling(WorkspaceTreeItem item, int step) const;

    std::vector<std::unique_ptr<Node>> m_top;
    WorkspaceTreeItem m_selected = nullptr;
    int m_invalidations = 0;
};

}  // namespace query_testing
