// The drag-and-drop rule of the workspace tree.
#include "query/workspace/WorkspaceDropRule.h"

#include "query/workspace/CWorkspaceObject.h"

bool CanDragWorkspaceItem(const IWorkspaceTree& tree, WorkspaceTreeItem item) {
    // A top-level item has no parent and so cannot be dragged.
    return item != nullptr && tree.GetParent(item) != nullptr;
}

bool CanDropWorkspaceItem(const IWorkspaceTree& tree, WorkspaceTreeItem dragItem, WorkspaceTreeItem target) {
    // Dropping an item on the parent it already has would change nothing, so it is refused.
    if (dragItem == nullptr || target == nullptr || target == tree.GetParent(dragItem)) return false;
    // With A above B, dragging A onto B climbs from B to A and is refused; otherwise A would end
    // up inside itself.
    for (WorkspaceTreeItem above = target; above != nullptr; above = tree.GetParent(above))
        if (above == dragItem) return false;  // the dragged item itself, or below it
    const CWorkspaceObject* item = tree.GetItemData(target);
    return item != nullptr && item->GetType() == WorkspaceItemType::Folder;
}
