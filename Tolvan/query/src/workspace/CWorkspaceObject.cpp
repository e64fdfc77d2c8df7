// CWorkspaceObject: the common part of the workspace items, their tree insertion, and the move, copy and
// delete commands every item shares.
#include "query/workspace/CWorkspaceObject.h"

#include <algorithm>

#include "TolvanCore/CZEB_Path.h"
#include "kernel/StringTable.h"
#include "query/workspace/WorkspaceCommands.h"
#include "query/workspace/WorkspaceDropRule.h"

// Holds the tree of items and keeps the visible tree in step with it. Each item owns its children,
// while the nodes of the visible tree only point at items, so an item and its node have to go
// together. InsertIntoTree makes or updates the nodes, FindInTree leads from an item to its node,
// and DeleteTreeItem removes both. A drop works on a clone: the copy goes in first, and a move
// then deletes the original. Derived classes take their own commands and pass the rest to
// OnCommand here.
CWorkspaceObject::CWorkspaceObject(uint32_t image, std::string title)
    : m_image(image), m_title(std::move(title)) {}

CWorkspaceObject::~CWorkspaceObject() = default;

std::string CWorkspaceObject::TitleForFile(const std::string& path) {
    const CZEB_String name = CZEB_Path(path.c_str()).GetFname();
    // A std::string must not be built from a null pointer, so a missing name gives an empty title.
    return name.GetString() != nullptr ? name.GetString() : "";
}

void CWorkspaceObject::CopyCommonPartTo(CWorkspaceObject& copy) const {
    copy.m_image = m_image;
    copy.m_title = m_title;
    copy.m_shown = m_shown;
    copy.m_children.clear();
    // Clone is virtual, so each child is copied as its own type and brings its own children: the
    // whole subtree is duplicated.
    for (const auto& child : m_children)
        copy.m_children.push_back(child->Clone());
}

int CWorkspaceObject::GetImage(IWorkspaceImages& images) {
    // The lower bound of 0 matters because the comparison is unsigned: a count of -1 would turn
    // into 4294967295 and let nearly every number through.
    return m_image < static_cast<uint32_t>(std::max(images.Count(), 0)) ? static_cast<int>(m_image)
                                                                        : kNoImage;
}

WorkspaceTreeItem CWorkspaceObject::InsertIntoTree(IWorkspaceTree& tree, WorkspaceTreeItem parent,
                                                   bool update) {
    // A hidden item keeps everything below it out of the tree as well.
    if (!m_shown) return nullptr;
    WorkspaceTreeItem mine = nullptr;
    if (!update) {
        mine = tree.InsertItem(parent, m_title, this);
    } else {
        // An update makes no nodes. It searches for this very item by address, and one without a
        // node is skipped together with its children.
        mine = FindInTree(tree, parent, *this, false);
        if (mine == nullptr) return nullptr;
        if (tree.GetItemText(mine) != m_title) tree.SetItemText(mine, m_title);
    }
    for (const auto& child : m_children)
        child->InsertIntoTree(tree, mine, update);
    // Sorts the level this item stands on, not its children; theirs was sorted by their own calls
    // just before.
    tree.SortChildren(parent);
    return mine;
}

void CWorkspaceObject::AppendContextMenu(IWorkspaceMenu& menu) const {
    // Derived classes add their entries before calling this, so the line appears only when there
    // is something above it to part.
    if (menu.Count() > 0) menu.AppendSeparator();
    menu.AppendCommand(WorkspaceCommand::kProperties, kernel::LoadResString(WorkspaceStrings::kProperties));
}

void CWorkspaceObject::AddPropertyPages(IWorkspacePropertySheet&) {}

bool CWorkspaceObject::OnCommand(uint32_t command, CWorkspaceCommandContext& context,
                                 WorkspaceTreeItem treeItem) {
    switch (command) {
        case WorkspaceCommand::kMoveHere:
        case WorkspaceCommand::kCopyHere:
            DropHere(command, context, treeItem);
            return true;
        case WorkspaceCommand::kDelete:
            if (treeItem != nullptr) DeleteTreeItem(context.tree, treeItem);  // may destroy this item
            return true;
        default:
            return false;
    }
}

void CWorkspaceObject::DropHere(uint32_t command, CWorkspaceCommandContext& context,
                                WorkspaceTreeItem treeItem) {
    IWorkspaceTree& tree = context.tree;
    if (treeItem == nullptr || !CanDropWorkspaceItem(tree, context.dragItem, treeItem)) return;
    const CWorkspaceObject* dragged = tree.GetItemData(context.dragItem);
    // The node dropped on has to stand for this very item, because the node is deleted below and
    // rebuilt from this item.
    if (dragged == nullptr || tree.GetItemData(treeItem) != this) return;
    AddChild(dragged->Clone());
    // Rebuild this item's subtree where it stood (the root rebuilds the whole tree).
    const WorkspaceTreeItem parent = tree.GetParent(treeItem);
    // This also removes all nodes below it, so treeItem must not be used from here on; the parent
    // was fetched beforehand for that reason.
    tree.DeleteItem(treeItem);
    InsertIntoTree(tree, parent, false);
    if (command == WorkspaceCommand::kMoveHere) {
        // The rebuild may have replaced the dragged node, so context.dragItem can be stale and the
        // original is searched for again. The search goes by address, because the new clone has
        // the same type and title and could be found in its place.
        if (const WorkspaceTreeItem old = FindInTree(tree, nullptr, *dragged, false))
            DeleteTreeItem(tree, old);
    }
}

CWorkspaceObject& CWorkspaceObject::AddChild(std::unique_ptr<CWorkspaceObject> child) {
    m_children.push_back(std::move(child));
    return *m_children.back();
}

void CWorkspaceObject::RemoveChild(const CWorkspaceObject* child) {
    // Null stands for all children, which CWorkspaceRoot::Load uses to start afresh.
    if (child == nullptr) {
        m_children.clear();
        return;
    }
    const auto found = std::find_if(m_children.begin(), m_children.end(),
                                    [child](const auto& mine) { return mine.get() == child; });
    if (found == m_children.end()) return;
    // Out of the array first: a destructor never sees its item still listed.
    std::unique_ptr<CWorkspaceObject> gone = std::move(*found);
    m_children.erase(found);
}

// Tests this item first and then each child with all that is below it, so the first match in that
// order wins. Hidden items are searched too, which CWorkspaceFolder::DrawingFor depends on.
CWorkspaceObject* CWorkspaceObject::FindChild(const CWorkspaceMatcher& matcher) {
    if (matcher.Match(this)) return this;
    for (const auto& child : m_children)
        if (CWorkspaceObject* found = child->FindChild(matcher)) return found;
    return nullptr;
}

bool CWorkspaceObject::IsEqual(const CWorkspaceObject& other) const {
    // Two items of the same type and title count as equal here, whatever else they hold or
    // wherever they stand.
    return GetType() == other.GetType() && m_title == other.m_title;
}

namespace {

// Tests the node itself before its children. Without byEquality only the same object matches, not
// one that looks like it.
WorkspaceTreeItem FindBelow(const IWorkspaceTree& tree, WorkspaceTreeItem at, const CWorkspaceObject& item,
                            bool byEquality) {
    const CWorkspaceObject* data = tree.GetItemData(at);
    if (data == &item || (byEquality && data != nullptr && data->IsEqual(item))) return at;
    for (WorkspaceTreeItem child = tree.GetFirstChild(at); child != nullptr;
         child = tree.GetNextSibling(child))
        if (const WorkspaceTreeItem found = FindBelow(tree, child, item, byEquality)) return found;
    return nullptr;
}

}  // namespace

WorkspaceTreeItem CWorkspaceObject::FindInTree(const IWorkspaceTree& tree, WorkspaceTreeItem start,
                                               const CWorkspaceObject& item, bool byEquality) {
    // Null starts at the first top node. Its siblings are not searched, which suffices because the
    // root clears the tree and puts in a single top node.
    if (start == nullptr) start = tree.GetFirstChild(nullptr);
    return start != nullptr ? FindBelow(tree, start, item, byEquality) : nullptr;
}

void CWorkspaceObject::DeleteTreeItem(IWorkspaceTree& tree, WorkspaceTreeItem treeItem) {
    const WorkspaceTreeItem parent = tree.GetParent(treeItem);
    // The top node has no parent and is never deleted this way.
    if (parent == nullptr) return;
    // The new selection is chosen while the node still has neighbours: the next one, else the
    // previous, else the parent. Deleting C from A, B, C selects B, and deleting an only child
    // selects its folder.
    WorkspaceTreeItem next = tree.GetNextSibling(treeItem);
    if (next == nullptr) next = tree.GetPrevSibling(treeItem);
    if (next == nullptr) next = parent;
    // The item is destroyed here, and its node points at nothing valid until it is deleted on the
    // next line. No step that reads the node's data may come between the two.
    if (CWorkspaceObject* owner = tree.GetItemData(parent)) owner->RemoveChild(tree.GetItemData(treeItem));
    tree.DeleteItem(treeItem);
    tree.Select(next);
    tree.Invalidate();
}
