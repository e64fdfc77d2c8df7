// The in-memory tree control of the workspace tests.
#include "query_testing/FakeWorkspaceTree.h"

#include <algorithm>

#include "kernel/AnsiCase.h"

namespace query_testing {

WorkspaceTreeItem FakeWorkspaceTree::InsertItem(WorkspaceTreeItem parent, const std::string& text,
                                                CWorkspaceObject* data) {
    // A null parent is kept as null in the node, and ChildrenOf turns it into the top-level list.
    Node* const above = static_cast<Node*>(parent);
    auto node = std::make_unique<Node>();
    node->text = text;
    node->data = data;
    node->parent = above;
    ChildrenOf(above).push_back(std::move(node));
    // The handle stays good while other nodes are added or sorted, because the lists hold pointers
    // and the nodes themselves never move.
    return ChildrenOf(above).back().get();
}

void FakeWorkspaceTree::DeleteItem(WorkspaceTreeItem item) {
    Node* const node = &NodeOf(item);
    // Climbs from the selected node to the top and drops the selection if the deleted node is on
    // the way, that is, if it is selected itself or contains the selection. This needs the parent
    // links, so it comes before the erase.
    for (const Node* at = static_cast<const Node*>(m_selected); at != nullptr; at = at->parent)
        if (at == node) m_selected = nullptr;
    auto& siblings = ChildrenOf(node->parent);
    // Erasing the pointer destroys the node with everything below it, so the handles of its
    // descendants die too.
    siblings.erase(
        std::find_if(siblings.begin(), siblings.end(), [node](const auto& n) { return n.get() == node; }));
}

void FakeWorkspaceTree::DeleteAllItems() {
    m_top.clear();
    m_selected = nullptr;
}

WorkspaceTreeItem FakeWorkspaceTree::GetParent(WorkspaceTreeItem item) const {
    return NodeOf(item).parent;
}

WorkspaceTreeItem FakeWorkspaceTree::GetFirstChild(WorkspaceTreeItem item) const {
    // A null item asks for the first top-level node.
    const auto& children = ChildrenOf(static_cast<const Node*>(item));
    return children.empty() ? nullptr : children.front().get();
}

WorkspaceTreeItem FakeWorkspaceTree::Sibling(WorkspaceTreeItem item, int step) const {
    const Node* const node = &NodeOf(item);
    const auto& siblings = ChildrenOf(node->parent);
    for (size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() != node) continue;
        // A step of -1 becomes the largest size_t, and the sum wraps around: from index 2 it gives
        // 1, and from index 0 it gives the largest value, which fails the range test and yields
        // null. One test thus covers both ends.
        const size_t other = i + static_cast<size_t>(step);
        return other < siblings.size() ? siblings[other].get() : nullptr;
    }
    return nullptr;
}

WorkspaceTreeItem FakeWorkspaceTree::GetNextSibling(WorkspaceTreeItem item) const {
    return Sibling(item, 1);
}

WorkspaceTreeItem FakeWorkspaceTree::GetPrevSibling(WorkspaceTreeItem item) const {
    return Sibling(item, -1);
}

void FakeWorkspaceTree::SortChildren(WorkspaceTreeItem parent) {
    // Sorts one level only: the direct children, or the top-level nodes for null. The nodes below
    // keep their order.
    auto& children = ChildrenOf(static_cast<Node*>(parent));
    std::stable_sort(children.begin(), children.end(), [](const auto& a, const auto& b) {
        return kernel::_stricmp(a->text.c_str(), b->text.c_str()) < 0;
    });
}

namespace {

void DumpNodes(const std::vector<std::unique_ptr<FakeWorkspaceTree::Node>>& nodes, int depth,
               std::string& out) {
    for (const auto& node : nodes) {
        // At depth 2 an expanded node "a" gives four blanks, then "a+" and a line end.
        out += std::string(static_cast<size_t>(2 * depth), ' ') + node->text + (node->expanded ? "+" : "") +
               "\n";
        // Children are written even when their parent is not expanded, so the picture hides
        // nothing.
        DumpNodes(node->children, depth + 1, out);
    }
}

WorkspaceTreeItem FindNode(const std::vector<std::unique_ptr<FakeWorkspaceTree::Node>>& nodes,
                           const std::string& text) {
    for (const auto& node : nodes) {
        // The text must match exactly, case included, unlike in sorting. A node is tested before
        // its children, and those before its next sibling, so the first of several equal texts in
        // Dump order wins.
        if (node->text == text) return node.get();
        if (const WorkspaceTreeItem found = FindNode(node->children, text)) return found;
    }
    return nullptr;
}

}  // namespace

std::string FakeWorkspaceTree::Dump() const {
    std::string out;
    // Top-level nodes start at depth 0, without indent; an empty tree gives an empty string.
    DumpNodes(m_top, 0, out);
    return out;
}

WorkspaceTreeItem FakeWorkspaceTree::FindText(const std::string& text) const {
    return FindNode(m_top, text);
}

}  // namespace query_testing
