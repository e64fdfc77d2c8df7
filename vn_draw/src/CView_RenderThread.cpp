// The render thread of a map view: its message loop, the render, flush and find handlers, and the
// request functions the view calls.
#include "vn_draw/CView_RenderThread.h"

#include <algorithm>
#include <chrono>
#include <system_error>
#include <utility>

#include "TolvanCore/CScanProgress.h"
#include "TolvanCore/CZEB_SE_Translator.h"
#include "config/CConfigScan.h"
#include "config/CConfiguration.h"
#include "vn_device/CDeviceLock.h"
#include "vn_device/CDrawDevice.h"

namespace {

constexpr kernel::ThreadMessageFilter kRequests{WM_RENDER_REQUEST, WM_RENDER_REQUEST};
constexpr kernel::ThreadMessageFilter kFlushes{WM_RENDER_FLUSH, WM_RENDER_FLUSH};

CBox Normalised(CBox box) {
    if (box.x1 > box.x2) std::swap(box.x1, box.x2);
    if (box.y1 > box.y2) std::swap(box.y1, box.y2);
    return box;
}

// The bounding box of two normalised boxes.
CBox Union(const CBox& a, const CBox& b) {
    return {std::min(a.x1, b.x1), std::min(a.y1, b.y1), std::max(a.x2, b.x2), std::max(a.y2, b.y2)};
}

template <class T>
std::unique_ptr<T> Payload(const kernel::ThreadMessage& message) {
    return std::unique_ptr<T>(reinterpret_cast<T*>(message.wParam));
}

}  // namespace

CView_RenderThread::CView_RenderThread(CKorvoViewInterface& view) : m_view(view) {}

CView_RenderThread::~CView_RenderThread() {
    Quit();
}

bool CView_RenderThread::Start() {
    if (m_thread.joinable() || m_quitting.load()) return false;
    try {
        m_thread = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

void CView_RenderThread::Quit() {
    if (m_thread.joinable()) {
        m_quitting.store(true);
        (void)StopRunningJob();  // the join below waits for the job whatever its stop said
        m_findCancel.Set();
        m_queue.Post(WM_RENDER_QUIT);
        m_thread.join();
    }
    m_quitting.store(true);
    DrainQueue();
}

// ---- Requests (user-interface thread) -------------------------------------------------------------------

bool CView_RenderThread::RequestRender(CKorvoViewInterface& view, CRenderDocument* document,
                                       std::shared_ptr<CScanProgress> filter, const CRect* deviceRect,
                                       bool synchronous, uint32_t combine) {
    if (!document) return false;
    if (!synchronous && !m_thread.joinable()) return false;
    if (document->CheckFileAccess(view.IsActiveView()) != CRenderDocument::kFileReachable) return false;

    auto request = std::make_unique<RenderRequest>();
    request->device = &view.GetRenderDevice();
    request->document = document;
    request->filter = std::move(filter);
    request->combine = combine;

    // The corners (left, bottom) and (right, top) in world units: a y-up box. The transform is read
    // under the lock because the user-interface thread changes it under the lock.
    {
        CDrawDevice& device = request->device->GetDrawDevice();
        const CDeviceLock lock(device);
        if (!lock) return false;
        request->area = DeviceRectToArea(device, deviceRect);
    }

    if (synchronous) {
        OnRender(std::move(request), false);
        return true;
    }
    m_pendingRenders.fetch_add(1, std::memory_order_acq_rel);
    request->pending = &m_pendingRenders;
    m_queue.Post(WM_RENDER_REQUEST, reinterpret_cast<uintptr_t>(request.get()));
    request.release();  // the queue's message owns it now
    return true;
}

bool CView_RenderThread::FlushRequests(CRenderDocument* document, uint32_t timeoutMs) {
    if (!document || !m_thread.joinable()) return false;
    // The sequence number lets only this flush's acknowledgement end the wait below, never that of an
    // earlier flush that timed out.
    const uint64_t sequence = ++m_flushPosted;
    m_queue.Post(WM_RENDER_FLUSH, static_cast<uintptr_t>(sequence));
    if (StopRunningJob() != vn_ret::Success) return false;
    std::unique_lock<std::mutex> lock(m_ackLock);
    return m_acked.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                            [&] { return m_flushAcked >= sequence; });
}

bool CView_RenderThread::RequestFind(CRenderDocument* document,
                                     std::shared_ptr<const CConfiguration> configuration,
                                     int32_t currentScale, const CFindRequest& find) {
    if (!document || !configuration || !m_thread.joinable()) return false;
    CRecordTypeSet ignored(find.recordTypes.begin(), find.recordTypes.end());
    std::shared_ptr<const VN_DbFormat> format(configuration, &configuration->DbFormat);
    auto scan = std::make_shared<CConfigScan>(std::move(configuration),
                                              CConfigScanSwitches::Find(currentScale, std::move(ignored)));
    return RequestFind(document, std::move(scan), std::move(format), find);
}

bool CView_RenderThread::RequestFind(CRenderDocument* document, std::shared_ptr<CScanProgress> scan,
                                     std::shared_ptr<const VN_DbFormat> format, const CFindRequest& find) {
    if (!document || !m_thread.joinable()) return false;
    if (document->CheckFileAccess(true) != CRenderDocument::kFileReachable) return false;
    auto request = std::make_unique<BackgroundFindRequest>();
    request->document = document;
    request->scan = std::move(scan);
    request->format = std::move(format);
    request->find = find;
    m_queue.Post(WM_BACKGROUND_FIND, reinterpret_cast<uintptr_t>(request.get()));
    request.release();
    return true;
}

vn_ret CView_RenderThread::StopRunningJob() {
    std::lock_guard<std::mutex> guard(m_jobLock);
    return m_job ? m_job->Stop() : vn_ret::Success;
}

void CView_RenderThread::DrainQueue() {
    while (std::optional<kernel::ThreadMessage> message = m_queue.Peek({}, true)) {
        if (message->message == WM_RENDER_REQUEST) Payload<RenderRequest>(*message);
        if (message->message == WM_BACKGROUND_FIND) Payload<BackgroundFindRequest>(*message);
    }
}

// ---- Render thread ----------------------------------------------------------------------------------------

void CView_RenderThread::Run() {
    InstallSETranslator();
    kernel::LowerThreadPriority(CView_RenderThread::kBelowNormalNice);
    m_found = false;
    for (;;) {
        const kernel::ThreadMessage message = m_queue.Get();
        switch (message.message) {
            case WM_RENDER_REQUEST:
                if (auto request = Payload<RenderRequest>(message); request && !m_quitting.load()) {
                    OnRender(std::move(request), true);
                }
                break;
            case WM_BACKGROUND_FIND:
                if (auto find = Payload<BackgroundFindRequest>(message); find && !m_quitting.load()) {
                    OnBackgroundFind(std::move(find));
                }
                break;
            case WM_RENDER_FLUSH:
                OnFlush(message);
                break;
            case WM_RENDER_QUIT:
                return;
            default:
                break;
        }
    }
}

bool CView_RenderThread::OnRender(std::unique_ptr<RenderRequest> request, bool queued) {
    CBusyGuard busy(m_busy);
    if (!request->device || !request->document) return false;

    // A newer view state is on its way: this request and those posted with it are stale. The flush
    // itself drops nothing posted after it.
    uint64_t flushTime = 0;
    if (queued && FlushWaiting(&flushTime)) {
        DropRequestsBefore(flushTime);
        return false;
    }

    CDrawDevice& device = request->device->GetDrawDevice();
    CBox area = Normalised(request->area);
    // Merging keeps the device, document and filter: the render below serves the surviving request.
    CScanProgress acceptAll;
    CAreaRender render(*request->device, *request->document, request->filter ? *request->filter : acceptAll);
    {
        const CDeviceLock lock(device);
        if (!lock) return false;
        if (queued && request->combine == 1) {
            // The newest request survives with the union of all the areas: a burst of requests (a drag,
            // repeated zooms) costs one render of everything they covered.
            while (std::unique_ptr<RenderRequest> next = TakeMergeable(*request)) {
                request = std::move(next);
                area = Union(area, Normalised(request->area));
                request->area = area;
            }
        }
        render.SetArea(area);
    }
    if (render.Draw(queued ? this : nullptr).drawn) Invalidate(device, area);
    return true;
}

bool CView_RenderThread::Starting(CRenderJob& job) {
    Publish(&job);
    // A flush or quit that came in before the job was published could not stop it.
    return !FlushWaiting() && !m_quitting.load();
}

void CView_RenderThread::Ended() {
    Publish(nullptr);
}

void CView_RenderThread::Invalidate(CDrawDevice& device, const CBox& area) {
    // The last render of a burst repaints the whole view; the others only what they drew.
    CPoint topLeft(area.x1, area.y2), bottomRight(area.x2, area.y1);
    bool converted = false;
    if (m_queue.Peek(kRequests, false)) {
        const CDeviceLock lock(device);
        if (lock) {
            device.WorldToDevice(topLeft);
            device.WorldToDevice(bottomRight);
            converted = true;
        }
    }
    if (!converted) {
        m_view.InvalidateDeviceRect(nullptr);
        return;
    }
    const CRect rect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
    m_view.InvalidateDeviceRect(&rect);
}

std::unique_ptr<RenderRequest> CView_RenderThread::TakeMergeable(const RenderRequest& request) {
    // Only the first waiting message is looked at, so merging never reorders a request with a flush,
    // a search or a request it does not merge with. Only this thread removes messages, so the first
    // message is still the same when it is taken.
    const std::optional<kernel::ThreadMessage> first = m_queue.Peek({}, false);
    if (!first || first->message != WM_RENDER_REQUEST || first->wParam == 0) return nullptr;
    if (!request.MergesWith(*reinterpret_cast<const RenderRequest*>(first->wParam))) return nullptr;
    return Payload<RenderRequest>(*m_queue.Peek({}, true));
}

bool CView_RenderThread::FlushWaiting(uint64_t* time) {
    const std::optional<kernel::ThreadMessage> flush = m_queue.Peek(kFlushes, false);
    if (flush && time) *time = flush->time;
    return flush.has_value();
}

void CView_RenderThread::DropRequestsBefore(uint64_t time) {
    // The queue is in posting order, so the requests posted before `time` are the first ones.
    while (std::optional<kernel::ThreadMessage> next = m_queue.Peek(kRequests, false)) {
        if (next->time >= time) break;
        Payload<RenderRequest>(*m_queue.Peek(kRequests, true));
    }
}

void CView_RenderThread::OnFlush(const kernel::ThreadMessage& flush) {
    DropRequestsBefore(flush.time);
    {
        std::lock_guard<std::mutex> guard(m_ackLock);
        m_flushAcked = std::max<uint64_t>(m_flushAcked, flush.wParam);
    }
    m_acked.notify_all();
}

void CView_RenderThread::OnBackgroundFind(std::unique_ptr<BackgroundFindRequest> find) {
    CBusyGuard busy(m_busy);
    if (!find->document) return;
    // Reset before looking at the quit flag: a Quit after that look sets the event again.
    m_findCancel.Reset();
    if (m_quitting.load()) return;
    CScanProgress acceptAll;
    CScanProgress& scan = find->scan ? *find->scan : acceptAll;
    uint32_t number = 0;
    vn_ret result = vn_ret::Failed;
    try {
        result = find->document->FindText(number, find->find.flags, find->find.text, scan, find->format.get(),
                                          &m_findCancel);
    } catch (...) {
        result = vn_ret::Failed;
    }
    switch (result) {
        case vn_ret::FoundInGraphics:
            m_found = true;
            m_view.PostViewMessage(WM_HIGHLIGHT_GR, number, 0);
            m_view.PostViewMessage(WM_ZOOM_TO_GR, number, 0);
            break;
        case vn_ret::FoundInRecords:
            m_found = true;
            m_view.PostViewMessage(WM_HIGHLIGHT_NGR, number, 0);
            m_view.PostViewMessage(WM_ZOOM_TO_NGR, number, 0);
            break;
        case vn_ret::NothingFound:
            // The outcome is shown by the view on its own thread; a worker never opens a window.
            m_view.PostViewMessage(WM_FIND_OUTCOME, m_found ? kFindCompleteText : kNothingFoundText, 0);
            m_found = false;
            break;
        default:  // stopped or failed: no message, the hits so far still count
            break;
    }
}

void CView_RenderThread::Publish(CRenderJob* job) {
    std::lock_guard<std::mutex> guard(m_jobLock);
    m_job = job;
}
