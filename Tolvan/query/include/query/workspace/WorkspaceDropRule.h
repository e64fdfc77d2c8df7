// The drag-and-drop rule of the workspace tree: which item may be dragged, and where it may be dropped.
#pragma once

#include "query/workspace/WorkspaceSlots.h"

// Any tree item but a top one (the root) may be dragged.
bool CanDragWorkspaceItem(const IWorkspaceTree& tree, WorkspaceTreeItem item);

// A drop target must be a folder (the root included), must not be the dragged item or lie below it,
// and must not be the dragged item's parent already.
bool CanDropWorkspaceItem(const IWorkspaceTree& tree, WorkspaceTreeItem dragItem, WorkspaceTreeItem target);
