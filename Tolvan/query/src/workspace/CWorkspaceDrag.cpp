// The drag of a workspace tree item: its image, its drop target and the drop highlight.
#include "query/workspace/CWorkspaceDrag.h"

#include <QApplication>
#include <QLabel>

#include "query/workspace/CWorkspaceTree.h"
#include "query/workspace/WorkspaceDropRule.h"

// Follows one drag from Begin through Move, with a picture of the item at the cursor and the drop
// target highlighted. End takes away only the picture and the hidden cursor; the dragged item and
// target stay readable for the drop command until Clear forgets them.
CWorkspaceDrag::CWorkspaceDrag(CWorkspaceTree& tree) : m_tree(tree) {}

CWorkspaceDrag::~CWorkspaceDrag() {
    End();
}

bool CWorkspaceDrag::Begin(WorkspaceTreeItem item, const QPoint& globalPoint) {
    if (!CanDragWorkspaceItem(m_tree, item)) return false;
    m_tree.Select(item);
    // The image: the item as the tree draws it, its top left corner at the cursor.
    const QRect drawn = m_tree.visualItemRect(CWorkspaceTree::ItemOf(item));
    m_image = std::make_unique<QLabel>(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
    // The picture sits right at the cursor and would otherwise catch the mouse events meant for
    // the tree.
    m_image->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_image->setPixmap(m_tree.viewport()->grab(drawn));
    m_image->move(globalPoint);
    m_image->show();
    QApplication::setOverrideCursor(Qt::BlankCursor);
    m_dragItem = item;
    m_dropTarget = item;
    m_dragging = true;
    return true;
}

void CWorkspaceDrag::Move(const QPoint& viewportPoint, const QPoint& globalPoint) {
    if (!m_dragging) return;
    if (m_image) m_image->move(globalPoint);
    // Starts from no valid target, so a cursor outside the viewport cannot keep an earlier one.
    m_dropTarget = m_dragItem;
    if (!m_tree.viewport()->rect().contains(viewportPoint)) return;
    const WorkspaceTreeItem under = m_tree.ItemAt(viewportPoint);
    m_dropTarget = under == nullptr || CanDropWorkspaceItem(m_tree, m_dragItem, under) ? under : m_dragItem;
    if (under == nullptr) return;
    m_tree.SetDropHighlight(m_dropTarget != m_dragItem ? m_dropTarget : nullptr);
}

void CWorkspaceDrag::End() {
    // Override cursors form a stack, so Begin's must be popped exactly once, though Clear and the
    // destructor both come through here.
    if (!m_dragging) return;
    m_image.reset();
    QApplication::restoreOverrideCursor();
    m_dragging = false;
}

void CWorkspaceDrag::Clear() {
    End();
    m_tree.SetDropHighlight(nullptr);
    m_dragItem = nullptr;
    m_dropTarget = nullptr;
}
