// The workspace bar's mouse: a drag with either button (Qt drags only with the left one, so the bar
// follows the viewport's mouse events itself), the drop popup, and the context menu of the right click.
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>

#include "kernel/StringTable.h"
#include "query/workspace/CWorkspaceBar.h"
#include "query/workspace/CWorkspaceDrag.h"
#include "query/workspace/CWorkspaceObject.h"
#include "query/workspace/CWorkspaceTree.h"
#include "query/workspace/WorkspaceCommands.h"
#include "ui/AnsiText.h"

namespace {

constexpr uint32_t kMoveHereText = 34503;
constexpr uint32_t kCopyHereText = 34504;
constexpr uint32_t kCancelText = 34505;

// A popup being filled: each entry's data is its command id, its objectName the id in decimal.
class CWorkspaceMenu final : public IWorkspaceMenu {
  public:
    // Holds only a reference, so the QMenu must outlive this object; the callers declare the menu
    // first.
    explicit CWorkspaceMenu(QMenu& menu) : m_menu(menu) {}
    // Separators are actions too and are counted.
    size_t Count() const override { return static_cast<size_t>(m_menu.actions().size()); }
    void AppendCommand(uint32_t command, const std::string& text) override {
        QAction* action = m_menu.addAction(ui::FromAnsi(text));
        action->setData(command);
        action->setObjectName(QString::number(command));
    }
    void AppendSeparator() override { m_menu.addSeparator(); }

  private:
    QMenu& m_menu;
};

}  // namespace

// True means the event is used up here; false lets the tree handle it as well.
bool CWorkspaceBar::OnViewportMouse(QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // A second button pressed during a drag is swallowed, so it neither changes the
            // selection nor replaces the remembered press.
            if (m_drag->IsDragging()) return true;
            if (mouse->button() == Qt::LeftButton || mouse->button() == Qt::RightButton) {
                m_pressButton = mouse->button();
                m_pressPoint = mouse->position().toPoint();
                // The item is taken at the press, not when the drag starts, because the pointer
                // may have left it by then. A press on no item leaves null, and no drag follows.
                m_pressItem = m_tree->ItemAt(m_pressPoint);
            }
            return false;  // the tree selects the item as usual
        }
        case QEvent::MouseMove: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            const QPoint point = mouse->position().toPoint();
            const QPoint global = mouse->globalPosition().toPoint();
            if (m_drag->IsDragging()) {
                m_drag->Move(point, global);
                return true;
            }
            // The held buttons are checked as well as the remembered one, so a release that was
            // never seen here cannot start a drag on a later move.
            if (m_pressButton == Qt::NoButton || !(mouse->buttons() & m_pressButton) ||
                m_pressItem == nullptr)
                return false;
            // Short moves are kept from the tree but start nothing. With a distance of 10, a move
            // by (6, 3) counts 9 and waits, while (6, 4) counts 10 and starts the drag.
            if ((point - m_pressPoint).manhattanLength() < QApplication::startDragDistance()) return true;
            // Clearing the item allows one attempt per press: if Begin refuses, later moves with
            // the button still down find null and go to the tree.
            const WorkspaceTreeItem item = std::exchange(m_pressItem, nullptr);
            if (!m_drag->Begin(item, global)) return false;
            // The move that starts the drag is passed on as well, so the drag knows its position
            // without waiting for another event.
            m_drag->Move(point, global);
            return true;
        }
        case QEvent::MouseButtonRelease: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // The press is forgotten before the drag ends, since OnDragEnded may open a popup and
            // other mouse events can arrive meanwhile.
            m_pressButton = Qt::NoButton;
            m_pressItem = nullptr;
            if (m_drag->IsDragging()) {
                OnDragEnded(mouse->button(), mouse->globalPosition().toPoint());
                return true;
            }
            if (mouse->button() != Qt::RightButton) return false;
            // ShowContextMenu works on the selection, so the item under the pointer is selected
            // first. Over empty space the selection stays, and the menu is for that item.
            if (const WorkspaceTreeItem item = m_tree->ItemAt(mouse->position().toPoint()))
                m_tree->Select(item);
            ShowContextMenu(mouse->globalPosition().toPoint());
            return true;
        }
        default:
            return false;
    }
}

void CWorkspaceBar::OnDragEnded(Qt::MouseButton button, const QPoint& globalPoint) {
    // The drag is ended before the popup opens, and Drop follows on both paths, even for a cancel.
    m_drag->End();
    // The button released decides: the right one asks what to do, any other moves at once.
    if (button != Qt::RightButton) {
        Drop(WorkspaceCommand::kMoveHere);
        return;
    }
    QMenu menu(this);
    CWorkspaceMenu entries(menu);
    entries.AppendCommand(WorkspaceCommand::kMoveHere, kernel::LoadResString(kMoveHereText));
    entries.AppendCommand(WorkspaceCommand::kCopyHere, kernel::LoadResString(kCopyHereText));
    entries.AppendSeparator();
    entries.AppendCommand(WorkspaceCommand::kCancelDrop, kernel::LoadResString(kCancelText));
    // A popup dismissed without a choice cancels: nothing may keep the tree items past this point.
    Drop(m_prompts.chooseFromMenu(menu, globalPoint).value_or(WorkspaceCommand::kCancelDrop));
}

void CWorkspaceBar::ShowContextMenu(const QPoint& globalPoint) {
    const WorkspaceTreeItem item = m_tree->Selected();
    const CWorkspaceObject* object = item != nullptr ? m_tree->GetItemData(item) : nullptr;
    // Without a selected item, or with one that has no object, no menu opens.
    if (object == nullptr) return;
    QMenu menu(this);
    CWorkspaceMenu entries(menu);
    object->AppendContextMenu(entries);
    // A menu closed without a choice gives no value, and no command runs.
    if (const std::optional<uint32_t> chosen = m_prompts.chooseFromMenu(menu, globalPoint))
        DoCommand(*chosen);
}
