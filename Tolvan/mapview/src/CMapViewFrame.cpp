// The map view's link to the application's main frame.
#include "mapview/CMapViewFrame.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

#include "mapview/MapViewLog.h"
#include "shell/CMainFrame.h"
#include "ui/AnsiText.h"
#include "ui/CMDIChildWnd.h"
#include "ui/CView.h"

namespace {

// Ties a map view to the main frame around it: the link climbs the view's parents on every call to
// find that frame, then passes modes, status texts, cursors and commands on to it. Without such a
// frame the view still works: the interaction mode is kept in the link itself, texts are dropped,
// and queries answer with an empty value. Popup menus run the same way in both cases. The override
// is a separate process-wide pointer that is only stored and handed back here.
CMapViewFrame* g_override = nullptr;

std::optional<CMainFrame::Cursor> CursorOfMode(InteractionMode mode) {
    switch (mode) {
        case InteractionMode::ZoomIn:
            return CMainFrame::ZoomIn;
        case InteractionMode::ZoomOut:
            return CMainFrame::ZoomOut;
        case InteractionMode::Center:
            return CMainFrame::Centre;
        case InteractionMode::ZoomWindow:
            return CMainFrame::ZoomWindow;
        case InteractionMode::MeasureDistance:
        case InteractionMode::MeasureArea:
            return CMainFrame::Measure;
        case InteractionMode::SelectArea:
            return CMainFrame::SelectArea;
        case InteractionMode::SelectItem:
        case InteractionMode::ExternalSelect:
            return CMainFrame::SelectItem;
        default:
            break;
    }
    const auto value = static_cast<int32_t>(mode);
    // Tested after the switch, so a mode named there keeps its own cursor. A mode numbered 12 gets
    // the redline cursor, one numbered 18 and not named above gets none.
    if (value >= 10 && value <= 17) return CMainFrame::Redline;
    return std::nullopt;
}

class MainFrameLink : public CMapViewFrame {
  public:
    // Keeps a reference only, so the view must outlive the link.
    explicit MainFrameLink(QWidget& view) : m_view(view) {}

    InteractionMode GetMode() override { return Frame() ? Frame()->GetMode() : m_mode; }
    void SetMode(InteractionMode mode) override {
        if (CMainFrame* frame = Frame()) {
            frame->SetMode(mode);
            return;
        }
        // Only one step back is remembered: after Center and then ZoomIn, RestoreMode returns to
        // Center, and a second RestoreMode stays there.
        m_previous = m_mode;
        m_mode = mode;
    }
    void RestoreMode() override {
        if (CMainFrame* frame = Frame())
            frame->RestoreMode();
        else
            m_mode = m_previous;
    }
    void ShowPrompt(const std::string& text) override {
        if (CMainFrame* frame = Frame()) {
            frame->SetPromptText(text);
            frame->ShowPrompt();
        }
    }
    void SetPositionText(const std::string& text) override {
        if (CMainFrame* frame = Frame()) frame->CoordinateText() = ui::FromAnsi(text);
    }
    void SetScaleText(const std::string& text, bool onlyIfEmpty) override {
        CMainFrame* frame = Frame();
        if (frame == nullptr || (onlyIfEmpty && !frame->ScaleText().isEmpty())) return;
        frame->ScaleText() = ui::FromAnsi(text);
    }
    std::optional<QCursor> ModeCursor(InteractionMode mode) override {
        CMainFrame* frame = Frame();
        const std::optional<CMainFrame::Cursor> cursor = CursorOfMode(mode);
        if (frame == nullptr || !cursor) return std::nullopt;
        return frame->GetCursor(*cursor);
    }
    bool ExecuteCommand(uint32_t id) override {
        ui::CMDIFrameWnd* frame = MdiFrame();
        return frame != nullptr && frame->ExecuteCommand(id);
    }
    uint32_t TrackPopup(QMenu& menu, const QPoint& screen) override {
        qCInfo(lcMapView).noquote() << "popup" << menu.objectName();
        const QAction* chosen = menu.exec(screen);
        // A menu closed without a choice gives a null action and so command 0, which an action
        // without numeric data gives too.
        const uint32_t command = chosen != nullptr ? chosen->data().toUInt() : 0;
        qCInfo(lcMapView).noquote() << "popup" << menu.objectName() << "chose" << command;
        return command;
    }
    CBrowseBarInterface* GetBrowseBar() override { return Frame() ? Frame()->GetBrowseBar() : nullptr; }

  private:
    ui::CMDIFrameWnd* MdiFrame() const {
        // The nearest MDI child decides: the climb ends there even if that child has no frame.
        for (QWidget* w = m_view.parentWidget(); w != nullptr; w = w->parentWidget())
            if (auto* child = dynamic_cast<ui::CMDIChildWnd*>(w)) return child->GetMDIFrame();
        return nullptr;
    }
    CMainFrame* Frame() const { return dynamic_cast<CMainFrame*>(MdiFrame()); }

    QWidget& m_view;
    InteractionMode m_mode = InteractionMode::ZoomOut;
    InteractionMode m_previous = InteractionMode::ZoomOut;
};

}  // namespace

std::unique_ptr<CMapViewFrame> MakeMainFrameLink(QWidget& view) {
    return std::make_unique<MainFrameLink>(view);
}

// Hands back the earlier pointer so that the caller can put it back later. Ownership stays with
// the caller.
CMapViewFrame* SetMapViewFrameOverride(CMapViewFrame* frame) {
    CMapViewFrame* previous = g_override;
    g_override = frame;
    return previous;
}

CMapViewFrame* GetMapViewFrameOverride() {
    return g_override;
}
