// Tests of renders of one document on several threads at once: a stop request ends only the render it
// names, the busy state lasts while any render runs, and concurrent renders draw what a lone one draws.
#include <future>
#include <latch>
#include <memory>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "TolvanCore/CScanProgress.h"
#include "VN_Doc/VN_Document.h"
#include "VN_Doc_testing/DocumentTestSet.h"
#include "vn_device_testing/DeviceFixtures.h"
#include "vn_device_testing/TestDevices.h"

namespace {

using tolvan_testing::CountingDevice;
using tolvan_testing::DeviceOptions;
using tolvan_testing::DocumentTestSet;
using tolvan_testing::ShowWorld;

constexpr std::int32_t kExtent = DocumentTestSet::kExtent;

// A counting device that, at the first element it is handed, runs a hook (announce, then wait).
class GatedDevice : public CountingDevice {
  public:
    explicit GatedDevice(std::function<void()> atFirstElement)
        : CountingDevice(DeviceOptions().TakePrimitives()), m_atFirst(std::move(atFirstElement)) {}
    void DrawMarker(const CPoint* point) override {
        // The test comes before the base class handles the marker, so the hook holds up a render
        // that is under way but has counted nothing. It must not run again once vertices have been
        // counted, because a second count_down could take the latch below zero.
        if (vertices == 0) m_atFirst();
        CountingDevice::DrawMarker(point);
    }

  private:
    const std::function<void()> m_atFirst;
};

class DocumentThreadsTest : public ::testing::Test {
  protected:
    // Coordinates run from 50 to 3950 in steps of 100, so no marker lies on a cell border; the
    // first cell gets 50 to 950, ten each way. A failed ASSERT here keeps the test body from
    // running.
    void SetUp() override {
        // 40 x 40 markers: 100 in each of the 16 buckets.
        for (std::int32_t j = 0; j < 40; ++j)
            for (std::int32_t i = 0; i < 40; ++i)
                m_set.AddMarker(i * 100 + 50, j * 100 + 50);
        m_set.Write();
        ASSERT_EQ(m_doc.OpenFileSet(m_set.BasePath().c_str(), VN_Document::kOpenDrawing), vn_ret::Success);
    }

    // Gives the baseline count for a window while no other render runs. The view is the same as in
    // the concurrent renders, so the vertex counts can be compared directly.
    std::uint64_t LoneRender(const CBox& window) {
        CountingDevice device(DeviceOptions().TakePrimitives());
        ShowWorld(device, CBox(0, 0, kExtent, kExtent));
        VN_RenderCursor* cursor = m_doc.CreateRenderCursor();
        CScanProgress progress;
        EXPECT_EQ(m_doc.RenderArea(cursor, window, device, progress), vn_ret::Success);
        EXPECT_EQ(m_doc.DeleteRenderCursor(cursor), vn_ret::Success);
        return device.vertices;
    }

    DocumentTestSet m_set;
    VN_Document m_doc;
};

TEST_F(DocumentThreadsTest, AStopEndsOnlyTheRenderItNames) {
    struct Case {
        const char* name;
        CBox window;
    };
    const Case cases[] = {
        {"whole-file replays", CBox(0, 0, kExtent, kExtent)},
        {"quadtree batches", CBox(0, 0, kExtent, 2999)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::uint64_t expected = LoneRender(c.window);
        // The drawing has 1600 markers and the twelve buckets 1200, so a render stopped at its
        // first marker ends clearly below the full count.
        ASSERT_GT(expected, 1000u);

        // A latch and a promise work only once, so each case makes its own. The hooks hold
        // references to them, so they must live until the threads are joined.
        std::latch bothDrawing(2);
        std::promise<void> stopped, releaseStopped;
        std::shared_future<void> stoppedSignal = stopped.get_future().share();
        std::shared_future<void> releaseSignal = releaseStopped.get_future().share();
        // The stopped render waits until the other has finished, so the stop lands while both run and
        // the busy state can be read while only the stopped one still runs.
        GatedDevice stoppedDevice([&] {
            bothDrawing.count_down();
            releaseSignal.wait();
        });
        GatedDevice otherDevice([&] {
            bothDrawing.count_down();
            stoppedSignal.wait();
        });
        for (CDrawDevice* device :
             {static_cast<CDrawDevice*>(&stoppedDevice), static_cast<CDrawDevice*>(&otherDevice)})
            ShowWorld(*device, CBox(0, 0, kExtent, kExtent));
        VN_RenderCursor* stoppedCursor = m_doc.CreateRenderCursor();
        VN_RenderCursor* otherCursor = m_doc.CreateRenderCursor();
        // ASSERT is usable only up to here. Once the threads run, an early return would destroy
        // joinable std::thread objects, which calls std::terminate, so the later checks use
        // EXPECT.
        ASSERT_NE(stoppedCursor, nullptr);
        ASSERT_NE(otherCursor, nullptr);

        // Both start at a value that the checks reject, so a render that stored no result cannot
        // pass.
        vn_ret stoppedResult = vn_ret::Success;
        vn_ret otherResult = vn_ret::Failed;
        std::thread stoppedRender([&] {
            CScanProgress progress;
            stoppedResult = m_doc.RenderArea(stoppedCursor, c.window, stoppedDevice, progress);
        });
        std::thread otherRender([&] {
            CScanProgress progress;
            otherResult = m_doc.RenderArea(otherCursor, c.window, otherDevice, progress);
        });
        std::thread stopper([&] {
            // Without this wait the request could come before the render starts. It would be kept,
            // the render would end without drawing, and its device would not count the latch down.
            bothDrawing.wait();
            EXPECT_EQ(m_doc.StopRender(stoppedCursor), vn_ret::Success);
            stopped.set_value();
        });
        // The order of joins matters. The stopper frees the other render, and joining that one
        // makes its result and count readable here. The stopped render still waits in its hook, so
        // joining it before releaseStopped is set would hang.
        stopper.join();
        otherRender.join();
        EXPECT_EQ(otherResult, vn_ret::Success);
        EXPECT_EQ(otherDevice.vertices, expected);
        // The other render has ended; the stopped one still runs, and so the document is busy.
        EXPECT_TRUE(m_doc.IsBusy());
        EXPECT_TRUE(stoppedCursor->IsBusy());
        EXPECT_FALSE(otherCursor->IsBusy());
        releaseStopped.set_value();
        stoppedRender.join();
        EXPECT_EQ(stoppedResult, vn_ret::Stopped);
        EXPECT_LT(stoppedDevice.vertices, expected);
        EXPECT_FALSE(m_doc.IsBusy());
        EXPECT_EQ(m_doc.DeleteRenderCursor(stoppedCursor), vn_ret::Success);
        EXPECT_EQ(m_doc.DeleteRenderCursor(otherCursor), vn_ret::Success);
    }
}

TEST_F(DocumentThreadsTest, ConcurrentRendersAndScansDrawWhatALoneRenderDraws) {
    // The first window replays the file and the second draws twelve buckets. The third crosses the
    // corner shared by four cells, and the last lies within four others.
    const CBox windows[] = {CBox(0, 0, kExtent, kExtent), CBox(0, 0, kExtent, 2999),
                            CBox(500, 500, 1500, 1500), CBox(2100, 100, 3900, 1900)};
    std::vector<std::uint64_t> expected;
    for (const CBox& window : windows)
        expected.push_back(LoneRender(window));

    constexpr int kThreads = 4;
    constexpr int kRounds = 5;
    std::vector<std::thread> threads;
    // Each thread writes only its own slot, so no lock is needed, and the slots are read after the
    // joins.
    std::vector<int> failures(kThreads, 0);
    for (int t = 0; t < kThreads; ++t) {
        // The loop changes t while the threads run, so it is copied; the rest is captured by
        // reference and outlives the joins.
        threads.emplace_back([&, t] {
            for (int round = 0; round < kRounds; ++round) {
                // Thread 1 draws windows 1, 2, 3, 0, 1: five rounds take each thread through all
                // four, and the threads start on different ones.
                const std::size_t w = static_cast<std::size_t>(t + round) % std::size(windows);
                // The count adds up over a device's life, so comparing it with one lone render
                // needs a new device in each round.
                CountingDevice device(DeviceOptions().TakePrimitives());
                ShowWorld(device, CBox(0, 0, kExtent, kExtent));
                VN_RenderCursor* cursor = m_doc.CreateRenderCursor();
                CScanProgress progress;
                if (m_doc.RenderArea(cursor, windows[w], device, progress) != vn_ret::Success ||
                    device.vertices != expected[w])
                    ++failures[static_cast<std::size_t>(t)];
                EXPECT_EQ(m_doc.DeleteRenderCursor(cursor), vn_ret::Success);
            }
        });
    }
    // A scan beside them, stopped by StopScan, and a stop request of a cursor nobody renders with.
    threads.emplace_back([&] {
        CScanProgress progress;
        const vn_ret rc = m_doc.ScanGraphics(progress);
        // Both results are valid, because StopScan below may come before, during or after this
        // scan, and a stop that comes before it is not kept.
        EXPECT_TRUE(rc == vn_ret::Success || rc == vn_ret::Stopped);
    });
    // If this request or the StopScan below reached a rendering cursor, that render would return
    // Stopped and be counted as a failure of its thread.
    VN_RenderCursor* idle = m_doc.CreateRenderCursor();
    EXPECT_EQ(m_doc.StopRender(idle), vn_ret::Success);
    EXPECT_EQ(m_doc.StopScan(), vn_ret::Success);
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(m_doc.DeleteRenderCursor(idle), vn_ret::Success);
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(failures[static_cast<std::size_t>(t)], 0) << "thread " << t;
}

}  // namespace
