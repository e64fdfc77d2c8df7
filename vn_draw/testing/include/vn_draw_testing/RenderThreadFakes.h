// Stand-ins for what the render thread works with: a device that checks its lock, a document whose
// renders and searches follow a script (and can be held mid-render), and a view that records what the
// thread posts to it.
#pragma once

#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "TolvanCore/CScanProgress.h"
#include "TolvanCore/CZEB_Event.h"
#include "config/CConfiguration.h"
#include "vn_device/CDeviceLock.h"
#include "vn_device/CDrawDevice.h"
#include "vn_device_testing/TestDevices.h"
#include "vn_draw/CKorvoViewInterface.h"
#include "vn_draw/RenderInterfaces.h"

namespace tolvan_testing {

using namespace std::chrono_literals;

// Waits (up to 5 s) until `done` holds, re-testing whenever `changed` is notified under `lock`.
inline bool WaitUntil(std::mutex& lock, std::condition_variable& changed, const std::function<bool()>& done) {
    std::unique_lock<std::mutex> guard(lock);
    return changed.wait_for(guard, 5s, done);
}

// A render device whose drawing device is a RecordingDevice behind a real recursive lock (1000 x 1000
// pixels, one world unit per pixel, world y up), so that the tests see which thread holds it.
class FakeRenderDevice : public CRenderDevice {
  public:
    FakeRenderDevice() { draw.SetViewRect(CBox(0, 0, 1000, 1000)); }

    CDrawDevice& GetDrawDevice() override { return draw; }
    void DiscardBatches() override {
        if (!draw.HeldByCaller()) discardsWithoutLock.fetch_add(1);
        discards.fetch_add(1);
    }

    CBox ClipBox() {
        const CDeviceLock lock(draw);
        CBox box;
        draw.GetClipRect(&box);
        return box;
    }

    RecordingDevice draw{DeviceOptions().MutexLock()};
    std::atomic<int> discards{0};
    std::atomic<int> discardsWithoutLock{0};
};

// A document whose renders record their area and filter and return the scripted result. A held render
// signals that it entered and waits for Release (or, unless it ignores stops, for its job's Stop).
class FakeDocument : public CRenderDocument {
  public:
    struct Render {
        CBox area;
        const CScanProgress* filter = nullptr;
        CBox clipDuringRender;
        vn_ret result = vn_ret::Success;
        int nice = 0;  // of the thread that rendered
    };
    struct Find {
        VN_FindFlags flags = VN_FindFlags::None;
        std::string text;
        const CScanProgress* scan = nullptr;
        const VN_DbFormat* format = nullptr;
        std::vector<bool> accepted;  // scan.FilterRecord of each of probeRecordTypes
        const CZEB_EventBase* cancel = nullptr;
    };

    class Job : public CRenderJob {
      public:
        explicit Job(FakeDocument& document) : m_document(document) {}
        ~Job() override { m_document.jobsDeleted.fetch_add(1); }
        vn_ret Render(const CBox& area, CDrawDevice& device, CScanProgress& filter) override {
            return m_document.RunRender(*this, area, device, filter);
        }
        vn_ret Stop() override {
            {
                std::lock_guard<std::mutex> guard(m_document.lock);
                stopped = true;
            }
            m_document.changed.notify_all();
            return m_document.stopResult;
        }
        bool stopped = false;  // guarded by the document's lock

      private:
        FakeDocument& m_document;
    };

    uint32_t CheckFileAccess(bool prompt) override {
        std::lock_guard<std::mutex> guard(lock);
        prompts.push_back(prompt);
        return access;
    }

    std::unique_ptr<CRenderJob> CreateRenderJob() override {
        if (noCursor) return nullptr;
        return std::make_unique<Job>(*this);
    }

    vn_ret FindText(uint32_t& position, VN_FindFlags flags, const CZEB_String& text, CScanProgress& scan,
                    const VN_DbFormat* format, const CZEB_EventBase* cancel) override {
        Find call{flags, text.GetString(), &scan, format, {}, cancel};
        for (const uint32_t type : probeRecordTypes)
            call.accepted.push_back(scan.FilterRecord(type));
        std::unique_lock<std::mutex> guard(lock);
        ++findsEntered;
        changed.notify_all();
        if (holdFinds) {
            // A long search: it ends only when it is cancelled.
            while (!(cancel && cancel->IsSet()))
                changed.wait_for(guard, 1ms);
            finds.push_back(std::move(call));
            changed.notify_all();
            return vn_ret::Stopped;
        }
        vn_ret result = vn_ret::NothingFound;
        if (!findScript.empty()) {
            result = findScript.front().first;
            position = findScript.front().second;
            findScript.pop_front();
        }
        finds.push_back(std::move(call));
        changed.notify_all();
        return result;
    }

    // Lets every held render go on.
    void Release() {
        {
            std::lock_guard<std::mutex> guard(lock);
            released = true;
        }
        changed.notify_all();
    }
    // Holds the next render again, until the next Release.
    void HoldNext() {
        std::lock_guard<std::mutex> guard(lock);
        released = false;
        holdFirst = entered + 1;
    }
    bool WaitFindsEntered(size_t count) {
        return WaitUntil(lock, changed, [&] { return findsEntered >= count; });
    }
    bool WaitEntered(size_t count) {
        return WaitUntil(lock, changed, [&] { return entered >= count; });
    }
    std::vector<Render> Renders() {
        std::lock_guard<std::mutex> guard(lock);
        return renders;
    }

    // ---- Script (set before the renders start) ------------------------------------------------------
    uint32_t access = 1;
    bool noCursor = false;
    size_t holdFirst = 0;             // this many first renders wait for Release (or a stop)
    bool ignoreStop = false;          // a held render waits for Release only
    bool drawUntilStopped = false;    // a held render keeps drawing under the device lock meanwhile
    std::deque<vn_ret> renderScript;  // results of the renders in turn; Success after the last
    vn_ret stopResult = vn_ret::Success;
    std::deque<std::pair<vn_ret, uint32_t>> findScript;  // FindText results and positions in turn
    bool holdFinds = false;  // every search runs until it is cancelled, then returns Stopped
    std::vector<uint32_t> probeRecordTypes;

    // ---- Observations (read under `lock`) -------------------------------------------------------------
    std::mutex lock;
    std::condition_variable changed;
    std::vector<bool> prompts;
    std::vector<Render> renders;
    std::vector<Find> finds;
    size_t entered = 0;
    size_t findsEntered = 0;
    bool released = false;
    std::atomic<int> jobsDeleted{0};

  private:
    vn_ret RunRender(Job& job, const CBox& area, CDrawDevice& device, CScanProgress& filter) {
        Render render{
            area, &filter, {}, vn_ret::Success, getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()))};
        {
            const CDeviceLock deviceLock(device);
            device.GetClipRect(&render.clipDuringRender);
        }
        std::unique_lock<std::mutex> guard(lock);
        const bool held = entered < holdFirst;
        ++entered;
        changed.notify_all();
        if (held) {
            auto goOn = [&] { return released || (!ignoreStop && job.stopped); };
            while (!goOn()) {
                if (drawUntilStopped) {
                    guard.unlock();
                    {
                        const CDeviceLock deviceLock(device);  // one element's worth of drawing
                        const CPoint line[2] = {CPoint(area.x1, area.y1), CPoint(area.x2, area.y2)};
                        device.DrawPolyline(2, line);
                    }
                    guard.lock();
                    changed.wait_for(guard, 1ms);
                } else {
                    changed.wait(guard);
                }
            }
        }
        if (job.stopped && !ignoreStop) {
            render.result = vn_ret::Stopped;
        } else if (!renderScript.empty()) {
            render.result = renderScript.front();
            renderScript.pop_front();
        }
        renders.push_back(render);
        changed.notify_all();
        return render.result;
    }
};

// A view that records the messages and repaint requests the thread posts.
class FakeView : public CKorvoViewInterface {
  public:
    struct Message {
        uint32_t message;
        uintptr_t wParam;
        intptr_t lParam;
        bool operator==(const Message&) const = default;
    };

    void PostViewMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override {
        std::lock_guard<std::mutex> guard(lock);
        messages.push_back({message, wParam, lParam});
        changed.notify_all();
    }
    void InvalidateDeviceRect(const CRect* deviceRect) override {
        std::lock_guard<std::mutex> guard(lock);
        if (device.draw.HeldByCaller()) ++invalidatedUnderLock;
        invalidations.push_back(deviceRect ? std::optional<CRect>(*deviceRect) : std::nullopt);
        changed.notify_all();
    }
    CRenderDevice& GetRenderDevice() override { return device; }
    QWidget* GetViewWidget() override { return nullptr; }
    std::string GetDocumentTitle() const override { return {}; }
    void ApplyConfiguration(const CConfiguration&) override {}
    const CConfiguration& GetConfiguration() const override { return configuration; }

    bool WaitInvalidations(size_t count) {
        return WaitUntil(lock, changed, [&] { return invalidations.size() >= count; });
    }
    std::vector<std::optional<CRect>> Invalidations() {
        std::lock_guard<std::mutex> guard(lock);
        return invalidations;
    }
    std::vector<Message> Messages() {
        std::lock_guard<std::mutex> guard(lock);
        return messages;
    }

    FakeRenderDevice device;
    CConfiguration configuration;
    std::mutex lock;
    std::condition_variable changed;
    std::vector<Message> messages;
    std::vector<std::optional<CRect>> invalidations;  // nullopt: the whole view
    int invalidatedUnderLock = 0;
};

}  // namespace tolvan_testing
