// CWorkspaceDrag: the drag of a workspace tree item with either mouse button, as the bar tracks it by
// the tree's mouse events: the drag image under the cursor, the drop target the drop rule allows, and the
// drop highlight that stays until the drop.
#pragma once

#include <QPoint>

#include <memory>

#include "query/workspace/WorkspaceSlots.h"

class CWorkspaceTree;
class QLabel;

// Idle, then dragging (Begin to End), then a pending drop (drag item and drop target recorded, the
// target highlighted) until Clear. The recorded items name live tree items until the tree changes; the
// bar drops or clears before anything else touches the tree.
class CWorkspaceDrag {
  public:
    explicit CWorkspaceDrag(CWorkspaceTree& tree);
    ~CWorkspaceDrag();

    // Selects item and begins dragging it with the image at the cursor (global point); false, and no
    // drag, for null or a top item (the root).
    bool Begin(WorkspaceTreeItem item, const QPoint& globalPoint);
    // The cursor moved: the image follows; over the tree's viewport the drop target is the item under
    // the cursor (null over empty space) when the drop rule allows it, else the drag item itself; over
    // an item the highlight moves to the target. Elsewhere the target is the drag item.
    void Move(const QPoint& viewportPoint, const QPoint& globalPoint);
    // The button went up: the image goes and the cursor shows again; the items stay for the drop.
    void End();
    // Forgets the drop: the highlight goes, the items are cleared (ending a drag first).
    void Clear();

    bool IsDragging() const { return m_dragging; }
    WorkspaceTreeItem DragItem() const { return m_dragItem; }
    // The drag item itself when nothing may receive the drop; null over empty space.
    WorkspaceTreeItem DropTarget() const { return m_dropTarget; }

  private:
    CWorkspaceTree& m_tree;
    std::unique_ptr<QLabel> m_image;  // a window of its own while dragging
    bool m_dragging = false;
    WorkspaceTreeItem m_dragItem = nullptr;
    WorkspaceTreeItem m_dropTarget = nullptr;
};
