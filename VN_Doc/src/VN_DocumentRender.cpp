// VN_Document's area rendering and scans: the render cursor, the choice between a whole-file replay and
// the quadtree's batches, per-render stop requests, and the drawing-free scan of the drawing analysis.
#include <memory>
#include <new>

#include "TolvanCore/CScanProgress.h"
#include "TolvanCore/CZEB_ErrorStack.h"
#include "VN_Doc/VN_Document.h"
#include "vn_device/CDeviceLock.h"
#include "vn_device/CDrawDevice.h"

namespace {

// The device of scans: every primitive is dropped before any subdivision, so only the filter works.
class VN_NullDevice final : public CDrawDevice {
  public:
    void DrawCircle(const CPoint*) override {}
    void DrawArcReverse(const CPoint*, const double*) override {}
    void DrawArc(const CPoint*, const double*) override {}
    void DrawMarker(const CPoint*) override {}
    void DrawPolyline(int, const CPoint*) override {}
    void DrawSymbol(CPoint) override {}
    void DrawString(std::string_view, CPoint) override {}
};

// Leaves the progress of a render at phase 0, fraction 0.0, on every way out.
class ProgressReset {
  public:
    explicit ProgressReset(CScanProgress& progress) : m_progress(progress) {}
    ~ProgressReset() {
        m_progress.SetPhase(0);
        m_progress.SetPhaseFraction(0.0);
    }
    ProgressReset(const ProgressReset&) = delete;
    ProgressReset& operator=(const ProgressReset&) = delete;

  private:
    CScanProgress& m_progress;
};

}  // namespace

VN_RenderCursor::~VN_RenderCursor() {
    VN_QudIndex::DeleteCursor(m_qud);
}

// ---- Cursors and stop requests ---------------------------------------------------------------------------

VN_RenderCursor* VN_Document::CreateRenderCursor() {
    VN_QudCursor* const qud = m_quadtree.CreateCursor();
    if (qud == nullptr) return nullptr;
    const std::uint32_t graphicsCursor = m_graphics.CreateCursor();
    auto* const cursor = new (std::nothrow) VN_RenderCursor(qud, graphicsCursor);
    if (cursor == nullptr) {
        m_graphics.DeleteCursor(graphicsCursor);
        VN_QudIndex::DeleteCursor(qud);
    }
    return cursor;
}

vn_ret VN_Document::DeleteRenderCursor(VN_RenderCursor* cursor) {
    if (cursor == nullptr) return vn_ret::Refused;
    m_graphics.DeleteCursor(cursor->m_graphicsCursor);
    delete cursor;
    return vn_ret::Success;
}

vn_ret VN_Document::StopRender(VN_RenderCursor* cursor) {
    if (cursor == nullptr) return StopScan();
    cursor->m_stop.Set();
    (void)VN_QudIndex::StopQuery(cursor->m_qud);  // refuses only a null cursor; a render cursor has one
    return vn_ret::Success;
}

vn_ret VN_Document::StopScan() {
    m_runningScans.StopAll();
    return vn_ret::Success;
}

// ---- Rendering -------------------------------------------------------------------------------------------

vn_ret VN_Document::RenderArea(VN_RenderCursor* cursor, CBox rect, CDrawDevice& device,
                               CScanProgress& progress) {
    if (cursor == nullptr) return vn_ret::Refused;
    const CBusyGuard documentBusy(m_busy);
    const CBusyGuard cursorBusy(cursor->m_busy);
    const ProgressReset progressAtEnd(progress);
    if (cursor->IsStopped()) return vn_ret::Stopped;

    vn_ret result = vn_ret::Success;
    std::uint32_t bucketCount = 0;
    switch (ChooseRoute(*cursor, rect, bucketCount, result)) {
        case Route::WholeFile:
            return ReplayWholeFile(device, progress, cursor->m_stop);
        case Route::Quadtree:
            return ReplayQuadtree(*cursor, rect, device, progress, bucketCount);
        case Route::Done:
            break;
    }
    return result;
}

VN_Document::Route VN_Document::ChooseRoute(VN_RenderCursor& cursor, CBox& rect, std::uint32_t& bucketCount,
                                            vn_ret& result) {
    if (!m_quadtree.IsLoaded()) return Route::WholeFile;
    // Width and Height normalise the box: the count and the batches get the normalised rectangle.
    const double area = static_cast<double>(rect.Width()) * static_cast<double>(rect.Height());
    // A drawing without an extent has no share of it to compare: the render fails rather than
    // replaying the whole file in silence.
    CBox extent;
    if (const vn_ret rc = GetExtents(extent); rc != vn_ret::Success) {
        theErrorStack.Push(VN_ErrorId::InvalidGraphicsFile, m_graphics.GetFileName().GetString(), 0,
                           VN_Code(rc));
        result = rc;
        return Route::Done;
    }
    const double extentArea = static_cast<double>(extent.Width()) * static_cast<double>(extent.Height());
    const bool coversDrawing = extentArea > 0.0 ? area / extentArea >= kWholeFileAreaRatio : area > 0.0;
    if (coversDrawing) return Route::WholeFile;

    // The count consumes the walk: start it at the root and put it back there for the batches.
    cursor.m_qud->Reset();
    const vn_ret counted = m_quadtree.CountWindowBuckets(cursor.m_qud, rect, bucketCount);
    cursor.m_qud->Reset();
    if (counted == vn_ret::TooManyBuckets) return Route::WholeFile;
    if (counted == vn_ret::Success) return Route::Quadtree;
    result = counted;
    return Route::Done;
}

vn_ret VN_Document::ReplayWholeFile(CDrawDevice& device, CScanProgress& progress,
                                    const CZEB_EventBase& stop) {
    progress.SetPhaseCount(1);
    progress.SetPhase(0);
    return m_graphics.DrawAllElements(&device, &progress, &stop);
}

vn_ret VN_Document::ClipToDevice(CDrawDevice& device, CBox& rect, bool& visible) {
    const CDeviceLock lock(device);
    if (!lock) return vn_ret::Failed;
    visible = device.SetClipRect(rect);
    if (visible) device.GetClipRect(&rect);
    return vn_ret::Success;
}

vn_ret VN_Document::ReplayQuadtree(VN_RenderCursor& cursor, CBox rect, CDrawDevice& device,
                                   CScanProgress& progress, std::uint32_t bucketCount) {
    // One buffer per render, reused for every batch.
    const std::unique_ptr<std::uint32_t[]> batch(new (std::nothrow) std::uint32_t[m_batchSize]);
    if (!batch) return vn_ret::OutOfMemory;
    if (!progress.SetPhaseCount(bucketCount)) progress.SetPhaseCount(1);
    progress.SetPhase(0);

    std::uint32_t bucketsDone = 0;
    vn_ret query = vn_ret::Success;
    do {
        // The view is tested before each query and each draw, so a render whose window left the view (the
        // user zoomed or panned meanwhile) ends at the next batch; the query asks only for what is visible.
        bool visible = false;
        if (const vn_ret rc = ClipToDevice(device, rect, visible); rc != vn_ret::Success) return rc;
        if (!visible) return vn_ret::Success;
        std::uint32_t count = 0;
        query = m_quadtree.QueryWindow(cursor.m_qud, rect, batch.get(), m_batchSize, count, bucketsDone);
        if (query != vn_ret::Success && query != vn_ret::MorePending) return query;
        if (const vn_ret rc = ClipToDevice(device, rect, visible); rc != vn_ret::Success) return rc;
        if (!visible) return vn_ret::Success;
        if (count > 0) {
            const vn_ret drawn =
                m_graphics.DrawElementList(&device, &progress, batch.get(), count, &cursor.m_stop);
            if (drawn != vn_ret::Success) return drawn;
        }
        progress.SetPhase(bucketsDone);
    } while (query == vn_ret::MorePending);
    return vn_ret::Success;
}

// ---- Scans -----------------------------------------------------------------------------------------------

vn_ret VN_Document::ScanGraphics(CScanProgress& progress, VN_RenderCursor* cursor) {
    VN_NullDevice device;
    if (cursor != nullptr) {
        const CBusyGuard busy(cursor->m_busy);
        if (cursor->IsStopped()) return vn_ret::Stopped;
        return m_graphics.DrawAllElements(&device, &progress, &cursor->m_stop);
    }
    // A scan without a cursor is stopped by StopScan while it is registered here.
    CZEB_Event stop;
    const VN_StopRegistration registered(m_runningScans, stop);
    if (!registered.Registered()) return vn_ret::OutOfMemory;
    return m_graphics.DrawAllElements(&device, &progress, &stop);
}

vn_ret VN_Document::CountQudBuckets(std::uint32_t* total) {
    return m_quadtree.CountAllBuckets(total);
}
