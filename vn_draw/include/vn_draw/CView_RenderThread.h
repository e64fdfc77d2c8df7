// CView_RenderThread: the background render thread of one map view. It takes its work as thread
// messages: renders of world rectangles into the view's device (merging the requests that pile up while
// a render runs), flushes that drop requests a newer view state made useless, and text searches whose
// hits and outcome it posts back to the view.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "TolvanCore/CZEB_Event.h"
#include "VN_Doc/VN_RenderCursor.h"
#include "VN_Doc/VN_Result.h"
#include "kernel/ThreadMessageQueue.h"
#include "kernel/ThreadPriority.h"
#include "vn_device/CBox.h"
#include "vn_device/CRect.h"
#include "vn_draw/CFindRequest.h"
#include "vn_draw/CKorvoViewInterface.h"
#include "vn_draw/RenderInterfaces.h"
#include "vn_draw/RenderRecipe.h"

class CConfiguration;
class CScanProgress;
class VN_DbFormat;

// Thread messages of the render thread (posted to its queue, never to a window).
inline constexpr uint32_t WM_RENDER_REQUEST = 0x407;   // wParam: RenderRequest*, owned by the thread
inline constexpr uint32_t WM_RENDER_QUIT = 0x408;      // ends the thread
inline constexpr uint32_t WM_BACKGROUND_FIND = 0x409;  // wParam: BackgroundFindRequest*, owned by it
inline constexpr uint32_t WM_RENDER_FLUSH = 0x41D;     // wParam: the flush's sequence number

// One render: a world rectangle of a document drawn into a device through a filter.
struct RenderRequest {
    CRenderDevice* device = nullptr;
    CRenderDocument* document = nullptr;
    // The element filter and progress of the render (the view's scan object of its configuration);
    // null: every element. Shared by the requests of one view state, which is what lets them merge.
    std::shared_ptr<CScanProgress> filter;
    CBox area;  // world units: left, bottom, right, top
    // 1: requests waiting behind this one when it is handled are merged into it, as long as they are
    // for the same device, document and filter.
    uint32_t combine = 0;

    // The count of queued requests this one belongs to (null for a synchronous render): the request
    // leaves it when it is destroyed, however it left the queue (rendered, merged, dropped, drained).
    std::atomic<uint32_t>* pending = nullptr;

    RenderRequest() = default;
    RenderRequest(const RenderRequest&) = delete;
    RenderRequest& operator=(const RenderRequest&) = delete;
    ~RenderRequest() {
        if (pending != nullptr) pending->fetch_sub(1, std::memory_order_acq_rel);
    }

    bool MergesWith(const RenderRequest& other) const {
        return device == other.device && document == other.document && filter == other.filter;
    }
};

// One step of a text search.
struct BackgroundFindRequest {
    CRenderDocument* document = nullptr;
    // The search's own progress and filter: it leaves out the request's record types, so nothing is
    // written into the view's configuration. Null: every element and record.
    std::shared_ptr<CScanProgress> scan;
    // Decodes the records (null: the document's default); keeps the configuration it belongs to alive.
    std::shared_ptr<const VN_DbFormat> format;
    CFindRequest find;
};

// Ownership: the view owns its thread object and destroys it (which ends and joins the thread) before
// anything the thread uses goes: the view itself, its device, the documents of waiting requests.
//
// Threads: the request functions, FlushRequests, Start and Quit are called on the view's user-interface
// thread; IsBusy from any thread. The handlers run on the render thread one at a time in queue order.
// The render thread takes the device lock only around its clip steps and invalidations (the document
// takes it for short runs of elements); FlushRequests and Quit wait for the render thread, so their caller
// must not hold the device lock.
class CView_RenderThread : private CRenderJobWatch {
  public:
    // How long FlushRequests waits for the thread's acknowledgement by default.
    static constexpr uint32_t kFlushTimeoutMs = 10000;
    // Renders run this much nicer than the user interface (below-normal priority).
    static constexpr int kBelowNormalNice = kernel::kBelowNormalNice;

    // Replies and invalidations go to `view`, which must outlive the thread object. The thread does
    // not run until Start.
    explicit CView_RenderThread(CKorvoViewInterface& view);
    // Quit.
    ~CView_RenderThread() override;
    CView_RenderThread(const CView_RenderThread&) = delete;
    CView_RenderThread& operator=(const CView_RenderThread&) = delete;

    // Starts the thread (once). False when no thread could be started; the view then fails to open.
    bool Start();
    // Ends the thread and joins it: stops the running render or search, drops the requests still
    // waiting (they are not handled) and returns once the thread has ended. Idempotent.
    void Quit();
    bool IsRunning() const { return m_thread.joinable(); }

    // Renders `deviceRect` (device pixels of the view's device; null: its whole device rectangle) of
    // `document` into the device of `view`. False, queueing nothing, for a null document, when the
    // document's files cannot be reached (the user is asked only when `view` is the active map view),
    // or, asynchronously, when the thread is not running. Synchronous: the render runs at once on the
    // calling thread (printing), without looking at the queue; the caller has flushed the thread.
    // Otherwise it is posted as WM_RENDER_REQUEST. The caller may hold the device lock.
    bool RequestRender(CKorvoViewInterface& view, CRenderDocument* document,
                       std::shared_ptr<CScanProgress> filter, const CRect* deviceRect, bool synchronous,
                       uint32_t combine);

    // Drops the render requests posted before now and stops the running render, whatever its document.
    // Waits up to `timeoutMs` for the thread to acknowledge. True when it did; false for a null document,
    // when the thread is not running, when the stop could not be made, or on time-out. A flush that
    // timed out still drops, when the thread comes to it, only the requests posted before it.
    bool FlushRequests(CRenderDocument* document, uint32_t timeoutMs = kFlushTimeoutMs);

    // Posts one step of a text search in `document` (WM_BACKGROUND_FIND). The search filters through
    // `configuration` at `currentScale`, leaves out the request's record types and decodes records with
    // the configuration's database format; the configuration is held until the search has run. Hits
    // come back as WM_HIGHLIGHT_GR and WM_ZOOM_TO_GR (or the _NGR pair) with the number; the end of a
    // search as WM_FIND_OUTCOME. False for a null document or configuration, when the files cannot be
    // reached (the user is asked), or when the thread is not running.
    bool RequestFind(CRenderDocument* document, std::shared_ptr<const CConfiguration> configuration,
                     int32_t currentScale, const CFindRequest& find);
    // The same with a scan object and record format of the caller's.
    bool RequestFind(CRenderDocument* document, std::shared_ptr<CScanProgress> scan,
                     std::shared_ptr<const VN_DbFormat> format, const CFindRequest& find);

    // Stops the search running now on this thread (not those of other views, nor searches still
    // waiting); it returns Stopped and posts nothing. User-interface thread.
    void StopFind() { m_findCancel.Set(); }

    // True while a render or search handler runs. Any thread.
    bool IsBusy() const { return m_busy.IsBusy(); }
    // True from the post of a render request until it has been rendered, merged into another or
    // dropped: while it holds, the view's picture is not complete. Any thread.
    bool HasPendingRenders() const { return m_pendingRenders.load(std::memory_order_acquire) != 0; }

  private:
    // ---- Render thread ------------------------------------------------------------------------------
    void Run();
    // Handles one render request (through CAreaRender); `queued` is false for a synchronous render,
    // which leaves the queue alone and is not published for FlushRequests. False when the request was
    // dropped.
    bool OnRender(std::unique_ptr<RenderRequest> request, bool queued);
    // CRenderJobWatch of a queued render: publishes its job for FlushRequests and Quit; false when a
    // flush or quit came in before the job was published (and so could not stop it).
    bool Starting(CRenderJob& job) override;
    void Ended() override;
    void OnFlush(const kernel::ThreadMessage& flush);
    void OnBackgroundFind(std::unique_ptr<BackgroundFindRequest> find);
    // The next waiting message, removed, when it is a render request that merges with `request`.
    std::unique_ptr<RenderRequest> TakeMergeable(const RenderRequest& request);
    // True, with its time, when a flush waits in the queue.
    bool FlushWaiting(uint64_t* time = nullptr);
    // Deletes the waiting render requests posted before `time`; later ones stay where they are.
    void DropRequestsBefore(uint64_t time);
    void Invalidate(CDrawDevice& device, const CBox& area);
    // The job FlushRequests and Quit stop (null: none), guarded by m_jobLock.
    void Publish(CRenderJob* job);

    // ---- User-interface thread ------------------------------------------------------------------------
    // Stops the published job, if any; its stop's result (Success without a job).
    vn_ret StopRunningJob();
    // Deletes every request still in the queue (after the thread ended).
    void DrainQueue();

    CKorvoViewInterface& m_view;
    kernel::ThreadMessageQueue m_queue;
    std::thread m_thread;
    VN_BusyCount m_busy;                        // handlers running
    std::atomic<bool> m_quitting{false};        // set by Quit: waiting requests are dropped, not handled
    std::atomic<uint32_t> m_pendingRenders{0};  // queued render requests not yet destroyed
    bool m_found = false;                       // render thread: a search hit since its last outcome
    CZEB_Event m_findCancel;                    // stops the search in progress; reset as each one starts

    std::mutex m_jobLock;
    CRenderJob* m_job = nullptr;  // the render in progress on the thread, guarded by m_jobLock

    uint64_t m_flushPosted = 0;  // user-interface thread: sequence number of the last flush posted
    std::mutex m_ackLock;
    std::condition_variable m_acked;
    uint64_t m_flushAcked = 0;  // the highest sequence number handled, guarded by m_ackLock
};
