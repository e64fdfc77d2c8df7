// The map view's navigation: zooming at a point and to a rectangle, panning by the scroll bars' steps,
// the scroll bars themselves, the wheel, the zoom history's Previous and Next, and the scale text.
#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <limits>

#include "VN_Doc/VN_Document.h"
#include "mapview/CKorvoView.h"
#include "mapview/MapViewLog.h"
#include "shell/CTrackerTool.h"
#include "shell/ShellMessages.h"
#include "ui/CCmdUI.h"
#include "vn_device/CDeviceLock.h"
#include "vn_draw/RenderRecipe.h"

namespace {

// The screen's size in pixels, read once: the display scale relates the view to it.
QSize ScreenSize() {
    static const QSize size = [] {
        const QScreen* screen = QGuiApplication::primaryScreen();
        return screen != nullptr ? screen->size() : QSize();
    }();
    return size;
}

// The step of a QScrollBar action; nothing for thumb tracking and the rest.
std::optional<ScrollStep> StepOfAction(int action) {
    switch (action) {
        case QAbstractSlider::SliderSingleStepSub:
            return ScrollStep::LineBack;
        case QAbstractSlider::SliderSingleStepAdd:
            return ScrollStep::LineForward;
        case QAbstractSlider::SliderPageStepSub:
            return ScrollStep::PageBack;
        case QAbstractSlider::SliderPageStepAdd:
            return ScrollStep::PageForward;
        default:
            return std::nullopt;
    }
}

// "zoomed to l,b,r,t": the view box after a zoom or pan.
void LogView(const char* what, const CKorvoView& view) {
    if (!lcMapView().isInfoEnabled()) return;
    CBox box;
    view.GetViewBox(&box);
    qCInfo(lcMapView).noquote() << QString::asprintf("%s to %d,%d,%d,%d", what, box.x1, box.y1, box.x2,
                                                     box.y2);
}

// Suspends the drawing tool while the view scrolls, so its rubber band survives the move.
class SuspendedDrawTool {
  public:
    SuspendedDrawTool() {
        m_suspended = g_drawTracker != nullptr && g_drawTracker->GetState() == TrackerState::Active &&
                      g_drawTracker->Command(TrackerCommand::Suspend) == 1;
    }
    ~SuspendedDrawTool() {
        if (m_suspended && g_drawTracker != nullptr && g_drawTracker->GetState() == TrackerState::Suspended)
            g_drawTracker->Command(TrackerCommand::Resume);
    }
    SuspendedDrawTool(const SuspendedDrawTool&) = delete;
    SuspendedDrawTool& operator=(const SuspendedDrawTool&) = delete;

  private:
    bool m_suspended = false;
};

}  // namespace

void CKorvoView::ZoomAtPoint(CPoint devicePoint, int32_t factor) {
    CancelRendering();
    {
        const CDeviceLock lock(*this);
        if (!lock) return;
        CPoint world = devicePoint;
        DeviceToWorld(world);
        // A zoom the device refuses keeps the transform; the view is drawn again all the same.
        (void)ZoomAt(factor, world);
    }
    UpdateScaleText();
    Refresh(false);  // the renders were cancelled above
    LogView("zoomed", *this);
    FireExtentsChanged();
}

void CKorvoView::ZoomToExtent(const CFrameRect& rect) {
    CancelRendering();
    bool zoomed = false;
    {
        const CDeviceLock lock(*this);
        if (lock) {
            (void)ZoomToRect(ToExtent(rect));
            Flush(nullptr, true, false);
            zoomed = true;
        }
    }
    if (zoomed) {
        UpdateScaleText();
        RenderDocuments(CRect(0, 0, width(), height()), false);
        LogView("zoomed", *this);
    }
    FireExtentsChanged();
}

void CKorvoView::Pan(int32_t code, CPoint point) {
    CRect exposed;
    int32_t scale = 0;
    CPoint shift = point;
    int32_t reach = 0;
    {
        const CDeviceLock lock(*this);
        if (!lock) return;
        Scroll(nullptr, code, &shift, &exposed);
        UpdateScrollBars();
        scale = FrameDisplayScale(*this, m_configuration);
        reach = DrawingReach();
    }
    // The image moved under the window; the paint shows it again, and only the strip it uncovered is
    // drawn. What the renders have still to show moved with the image (against the view's pixel shift
    // across, with it down, as Scroll moves it). Queued renders stay: the render thread clips them to
    // the view.
    update();
    const int32_t dx =
        shift.x == std::numeric_limits<int32_t>::min() ? std::numeric_limits<int32_t>::max() : -shift.x;
    m_unshown.Move(dx, shift.y, rect());
    if (!exposed.IsRectEmpty()) {
        const CRect strip(exposed.left - 5, exposed.top - 5, exposed.right + 5, exposed.bottom + 5);
        // What the render of the strip draws may reach beyond it.
        m_unshown.Requested(WindowRect(CRect(strip.left - reach, strip.top - reach, strip.right + reach,
                                             strip.bottom + reach)),
                            rect());
        const std::shared_ptr<CConfigScan> filter = m_scans.RenderScan(scale);
        const COverlayList::Items items = m_overlays.GetItems();
        const uint32_t combine = items.size() == 1 ? 1 : 0;
        for (const std::shared_ptr<COverlayItem>& item : items) {
            if (!item->IsShown()) continue;
            if (m_thread->RequestRender(*this, &item->GetRenderDocument(), filter, &strip, false, combine))
                ++m_renderRequests;
        }
        m_lastRenderRect = strip;
        qCInfo(lcMapView).noquote() << QString::asprintf("strip %dx%d requested", strip.right - strip.left,
                                                         strip.bottom - strip.top);
    }
    LogView("panned", *this);
    FireExtentsChanged();
}

int32_t CKorvoView::DrawingReach() const {
    // The render clips its elements to the world rectangle of the pixels asked for, whose corners are
    // whole world units, and a wide line reaches half its width past its clipped centre line.
    const CDoublePoint scale = GetScale();
    const double unit = std::ceil(std::max(std::abs(scale.x), std::abs(scale.y)));
    const double pen =
        m_configuration.RenderWidelines != 0 ? std::ceil(kMaxElementWeight * GetResolutionScale() / 2) : 0.0;
    return static_cast<int32_t>(std::min(unit + pen + 2.0, 65536.0));
}

bool CKorvoView::ZoomFit() {
    VN_Document* drawing = GetDrawing();
    CBox extent;
    if (drawing == nullptr || drawing->GetExtents(extent) != vn_ret::Success) return false;
    ZoomToExtent(ToFrame(extent));
    return true;
}

bool CKorvoView::ZoomToPoint(int32_t x, int32_t y) {
    CPoint device(x, y);
    {
        const CDeviceLock lock(*this);
        if (!lock) return true;
        WorldToDevice(device);
    }
    ZoomAtPoint(device, 1);
    return true;
}

void CKorvoView::UpdateScrollBars() {
    const CDeviceLock lock(*this);
    if (!lock) return;
    CBox view;
    GetViewBox(&view);
    CBox extent;
    VN_Document* drawing = GetDrawing();
    if (drawing == nullptr || drawing->GetExtents(extent) != vn_ret::Success) {
        const CBox* known = GetExtentRect();
        extent = known != nullptr ? *known : view;
    }
    (void)extent.Width();  // normalises
    (void)view.Width();
    m_scroll.Update(view, extent);
    SetBar(true);
    SetBar(false);
    // Every zoom and pan comes through here: the view reached joins the history.
    m_history.Push(ToFrame(view));
}

void CKorvoView::SetBar(bool horizontal) {
    QScrollBar* bar = horizontal ? Window()->HorizontalBar() : Window()->VerticalBar();
    const CScrollBarState& state = horizontal ? m_scroll.Horizontal() : m_scroll.Vertical();
    const CScrollBarRange range = CScrollModel::ToBarRange(state);
    const QSignalBlocker quiet(bar);
    bar->setRange(range.minimum, range.maximum);
    bar->setPageStep(range.page);
    bar->setSingleStep(std::max(1, range.page / 8));
    bar->setSliderPosition(range.value);
    bar->setValue(range.value);
    bar->setEnabled(state.enabled);
}

void CKorvoView::OnScrollAction(bool horizontal, int action) {
    QScrollBar* moved = horizontal ? Window()->HorizontalBar() : Window()->VerticalBar();
    // The wheel over a bar moves its thumb without a drag: the view goes there at once.
    if (action == QAbstractSlider::SliderMove && !moved->isSliderDown()) {
        OnThumbReleased(horizontal);
        return;
    }
    if (const std::optional<ScrollStep> step = StepOfAction(action)) {
        const int32_t code = m_scroll.PanCode(horizontal, *step);
        if (code >= 0) {
            const SuspendedDrawTool suspended;
            Pan(code, CPoint());
        }
    }
    // The bar shows the view's position, whether the step acted or not; a dragged thumb stays where
    // the user holds it until it is released.
    QScrollBar* bar = horizontal ? Window()->HorizontalBar() : Window()->VerticalBar();
    if (!bar->isSliderDown()) {
        const CScrollBarState& state = horizontal ? m_scroll.Horizontal() : m_scroll.Vertical();
        bar->setSliderPosition(CScrollModel::ToBarRange(state).value);
    }
}

void CKorvoView::OnThumbReleased(bool horizontal) {
    QScrollBar* bar = horizontal ? Window()->HorizontalBar() : Window()->VerticalBar();
    const CScrollBarState& state = horizontal ? m_scroll.Horizontal() : m_scroll.Vertical();
    const int64_t track =
        CScrollModel::FromBarValue(state, CScrollModel::ToBarRange(state), bar->sliderPosition());
    const SuspendedDrawTool suspended;
    Pan(CScrollModel::kPanToPoint, m_scroll.ThumbTarget(horizontal, track));
}

void CKorvoView::wheelEvent(QWheelEvent* event) {
    const bool middle = (event->buttons() & Qt::MiddleButton) != 0;
    const CWheelAccumulator::Steps steps = m_wheel.Add(event->angleDelta().y(), middle);
    // Vertically a positive delta scrolls up (back), across it scrolls right (forward).
    const bool forward = steps.horizontal ? steps.lines > 0 : steps.lines < 0;
    for (int i = 0; i < std::abs(steps.lines); ++i) {
        const int32_t code =
            m_scroll.PanCode(steps.horizontal, forward ? ScrollStep::LineForward : ScrollStep::LineBack);
        if (code < 0) break;
        const SuspendedDrawTool suspended;
        Pan(code, CPoint());
    }
    event->accept();
}

void CKorvoView::UpdateScaleText() {
    VN_Document* drawing = GetDrawing();
    if (drawing == nullptr) return;
    const QSize screen = ScreenSize();
    const double drawingScale = drawing->GetScale() > 0.0 ? drawing->GetScale() : 1.0;
    double display = 0.0;
    {
        const CDeviceLock lock(*this);
        if (!lock) return;
        // Feet: per screen inch; metres: per screen centimetre. Shown only, never a filter's scale.
        const int32_t unit = m_configuration.Unit == 0 ? 1 : 2;
        display = GetDisplayScale(m_configuration.MonitorWidth, m_configuration.MonitorHeight, screen.width(),
                                  screen.height(), unit);
    }
    m_scaleText =
        ScaleText(m_configuration.Unit == 0 ? 0 : 1, drawing->GetDecimals(), display / drawingScale);
    FrameLink().SetScaleText(m_scaleText, false);
}

// ---- Messages and commands ------------------------------------------------------------------------

void CKorvoView::RegisterNavigationCommands() {
    QScrollBar* horizontal = Window()->HorizontalBar();
    QScrollBar* vertical = Window()->VerticalBar();
    connect(horizontal, &QAbstractSlider::actionTriggered, this,
            [this](int action) { OnScrollAction(true, action); });
    connect(vertical, &QAbstractSlider::actionTriggered, this,
            [this](int action) { OnScrollAction(false, action); });
    connect(horizontal, &QAbstractSlider::sliderReleased, this, [this] { OnThumbReleased(true); });
    connect(vertical, &QAbstractSlider::sliderReleased, this, [this] { OnThumbReleased(false); });

    OnCommand(MapViewCommand::kZoomPrevious, [this](uint32_t) { m_history.Previous(); });
    OnCommand(MapViewCommand::kZoomNext, [this](uint32_t) { m_history.Next(); });
    OnCommand(MapViewCommand::kZoomFit, [this](uint32_t) { ZoomFit(); });
    CCmdTarget::OnUpdate(MapViewCommand::kZoomPrevious,
                         [this](ui::CCmdUI& cmdUI) { cmdUI.Enable(m_history.CanPrevious()); });
    CCmdTarget::OnUpdate(MapViewCommand::kZoomNext,
                         [this](ui::CCmdUI& cmdUI) { cmdUI.Enable(m_history.CanNext()); });
}
