// The map view: its window, its first update, its render requests, activation and close.
#include "mapview/CKorvoView.h"

#include <QGridLayout>
#include <QLayout>
#include <QMdiArea>
#include <QMenu>
#include <QPaintEvent>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <atomic>

#include "TolvanCore/CZEB_ErrorStack.h"
#include "VN_Doc/VN_Document.h"
#include "kernel/CodePage.h"
#include "kernel/StringTable.h"
#include "mapview/CMapScrollBar.h"
#include "mapview/CMapViewServices.h"
#include "mapview/ConfigurationDevice.h"
#include "mapview/MapViewLog.h"
#include "query/browse/CBrowsePane.h"
#include "shell/CKorvoDoc.h"
#include "shell/CTrackerTool.h"
#include "shell/ShellHelpers.h"
#include "shell/ShellMessages.h"
#include "ui/CMDIChildWnd.h"
#include "vn_device/CDeviceLock.h"
#include "vn_draw/RenderRecipe.h"

namespace {

// The process-wide count of views made: every view takes the next number for its name.
std::atomic<int64_t> g_viewCount{0};

// The tool's target view := `view` (null: none).
void SetToolTarget(CTrackerTool* tool, ui::CView* view) {
    if (tool == nullptr) return;
    CTrackerSettings settings;
    settings.mask = CTrackerSettings::kTargetView;
    settings.targetView = view;
    tool->SetSettings(settings);
}

// "map view at x,y size wxh": where a shown view lies on the screen.
void LogPlace(const QWidget& view) {
    if (!view.isVisible() || !lcMapView().isInfoEnabled()) return;
    const QPoint at = view.mapToGlobal(QPoint(0, 0));
    qCInfo(lcMapView).noquote() << QString::asprintf("map view at %d,%d size %dx%d", at.x(), at.y(),
                                                     view.width(), view.height());
}

ui::CView* ToolTarget(const CTrackerTool* tool) {
    CTrackerSettings settings;
    if (tool != nullptr) tool->GetSettings(&settings);
    return settings.targetView;
}

}  // namespace

// ---- The view's window -------------------------------------------------------------------------------

CMapViewWindow::CMapViewWindow(QWidget* parent)
    : CMessageReceiver<QWidget>(parent),
      m_horizontal(new CMapScrollBar(Qt::Horizontal, this)),
      m_vertical(new CMapScrollBar(Qt::Vertical, this)) {
    // Laid out while hidden, so the device has its size before the first update zooms it.
    QSizePolicy policy = sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    setSizePolicy(policy);
    hide();
}

CMapViewWindow::~CMapViewWindow() {
    if (m_view != nullptr) m_view->OnDestroy();
}

void CMapViewWindow::Attach(CKorvoView* view) {
    m_view = view;
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->addWidget(view, 0, 0);
    grid->addWidget(m_vertical, 0, 1);
    grid->addWidget(m_horizontal, 1, 0);
    setFocusProxy(view);
}

intptr_t CMapViewWindow::OnMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    return m_view != nullptr ? m_view->OnMessage(message, wParam, lParam) : 0;
}

// ---- Construction ------------------------------------------------------------------------------------

CKorvoView::CKorvoView(CKorvoDoc& /*document*/, QWidget* frame)
    : CView_DevGDI(new CMapViewWindow(frame)),
      ui::CView(parentWidget()),
      m_overlays(MapViewServices().OverlayServices()),
      m_name("CKorvoView " + std::to_string(++g_viewCount)),
      m_totalLengthFormat(kernel::LoadResString(kTotalLengthFormat)),
      m_totalAreaFormat(kernel::LoadResString(kTotalAreaFormat)) {
    Window()->Attach(this);
    m_frameLink = MakeMainFrameLink(*this);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);  // moves without a button show the position and feed the tools
    SetTargetMode(TargetMode::Image);
    m_thread = std::make_unique<CView_RenderThread>(*this);
    m_thread->Start();  // a thread that did not start closes the frame at the first update
    RegisterCommands();
    RegisterPrintCommands();
    RegisterQueryCommands();
    RegisterNavigationCommands();
    RegisterInputCommands();
    RegisterSelectionCommands();
    RegisterFindCommands();
}

CKorvoView::~CKorvoView() {
    OnDestroy();
    m_overlays.Remove(nullptr);
}

CMapViewWindow* CKorvoView::Window() const {
    return static_cast<CMapViewWindow*>(parentWidget());
}

QMdiSubWindow* CKorvoView::Frame() const {
    return GetParentFrame();
}

CKorvoDoc* CKorvoView::GetKorvoDoc() const {
    return dynamic_cast<CKorvoDoc*>(GetDocument());
}

std::string CKorvoView::GetDocumentTitle() const {
    return GetDocument() != nullptr ? kernel::AnsiToUtf8(GetDocument()->GetTitle()) : std::string();
}

// ---- First update ------------------------------------------------------------------------------------

bool CKorvoView::PrepareFirstUpdate() {
    CKorvoDoc* document = GetKorvoDoc();
    m_overlays.SetView(this);
    m_overlays.Open(document->GetCoreDocument());
    FirstOverlay();
    m_history.Reset([this](const CFrameRect& rect) {
        ui::SendMessage(Window(), WM_ZOOM_TO_RECT, reinterpret_cast<uintptr_t>(&rect), 0);
    });
    bool load = true;
    ui::CView* first = document->GetViews().front();
    if (first != this) {
        // A further view of the drawing takes the first view's configuration, unless Ctrl is held.
        auto* firstView = dynamic_cast<CKorvoView*>(first);
        if (firstView != nullptr && !MapViewServices().IsControlHeld()) {
            m_configuration = firstView->GetConfiguration();
            load = false;
        }
        ShareRedlineOverlays();
    }
    return load;
}

void CKorvoView::OnInitialUpdate() {
    const CWaitCursor wait;
    CKorvoDoc* document = GetKorvoDoc();
    if (!m_thread->IsRunning() || document == nullptr) {
        CloseFrame();
        return;
    }
    if (QMdiSubWindow* frame = Frame(); frame != nullptr && frame->mdiArea() != nullptr)
        connect(frame->mdiArea(), &QMdiArea::subWindowActivated, this, &CKorvoView::OnFrameActivated);

    const bool load = PrepareFirstUpdate();
    if (auto* frame = dynamic_cast<ui::CMDIChildWnd*>(Frame())) {
        frame->ActivateFrame(ui::CMDIChildWnd::kShowDefault);
        // The frame's size reaches the (hidden) view now, so the zoom below fits its real client area.
        if (QLayout* layout = frame->layout()) layout->activate();
        if (QLayout* layout = Window()->layout()) layout->activate();
        QResizeEvent sized(size(), QSize());
        CView_DevGDI::resizeEvent(&sized);
    }

    VN_Document& drawing = document->GetCoreDocument();
    {
        const CDeviceLock lock(*this);
        CBox box;
        if (lock && drawing.GetExtents(box) == vn_ret::Success) SetDrawingExtent(box);
        if (lock && drawing.GetViewExtents(box) == vn_ret::Success) {
            ZoomToRect(box);
            UpdateScrollBars();
            UpdateScaleText();
        }
    }
    if (load && !LoadConfiguration()) {
        MapViewServices().ShowMessage(this, kUnableToLoadText);
        CloseFrame();
        return;
    }
    if (m_configuration.SaveIndex == 1 && drawing.BeginIndexEdit() == vn_ret::IndexNotWritable)
        MapViewServices().ShowMeAgain(this, kWarningCaption, kIndexReadOnlyText);
    GiveToolDrawingUnits();
    Window()->show();
    ApplyConfiguration(ConfigGroup::kEverything, &m_configuration);
    // A frame the MDI area made active before the view listened is active all the same: the tools
    // need their target.
    if (QMdiSubWindow* frame = Frame(); frame != nullptr && frame->mdiArea() != nullptr)
        OnFrameActivated(frame->mdiArea()->activeSubWindow());
    LogPlace(*this);
}

// ---- Rendering ---------------------------------------------------------------------------------------

int32_t CKorvoView::GetCurrentScale() {
    const CDeviceLock lock(*this);
    return FrameDisplayScale(*this, m_configuration);
}

void CKorvoView::RenderDocuments(const CRect& client, bool cancelFirst) {
    if (cancelFirst) CancelRendering();
    int32_t scale = 0;
    {
        const CDeviceLock lock(*this);
        if (!lock) return;
        PaintBackground(nullptr, &client);
        UpdateScrollBars();
        scale = FrameDisplayScale(*this, m_configuration);
    }
    m_lastRenderRect = client;
    m_unshown.Requested(WindowRect(client), rect());
    // The requests are made without the lock: a request may ask the user whether to retry the files.
    const std::shared_ptr<CConfigScan> filter = m_scans.RenderScan(scale);
    const uint32_t combine = m_overlays.GetItems().size() == 1 ? 1 : 0;
    const COverlayList::Items items = m_overlays.GetItems();
    for (const std::shared_ptr<COverlayItem>& item : items) {
        if (!item->IsShown()) {
            InvalidateDeviceRect(&client);
            continue;
        }
        if (m_thread->RequestRender(*this, &item->GetRenderDocument(), filter, &client, false, combine))
            ++m_renderRequests;
    }
}

void CKorvoView::Refresh(bool cancelFirst) {
    if (!m_ready) return;
    {
        const CDeviceLock lock(*this);
        if (!lock) return;
        Flush(nullptr, true, false);
    }
    RenderDocuments(CRect(0, 0, width(), height()), cancelFirst);
}

void CKorvoView::CancelRendering() {
    // With no render queued or running there is nothing to drop or stop: the flush and the wait for
    // its acknowledgement would change nothing. Only this thread asks for renders, so none can start
    // meanwhile.
    if (!IsRenderPending()) return;
    const COverlayList::Items items = m_overlays.GetItems();
    for (const std::shared_ptr<COverlayItem>& item : items) {
        if (item->IsShown()) m_thread->FlushRequests(&item->GetRenderDocument());
    }
}

void CKorvoView::FlushDevice() {
    {
        const CDeviceLock lock(*this);
        if (!lock) return;
        Flush(nullptr, false, false);
    }
    update();
}

void CKorvoView::ShowRendered() {
    {
        const CDeviceLock lock(*this);
        if (!lock) return;
        Flush(nullptr, false, false);
    }
    if (!IsRenderPending()) m_unshown.RendersEnded();
    if (!m_unshown.Region().isEmpty()) update(m_unshown.Region());
}

QRect CKorvoView::WindowRect(const CRect& rect) const {
    const auto held = [](int64_t value, int size) {
        return static_cast<int>(std::clamp<int64_t>(value, 0, size));
    };
    const int left = held(std::min(rect.left, rect.right), width());
    const int right = held(std::max(rect.left, rect.right), width());
    const int top = held(std::min(rect.top, rect.bottom), height());
    const int bottom = held(std::max(rect.top, rect.bottom), height());
    return QRect(left, top, right - left, bottom - top);
}

void CKorvoView::RepaintProgress() {
    const QRegion& pending = m_unshown.Pending();
    const QRect bounds = pending.boundingRect();
    if (int64_t{bounds.width()} * bounds.height() * 2 >= int64_t{width()} * height()) {
        CView_DevGDI::RepaintProgress();
        return;
    }
    if (pending.isEmpty() || m_progressDeferred) return;
    // As the base does for the whole window: a render's progress is shown at most every
    // kProgressRepaintMs, so that a short render is not slowed by paints that take the device lock.
    const qint64 since = m_sinceLastPaint.isValid() ? m_sinceLastPaint.elapsed() : kProgressRepaintMs;
    if (since >= kProgressRepaintMs) {
        update(pending);
        return;
    }
    m_progressDeferred = true;
    QTimer::singleShot(static_cast<int>(kProgressRepaintMs - since), this, [this] {
        m_progressDeferred = false;
        if (!m_unshown.Pending().isEmpty()) update(m_unshown.Pending());
    });
}

void CKorvoView::paintEvent(QPaintEvent* event) {
    // Read before the paint draws the batches: a render that ended by then has left all of its own.
    const bool renderPending = IsRenderPending();
    m_sinceLastPaint.start();
    CView_DevGDI::paintEvent(event);
    // The base paints nothing while printing or before the window has its image (a positive size).
    if (GetTargetMode() == TargetMode::Printer || size().isEmpty()) return;
    m_unshown.Painted(event->region(), renderPending, rect());
}

void CKorvoView::ShowDrawnBatches() {
    // The batches a render leaves lie in its part of the unshown area. Batches drawn with nothing
    // unshown came from elsewhere: the base's whole repaint shows them.
    if (m_unshown.Region().isEmpty()) {
        CView_DevGDI::ShowDrawnBatches();
        return;
    }
    update(m_unshown.Region());
}

void CKorvoView::CloseFrame() {
    QMdiSubWindow* frame = Frame();
    if (frame == nullptr) return;
    QTimer::singleShot(0, frame, [frame] { frame->close(); });
}

void CKorvoView::resizeEvent(QResizeEvent* event) {
    CView_DevGDI::resizeEvent(event);
    LogPlace(*this);
    if (GetDrawing() != nullptr && m_thread->IsRunning()) Refresh(false);
    FireExtentsChanged();
}

intptr_t CKorvoView::OnMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    switch (message) {
        case WM_GET_PROGRESS:
            if (m_printProgress >= 0) return m_printProgress;
            return GetFindProgress().value_or(m_scans.GetRenderProgress());
        case WM_FIND_REQUEST:
            if (wParam != 0) ExecuteFind(*reinterpret_cast<const CFindRequest*>(wParam), nullptr);
            return 1;
        case WM_FIND_RESET:
            OnFindReset();
            return 1;
        case WM_ATTACH_OVERLAY:
            OnAttachOverlay(reinterpret_cast<COverlayItem*>(wParam), lParam == 1);
            return 1;
        case WM_APPLY_CONFIG:
            if (wParam != 0) ApplyConfiguration(0, reinterpret_cast<const CConfiguration*>(wParam));
            return 1;
        case WM_RENDER_QUIT:
            m_thread->Quit();
            return 1;
        case WM_RUN_QUERY:
            // The recent queries stay as they are.
            if (wParam != 0) (void)StartQuery(false, reinterpret_cast<const char*>(wParam));
            return 1;
        default:
            if (const std::optional<intptr_t> result = OnInputMessage(message, wParam, lParam))
                return *result;
            return CView_DevGDI::OnMessage(message, wParam, lParam);
    }
}

// ---- Activation --------------------------------------------------------------------------------------

void CKorvoView::OnFrameActivated(QMdiSubWindow* active) {
    if (m_destroyed) return;
    const bool mine = active != nullptr && active == Frame();
    if (mine && !m_active) {
        m_active = true;
        OnActivateView(true);
    } else if (!mine && m_active) {
        m_active = false;
        // Another map view takes the tools itself; with no view active, this one lets them go.
        if (active == nullptr) OnActivateView(false);
    }
}

void CKorvoView::OnActivateView(bool activate) {
    if (activate) {
        UpdateAttributeBar(false, false);
        SetToolTarget(g_drawTracker, this);
        SetToolTarget(g_navTracker, this);
        // A drawing measured after another takes its own scale and unit, not the last opened one's.
        GiveToolDrawingUnits();
        if (VN_Document* drawing = GetDrawing()) drawing->SetDbFormat(GetDbFormat());
    } else {
        UpdateAttributeBar(true, false);
        SetToolTarget(g_drawTracker, nullptr);
        SetToolTarget(g_navTracker, nullptr);
    }
}

// ---- Close -------------------------------------------------------------------------------------------

void CKorvoView::OnDestroy() {
    if (m_destroyed) return;
    m_destroyed = true;
    const CWaitCursor wait;
    CancelRendering();
    CBox view;
    {
        const CDeviceLock lock(*this);
        ResetClipRect();
        GetClipRect(&view);
    }
    ClearErrors();
    bool commitFailed = false;
    const COverlayList::Items items = m_overlays.GetItems();
    for (const std::shared_ptr<COverlayItem>& item : items) {
        VN_Document& document = item->GetDocument();
        // A view rectangle that does not reach the attribute header costs only the next opening's zoom.
        if (m_configuration.SaveZoom == 1) {
            (void)document.SetViewExtents(view);
            (void)document.SaveAttributeFile();
        }
        // A working copy that cannot replace the index is reported; one that was never made is not.
        if (m_configuration.SaveIndex == 1) {
            const vn_ret rc = document.CommitIndex();
            if (rc != vn_ret::Success && rc != vn_ret::NotOpen) {
                theErrorStack.Push(VN_ErrorId::IndexFileSave, document.GetBaseName().GetString(), 0,
                                   static_cast<uint32_t>(rc), 0, __LINE__, ConfigError::kModule);
                commitFailed = true;
            }
        }
    }
    if (commitFailed) MapViewServices().ShowErrors(this);

    CKorvoDoc* document = GetKorvoDoc();
    // The browse panes showing this document let it go: none keeps it open, or zooms to it, after this.
    if (document != nullptr) EmptyBrowsePanes(*document);
    if (document != nullptr && document->GetViewCount() == 1) {
        for (CTrackerTool* tool : {g_drawTracker, g_navTracker}) {
            if (tool == nullptr || !tool->HasInput()) continue;
            const TrackerState state = tool->GetState();
            tool->Command(TrackerCommand::Reset);
            tool->Command(static_cast<TrackerCommand>(state));
        }
    }
    // No tool keeps a closed view as its target, and the drawing no view's gone format.
    for (CTrackerTool* tool : {g_drawTracker, g_navTracker})
        if (ToolTarget(tool) == this) SetToolTarget(tool, nullptr);
    if (VN_Document* drawing = GetDrawing(); drawing != nullptr && drawing->GetDbFormat() == GetDbFormat()) {
        const VN_DbFormat* other = nullptr;
        if (document != nullptr) {
            for (ui::CView* sibling : document->GetViews())
                if (auto* mapView = dynamic_cast<CKorvoView*>(sibling); mapView != nullptr && mapView != this)
                    if ((other = mapView->GetDbFormat()) != nullptr) break;
        }
        drawing->SetDbFormat(other);
    }
    m_thread->Quit();
}
