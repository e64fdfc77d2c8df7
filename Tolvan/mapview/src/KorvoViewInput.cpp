// The map view's mouse and keyboard input: what a press, release, double click, move, key and the
// context menu do in the frame's interaction mode, through the two digitising tools.
#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

#include "VN_Doc/VN_Document.h"
#include "kernel/CodePage.h"
#include "mapview/CKorvoView.h"
#include "mapview/CTracker.h"
#include "mapview/CTrackerEvent.h"
#include "mapview/MapViewMenus.h"
#include "shell/CTrackerTool.h"
#include "shell/ShellMessages.h"
#include "ui/CCmdUI.h"
#include "ui/CMDIChildWnd.h"
#include "vn_device/CDeviceLock.h"

namespace {

// Turns mouse and key events into zooms, selections and tool commands according to the frame's
// interaction mode. Points are converted to world coordinates under a short device lock, then
// passed on with the lock released. g_navTracker draws zoom windows and select areas,
// g_drawTracker measures and redlines; a redline suspended for navigation is started again once
// that step is done. m_drags tells a drag from a click and keeps the click that closes a popup off
// the map. The tools' own events come back through OnInputMessage.
bool IsState(const CTrackerTool* tool, TrackerState state) {
    return tool != nullptr && tool->GetState() == state;
}

// A press or move of a tool at a world point (the application's tools are CTrackers).
void ToolMouse(CTrackerTool* tool, int event, CPoint world) {
    // The cast of a null tool gives null, so a missing tool is skipped just like one that is not a
    // CTracker.
    if (auto* tracker = dynamic_cast<CTracker*>(tool)) tracker->OnMouse(event, world.x, world.y);
}

void ToolCommand(CTrackerTool* tool, TrackerCommand command) {
    if (tool != nullptr) tool->Command(command);
}

CPoint ClientPoint(const QPoint& point) {
    return CPoint(point.x(), point.y());
}

}  // namespace

// The override is looked up at every call, so one installed later takes effect at the next event.
CMapViewFrame& CKorvoView::FrameLink() {
    CMapViewFrame* installed = GetMapViewFrameOverride();
    return installed != nullptr ? *installed : *m_frameLink;
}

QPoint CKorvoView::ScreenOf(CPoint device) const {
    return mapToGlobal(QPoint(device.x, device.y));
}

// ---- Buttons -------------------------------------------------------------------------------------

void CKorvoView::LeftPress(CPoint client) {
    CMapViewFrame& frame = FrameLink();
    // The mode is read once, before anything below can change it, so the whole press is handled in
    // the mode it began in.
    const InteractionMode mode = frame.GetMode();
    // The press that dismissed the "Command" popup does not act on the map.
    if (m_drags.SwallowsLeftPress(mode)) return;
    // Brings the tools, the position text and the cursor to the press point first, as a press may
    // come without a move before it. No button is reported as held, so this does not count as a
    // drag.
    TrackMove(client, false, false);
    CPoint world = client;
    {
        // The lock covers the conversion alone; the zooms, selection and tool events below run
        // after its release, and HandleTrackerEvent takes it again for its own work.
        const CDeviceLock lock(*this);
        if (!lock) return;
        DeviceToWorld(world);
    }
    switch (mode) {
        case InteractionMode::ZoomIn:
            // The sign gives the direction: 2 zooms in and -2 zooms out, while centring passes 1.
            ZoomAtPoint(client, 2);
            break;
        case InteractionMode::ZoomOut:
            ZoomAtPoint(client, -2);
            break;
        case InteractionMode::Center:
            ZoomAtPoint(client, 1);
            break;
        case InteractionMode::SelectArea:
            // A select area first drops the old selection, then draws its window in the same way
            // as a zoom window.
            ClearSelection();
            [[fallthrough]];
        case InteractionMode::ZoomWindow:
            // Only an idle tool takes a first corner. Start must come before the press, and the
            // release of the button supplies the second corner.
            if (IsState(g_navTracker, TrackerState::Idle)) {
                ToolCommand(g_navTracker, TrackerCommand::Start);
                ToolMouse(g_navTracker, CTracker::kMousePress, world);
            }
            break;
        case InteractionMode::SelectItem:
        case InteractionMode::ExternalSelect:
            // Kept in screen coordinates, and stored before the selection runs.
            m_lastClick = ScreenOf(client);
            SelectAtPoint(client);
            break;
        default:  // measuring, redlining
            ToolMouse(g_drawTracker, CTracker::kMousePress, world);
            break;
    }
    // The first click of a navigation command chosen mid-redline acted on the map; the redline goes on.
    if (IsState(g_drawTracker, TrackerState::Suspended) && mode != InteractionMode::ZoomWindow) {
        // A zoom window is left out of this because it ends at the button's release;
        // mouseReleaseEvent resumes the redline there.
        ToolCommand(g_drawTracker, TrackerCommand::Start);
        frame.RestoreMode();
        UpdateModeCursor();
    }
}

void CKorvoView::mousePressEvent(QMouseEvent* event) {
    const CPoint client = ClientPoint(event->position().toPoint());
    if (event->button() == Qt::LeftButton) {
        LeftPress(client);
    } else if (event->button() == Qt::RightButton) {
        // As in LeftPress, the press point is tracked before the button acts.
        TrackMove(client, false, false);
        // A window already begun is left alone. This test also proves that the tool exists, so
        // SetMode below needs no null check.
        if (IsState(g_navTracker, TrackerState::Idle)) {
            CPoint world = client;
            {
                const CDeviceLock lock(*this);
                if (!lock) return;
                DeviceToWorld(world);
            }
            // A zoom window from the first corner, shown once the mouse moves.
            g_navTracker->SetMode(TrackerMode::ZoomWindow);
            ToolCommand(g_navTracker, TrackerCommand::Start);
            ToolMouse(g_navTracker, CTracker::kMousePress, world);
            // Suspended until the mouse moves: TrackMove starts it again, and a release without a
            // move finds it still suspended and just resets it.
            ToolCommand(g_navTracker, TrackerCommand::Suspend);
        }
    }
    event->accept();
}

void CKorvoView::mouseReleaseEvent(QMouseEvent* event) {
    const CPoint client = ClientPoint(event->position().toPoint());
    CPoint world = client;
    {
        const CDeviceLock lock(*this);
        if (lock) DeviceToWorld(world);
    }
    CMapViewFrame& frame = FrameLink();
    // Read before RestoreMode can change it; the right-button branch needs the mode in which the
    // button was pressed.
    const InteractionMode mode = frame.GetMode();
    if (event->button() == Qt::LeftButton) {
        if (mode == InteractionMode::ZoomWindow || mode == InteractionMode::SelectArea) {
            if (IsState(g_navTracker, TrackerState::Active))
                ToolMouse(g_navTracker, CTracker::kMousePress, world);
            // The reset follows whether or not the window was finished, so the next press finds
            // the tool idle.
            ToolCommand(g_navTracker, TrackerCommand::Reset);
            if (IsState(g_drawTracker, TrackerState::Suspended)) {
                ToolCommand(g_drawTracker, TrackerCommand::Start);
                frame.RestoreMode();
                UpdateModeCursor();
            }
        }
        // Done in every mode: once the button is up, the guard set by the popup has served its
        // purpose.
        m_drags.ReleaseGuard();
    } else if (event->button() == Qt::RightButton) {
        // The tool became active through a move. If the moves were too few to count as a drag, the
        // window is dropped without zooming.
        if (IsState(g_navTracker, TrackerState::Active)) {
            // The second corner zooms the target view.
            if (m_drags.IsRightDrag()) ToolMouse(g_navTracker, CTracker::kMousePress, world);
            ToolCommand(g_navTracker, TrackerCommand::Reset);
        } else if (IsState(g_navTracker, TrackerState::Suspended)) {
            ToolCommand(g_navTracker, TrackerCommand::Reset);
        }
        // The right press switched the tool to ZoomWindow, so a frame in select area mode gets its
        // own tool mode back here.
        if (mode == InteractionMode::SelectArea && g_navTracker != nullptr) {
            g_navTracker->SetMode(TrackerMode::SelectArea);
            ToolCommand(g_navTracker, TrackerCommand::Reset);
        }
        // Qt sends the context menu at the press on X11: the popup opens here, once the drag is known.
        const Qt::KeyboardModifiers keys = event->modifiers();
        // Control is tested first, so Control and Shift together zoom out.
        if ((keys & Qt::ControlModifier) != 0) {
            ZoomAtPoint(client, -2);
        } else if ((keys & Qt::ShiftModifier) != 0) {
            ZoomAtPoint(client, 2);
        } else if (!m_drags.IsRightDrag()) {
            OpenCommandPopup(event->globalPosition().toPoint());
        }
        // Last, because both the second corner and the popup above depend on IsRightDrag.
        m_drags.ResetRightDrags();
    }
    event->accept();
}

// Other buttons are accepted without effect, which keeps their double clicks from the parent.
void CKorvoView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    const InteractionMode mode = FrameLink().GetMode();
    // The double click stands for the second press: in the zoom modes a second zoom step.
    if (mode == InteractionMode::ZoomIn || mode == InteractionMode::ZoomOut ||
        mode == InteractionMode::Center)
        LeftPress(ClientPoint(event->position().toPoint()));
    // Called in every mode; it does nothing unless the drawing tool is active.
    OnCommitShape();
    event->accept();
}

void CKorvoView::contextMenuEvent(QContextMenuEvent* event) {
    // The mouse's popup opens at the right-button release; the keyboard's here.
    if (event->reason() == QContextMenuEvent::Keyboard) {
        // No button is involved here, so drag state left from the mouse is cleared.
        m_drags.ResetRightDrags();
        OpenCommandPopup(event->globalPos());
    }
    event->accept();
}

void CKorvoView::OpenCommandPopup(const QPoint& screen) {
    CMapViewFrame& frame = FrameLink();
    // The guard is set before the menu runs, so the press that dismisses it is already known when
    // LeftPress asks.
    m_drags.OnPopupOpened(frame.GetMode());
    if (QWidget* child = Frame(); child != nullptr && !child->isVisible()) child->show();
    // Built at the first use and kept for later popups.
    if (!m_commandMenu) m_commandMenu = MakeCommandMenu();
    // 0 means that the menu was dismissed. A chosen command runs after the menu has returned, not
    // from within it.
    const uint32_t command = frame.TrackPopup(*m_commandMenu, screen);
    if (command != 0) frame.ExecuteCommand(command);
}

// ---- Moves ---------------------------------------------------------------------------------------

void CKorvoView::TrackMove(CPoint client, bool leftHeld, bool rightHeld) {
    // Comes first, as the drag tests further down must include this move.
    m_drags.OnMove(leftHeld, rightHeld);
    CPoint world = client;
    {
        const CDeviceLock lock(*this);
        if (!lock) return;
        DeviceToWorld(world);
    }
    if (IsState(g_drawTracker, TrackerState::Active)) {
        // Takes the focus so that typed characters reach keyPressEvent while a shape is being
        // drawn.
        if (!hasFocus()) setFocus();
        ToolMouse(g_drawTracker, CTracker::kMouseMove, world);
    }
    // The first move after a right press wakes the tool, so the state test below can already see
    // it as active in the same call.
    if (IsState(g_navTracker, TrackerState::Suspended)) ToolCommand(g_navTracker, TrackerCommand::Start);
    // A few moves of a click's jitter draw no rubber band.
    if (IsState(g_navTracker, TrackerState::Active) && (m_drags.IsRightDrag() || m_drags.IsLeftDrag())) {
        if (!hasFocus()) setFocus();
        ToolMouse(g_navTracker, CTracker::kMouseMove, world);
    }
    CMapViewFrame& frame = FrameLink();
    // Without a drawing there are no decimals or scale to format with, and the frame keeps its
    // last texts.
    if (VN_Document* drawing = GetDrawing()) {
        frame.SetPositionText(PositionText(drawing->GetDecimals(), world.x, world.y, drawing->GetScale()));
        frame.SetScaleText(m_scaleText, true);
    }
    // The attribute bar learns of the view once per mode, not at every move.
    const uint32_t hidden = AttributeBarHiddenMask(m_configuration, frame.GetMode());
    // Entering MeasureArea from ZoomIn, for example, changes the mask to all five attributes and
    // causes one update; further moves in an active view give the same mask and skip it.
    if (!m_active || hidden != m_barMask) {
        m_barMask = hidden;
        UpdateAttributeBar(false, false);
    }
    UpdateModeCursor();
}

void CKorvoView::mouseMoveEvent(QMouseEvent* event) {
    const Qt::MouseButtons buttons = event->buttons();
    TrackMove(ClientPoint(event->position().toPoint()), (buttons & Qt::LeftButton) != 0,
              (buttons & Qt::RightButton) != 0);
    event->accept();
}

// Called at every move, so it touches the widget's cursor only where needed.
void CKorvoView::UpdateModeCursor() {
    const std::optional<QCursor> cursor = FrameLink().ModeCursor(FrameLink().GetMode());
    if (!cursor) {
        if (testAttribute(Qt::WA_SetCursor)) unsetCursor();
        return;
    }
    // An equal shape is proof of an equal cursor only for the standard ones. All bitmap cursors
    // share one shape, so they are set each time.
    if (cursor->shape() != this->cursor().shape() || cursor->shape() == Qt::BitmapCursor) setCursor(*cursor);
}

// ---- Keys ----------------------------------------------------------------------------------------

void CKorvoView::keyPressEvent(QKeyEvent* event) {
    // These three keys are consumed even when no tool is active, and do not reach the base class.
    switch (event->key()) {
        case Qt::Key_Escape:
            OnUndoPoint();
            return;
        case Qt::Key_F2:
            OnCommitShape();
            return;
        case Qt::Key_F3:
            OnPlaceMeasureLabels();
            return;
        default:
            break;
    }
    const std::string typed = kernel::Utf8ToAnsi(event->text().toStdString());
    // Text goes to the drawing tool only while it is active; otherwise the key falls through to
    // the base class.
    if (!typed.empty() && IsState(g_drawTracker, TrackerState::Active)) {
        ClearSelection();
        // The converted text is sent byte by byte. The cast to unsigned char keeps high bytes
        // positive: 0xE4 arrives as 228, not as -28 where char is signed.
        if (auto* tracker = dynamic_cast<CTracker*>(g_drawTracker))
            for (const char c : typed)
                tracker->OnChar(2, static_cast<unsigned char>(c));
        return;
    }
    CView_DevGDI::keyPressEvent(event);
}

void CKorvoView::keyReleaseEvent(QKeyEvent* event) {
    // Escape can close the popup without a click, so no left release would clear the guard.
    // Releases from auto-repeat are skipped, as the key is still down.
    if (event->key() == Qt::Key_Escape && !event->isAutoRepeat()) m_drags.ReleaseGuard();
    CView_DevGDI::keyReleaseEvent(event);
}

void CKorvoView::OnUndoPoint() {
    ClearSelection();
    CMapViewFrame& frame = FrameLink();
    // An active navigation window is cancelled first and the redline beneath it is left alone; the
    // next Escape can then reach the drawing tool.
    if (IsState(g_navTracker, TrackerState::Active)) {
        ToolCommand(g_navTracker, TrackerCommand::Undo);
        ToolCommand(g_navTracker, TrackerCommand::Reset);
    } else if (IsState(g_drawTracker, TrackerState::Active)) {
        ToolCommand(g_drawTracker, TrackerCommand::Undo);
        // The undo may have changed the tool's mode, so the frame's mode is made to follow it for
        // lines and arcs.
        if (g_drawTracker->GetMode() == TrackerMode::Polyline) frame.SetMode(InteractionMode::Polyline);
        if (g_drawTracker->GetMode() == TrackerMode::Arc) frame.SetMode(InteractionMode::Arc);
        // Checked after the undo: if that took back the whole shape, the tool is idle and the
        // frame leaves drawing for ZoomOut, overriding the mode set above.
        if (IsState(g_drawTracker, TrackerState::Idle)) {
            frame.SetMode(InteractionMode::ZoomOut);
            UpdateModeCursor();
        }
    }
}

void CKorvoView::OnCommitShape() {
    // Lets the double click, F2 and the command call this freely, with or without a shape in
    // progress.
    if (!IsState(g_drawTracker, TrackerState::Active)) return;
    if (auto* tracker = dynamic_cast<CTracker*>(g_drawTracker)) tracker->Commit();
}

void CKorvoView::OnPlaceMeasureLabels() {
    if (!IsState(g_drawTracker, TrackerState::Active)) return;
    if (auto* tracker = dynamic_cast<CTracker*>(g_drawTracker)) tracker->PlaceMeasureLabels();
}

void CKorvoView::MeasureCommand(bool area) {
    if (g_drawTracker == nullptr) return;
    // The tool's mode is set before Start, and the frame's mode along with it so that later
    // presses go to the drawing tool.
    g_drawTracker->SetMode(area ? TrackerMode::MeasureArea : TrackerMode::MeasureDistance);
    FrameLink().SetMode(area ? InteractionMode::MeasureArea : InteractionMode::MeasureDistance);
    ToolCommand(g_drawTracker, TrackerCommand::Start);
    // Labels 10 pixels high at the zoom the measurement starts at.
    CPoint size(10, 10);
    {
        const CDeviceLock lock(*this);
        if (!lock) return;
        // If 10 pixels span 25 world units at this zoom, the symbol size and both text sizes
        // become 25. A later zoom does not change them.
        DeviceToWorldSize(size);
    }
    CTrackerSettings settings;
    // The mask names just the three sizes set below; the other members of the structure are not
    // meant to be applied.
    settings.mask =
        CTrackerSettings::kSymbolSize | CTrackerSettings::kTextSize0 | CTrackerSettings::kTextSize1;
    settings.symbolSize = size.x;
    settings.textSize[0] = settings.textSize[1] = size.x;
    g_drawTracker->SetSettings(settings);
    UpdateModeCursor();
}

// ---- Messages and commands -----------------------------------------------------------------------

void CKorvoView::RegisterInputCommands() {
    OnCommand(MapViewCommand::kUndoPoint, [this](uint32_t) { OnUndoPoint(); });
    OnCommand(MapViewCommand::kCommitShape, [this](uint32_t) { OnCommitShape(); });
    OnCommand(MapViewCommand::kMeasureLabels, [this](uint32_t) { OnPlaceMeasureLabels(); });
    OnCommand(MapViewCommand::kMeasureDistance, [this](uint32_t) { MeasureCommand(false); });
    OnCommand(MapViewCommand::kMeasureArea, [this](uint32_t) { MeasureCommand(true); });
    // Both commands share one handler, which takes the id from the command being updated instead
    // of capturing it.
    for (const uint32_t id : {MapViewCommand::kMeasureDistance, MapViewCommand::kMeasureArea}) {
        CCmdTarget::OnUpdate(id, [this](ui::CCmdUI& cmdUI) {
            CMapCommandState state;
            state.mode = FrameLink().GetMode();
            // Without an update the check mark is left as it is; an update with no checked value
            // clears it.
            if (const std::optional<CCommandUpdate> update = MapViewCommandUpdate(cmdUI.GetId(), state))
                cmdUI.SetCheck(update->checked.value_or(false) ? 1 : 0);
        });
    }
}

// The pointer messages carry an address in wParam that must stay valid during the call. A null one
// does nothing but still counts as handled and returns 1.
std::optional<intptr_t> CKorvoView::OnInputMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    switch (message) {
        case WM_ZOOM_TO_RECT:
            if (wParam != 0) ZoomToExtent(*reinterpret_cast<const CFrameRect*>(wParam));
            return 1;
        case WM_ZOOM_TO_POINT:
            if (wParam != 0) {
                // Copied before the zoom, so the sender's point is not read again while the view
                // changes.
                const CPoint world = *reinterpret_cast<const CPoint*>(wParam);
                ZoomToPoint(world.x, world.y);
            }
            return 1;
        case WM_TRACKER_EVENT:
            if (wParam != 0) HandleTrackerEvent(*reinterpret_cast<CTrackerEvent*>(wParam));
            return 1;
        case WM_SELECT_NEXT:
            SelectNextCandidate();
            return 1;
        default:
            // What is not input goes on to the selection messages, whose answer is returned
            // unchanged.
            return OnSelectionMessage(message, wParam, lParam);
    }
}
