// The render thread with a scripted document and a recording view: merging of waiting requests, flushes
// (also after a time-out), the outcome of a render, background finds and their messages, and ending
// the thread while a render runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "config/CConfiguration.h"
#include "vn_device/CDeviceLock.h"
#include "vn_draw/CView_RenderThread.h"
#include "vn_draw_testing/RenderThreadFakes.h"

namespace {

using tolvan_testing::FakeDocument;
using tolvan_testing::FakeRenderDevice;
using tolvan_testing::FakeView;

// Device rectangles and the world boxes they become on the fake device (world y = 1000 - device y).
constexpr CRect kRect0(0, 0, 100, 100);
constexpr CBox kWorld0(0, 900, 100, 1000);
constexpr CRect kRect1(10, 20, 30, 40);
// Turning y over also swaps top and bottom: device y 20 and 40 become 980 and 960, and the smaller
// one must come first in the box.
constexpr CBox kWorld1(10, 960, 30, 980);
constexpr CRect kRect2(500, 500, 600, 550);
constexpr CBox kWorld2(500, 450, 600, 500);
constexpr CRect kRect3(200, 700, 250, 900);
constexpr CBox kWorld3(200, 100, 250, 300);

// Gives each test a running thread whose view, document and filter can be inspected afterwards.
class RenderThreadTest : public ::testing::Test {
  protected:
    // A fatal failure here keeps the test body from running, so no test waits on a thread that
    // never started.
    void SetUp() override { ASSERT_TRUE(thread.Start()); }

    // Queues a background render, with the fixture's own view, document and filter wherever none
    // is given. A combine of 1 lets the request merge with its neighbours and 0 keeps it apart.
    bool Post(const CRect& rect, uint32_t combine = 1, FakeDocument* document = nullptr,
              std::shared_ptr<CScanProgress> withFilter = nullptr, FakeView* onView = nullptr) {
        return thread.RequestRender(onView ? *onView : view, document ? document : &doc,
                                    withFilter ? withFilter : filter, &rect, false, combine);
    }

    FakeView view;
    FakeDocument doc;
    std::shared_ptr<CScanProgress> filter = std::make_shared<CScanProgress>();
    CView_RenderThread thread{view};  // last: ends before what it uses
};

TEST_F(RenderThreadTest, ThreeWaitingRequestsRenderOnceAsTheirUnion) {
    // Holding the first render inside the document makes sure that the next three requests are
    // waiting together when it is released. Without it the thread could take them one at a time
    // and nothing would merge.
    doc.holdFirst = 1;
    ASSERT_TRUE(Post(kRect0));
    ASSERT_TRUE(doc.WaitEntered(1));
    EXPECT_TRUE(thread.IsBusy());
    ASSERT_TRUE(Post(kRect1));
    ASSERT_TRUE(Post(kRect2));
    ASSERT_TRUE(Post(kRect3));
    doc.Release();
    ASSERT_TRUE(view.WaitInvalidations(2));
    // Returns once the thread has handled the flush, so the job count and IsBusy below are read
    // after the second render is completely over.
    ASSERT_TRUE(thread.FlushRequests(&doc));

    const std::vector<FakeDocument::Render> renders = doc.Renders();
    ASSERT_EQ(renders.size(), 2u);
    EXPECT_EQ(renders[0].area, kWorld0);
    // Each side comes from the outermost rectangle: x from 10 (kWorld1) to 600 (kWorld2), y from
    // 100 (kWorld3) to 980 (kWorld1).
    EXPECT_EQ(renders[1].area, CBox(10, 100, 600, 980));  // the union of the three
    EXPECT_EQ(renders[1].clipDuringRender, CBox(10, 100, 600, 980));
    EXPECT_EQ(renders[1].filter, filter.get());
    // The first render ended while requests waited: only its own rectangle; the last one: everything.
    const std::vector<std::optional<CRect>> invalidations = view.Invalidations();
    ASSERT_EQ(invalidations.size(), 2u);
    EXPECT_EQ(invalidations[0], kRect0);
    EXPECT_EQ(invalidations[1], std::nullopt);
    EXPECT_EQ(view.invalidatedUnderLock, 0);
    EXPECT_EQ(doc.jobsDeleted.load(), 2);
    EXPECT_FALSE(thread.IsBusy());
}

TEST_F(RenderThreadTest, RendersArePendingUntilRenderedMergedOrDropped) {
    EXPECT_FALSE(thread.HasPendingRenders());
    doc.holdFirst = 1;
    ASSERT_TRUE(Post(kRect0));
    // This needs no wait: a request is pending from the moment it is posted, and the held render
    // cannot finish before the check.
    EXPECT_TRUE(thread.HasPendingRenders());
    ASSERT_TRUE(doc.WaitEntered(1));
    ASSERT_TRUE(Post(kRect1));
    ASSERT_TRUE(Post(kRect2));
    doc.Release();
    ASSERT_TRUE(view.WaitInvalidations(2));
    // The last invalidation may arrive before the request stops being pending, so the state is
    // awaited instead of checked once.
    EXPECT_TRUE(
        tolvan_testing::WaitUntil(doc.lock, doc.changed, [&] { return !thread.HasPendingRenders(); }));

    // Dropped by a flush, and drained by the end of the thread.
    doc.HoldNext();
    ASSERT_TRUE(Post(kRect0));
    // Entries are counted from the start of the test: the first render, the merged one, and now
    // this.
    ASSERT_TRUE(doc.WaitEntered(3));
    ASSERT_TRUE(Post(kRect1));
    EXPECT_TRUE(thread.FlushRequests(&doc));
    EXPECT_FALSE(thread.HasPendingRenders());
    doc.HoldNext();
    ASSERT_TRUE(Post(kRect2));
    // This is entry four and not five, because the flush dropped kRect1 before it reached the
    // document.
    ASSERT_TRUE(doc.WaitEntered(4));
    ASSERT_TRUE(Post(kRect3));
    thread.Quit();
    EXPECT_FALSE(thread.HasPendingRenders());
    // A synchronous render is never pending.
    ASSERT_TRUE(thread.RequestRender(view, &doc, filter, &kRect0, true, 0));
    EXPECT_FALSE(thread.HasPendingRenders());
}

TEST_F(RenderThreadTest, RendersRunBelowTheCallersPriority) {
    // Priorities are read by thread id here, because on Linux each thread has its own nice value.
    const int callers = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
    ASSERT_TRUE(Post(kRect0));
    ASSERT_TRUE(view.WaitInvalidations(1));
    ASSERT_EQ(doc.Renders().size(), 1u);
    // A higher nice value means a lower priority, and 19 is the highest there is. A caller already
    // at 19 therefore expects 19 and not a larger sum.
    EXPECT_EQ(doc.Renders()[0].nice, std::min(callers + CView_RenderThread::kBelowNormalNice, 19));
}

// Holds one render and lets two requests wait behind it. They either merge into one more render or
// stay two, depending on the single property that each case changes.
TEST_F(RenderThreadTest, OnlyRequestsOfTheSameDocumentDeviceAndFilterMerge) {
    struct Case {
        const char* name;
        bool otherDocument;
        bool otherFilter;
        bool otherDevice;
        // The second waiting request always allows merging, so the last case shows that a first
        // one with 0 is enough to keep them apart.
        uint32_t combineOfFirst;
        size_t renders;  // after the held one
    };
    const Case cases[] = {
        {"same", false, false, false, 1, 1},        {"other document", true, false, false, 1, 2},
        {"other filter", false, true, false, 1, 2}, {"other device", false, false, true, 1, 2},
        {"no combine", false, false, false, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeView localView;
        FakeDocument first, second;
        first.holdFirst = 1;
        FakeView otherView;
        // Declared after the views and documents, so it is destroyed first and its thread ends
        // while they still exist.
        CView_RenderThread local(localView);
        ASSERT_TRUE(local.Start());
        auto request = [&](FakeView& on, FakeDocument& d, std::shared_ptr<CScanProgress> f, const CRect& r,
                           uint32_t combine) { return local.RequestRender(on, &d, f, &r, false, combine); };

        ASSERT_TRUE(request(localView, first, filter, kRect0, 1));
        ASSERT_TRUE(first.WaitEntered(1));
        ASSERT_TRUE(request(localView, first, filter, kRect1, c.combineOfFirst));
        ASSERT_TRUE(request(c.otherDevice ? otherView : localView, c.otherDocument ? second : first,
                            c.otherFilter ? std::make_shared<CScanProgress>() : filter, kRect2, 1));
        first.Release();
        // The count is awaited on localView even when a request named otherView, since the thread
        // reports to the view it was built with.
        ASSERT_TRUE(localView.WaitInvalidations(1 + c.renders));
        // Renders are summed over both documents: in the other document case, first has two and
        // second has one.
        const size_t total = first.Renders().size() + second.Renders().size();
        EXPECT_EQ(total, 1 + c.renders);
    }
}

TEST_F(RenderThreadTest, AFlushStopsTheRenderAndDropsWhatWasPostedBeforeIt) {
    doc.holdFirst = 1;
    ASSERT_TRUE(Post(kRect0));
    ASSERT_TRUE(doc.WaitEntered(1));
    ASSERT_TRUE(Post(kRect1));
    ASSERT_TRUE(Post(kRect2));
    // The held render is told to stop and both waiting rectangles are dropped. The call returns
    // true only after the thread has come to the flush.
    EXPECT_TRUE(thread.FlushRequests(&doc));
    ASSERT_TRUE(Post(kRect3));
    // One invalidation is enough to wait for, because a stopped render causes none. The one that
    // arrives belongs to kRect3.
    ASSERT_TRUE(view.WaitInvalidations(1));
    ASSERT_TRUE(thread.FlushRequests(&doc));

    const std::vector<FakeDocument::Render> renders = doc.Renders();
    ASSERT_EQ(renders.size(), 2u);
    EXPECT_EQ(renders[0].result, vn_ret::Stopped);
    EXPECT_EQ(renders[1].area, kWorld3);
    EXPECT_EQ(view.device.discards.load(), 1);  // the stopped render's half batches
    EXPECT_EQ(view.device.discardsWithoutLock.load(), 0);
    // With no request left waiting, the last render invalidates the whole view, which is recorded
    // as an empty optional.
    EXPECT_EQ(view.Invalidations(), (std::vector<std::optional<CRect>>{std::nullopt}));
}

TEST_F(RenderThreadTest, AFlushThatTimedOutStillKeepsWhatCameAfterIt) {
    doc.holdFirst = 1;
    doc.ignoreStop = true;  // the flush cannot stop it: its wait times out
    ASSERT_TRUE(Post(kRect0));
    ASSERT_TRUE(doc.WaitEntered(1));
    ASSERT_TRUE(Post(kRect1));
    // The wait gives up after 20 ms, but the flush stays in the queue. It is still handled after
    // the release and drops kRect1, which was posted before it.
    EXPECT_FALSE(thread.FlushRequests(&doc, 20));
    ASSERT_TRUE(Post(kRect2));  // posted after the flush, before the thread came to it
    doc.Release();
    ASSERT_TRUE(view.WaitInvalidations(2));
    const std::vector<FakeDocument::Render> renders = doc.Renders();
    // Three rectangles were posted and two were rendered: kRect1 fell to the flush, while kRect2
    // came after it and survived.
    ASSERT_EQ(renders.size(), 2u);
    EXPECT_EQ(renders[0].area, kWorld0);
    EXPECT_EQ(renders[1].area, kWorld2);

    // The earlier flush's acknowledgement does not end the wait of a later one that is not handled yet.
    doc.HoldNext();
    ASSERT_TRUE(Post(kRect3));
    ASSERT_TRUE(doc.WaitEntered(3));
    // By now the first flush has been acknowledged, though too late for its caller. If that
    // counted for this one, the call would return true while the third render is still held.
    EXPECT_FALSE(thread.FlushRequests(&doc, 20));
    doc.Release();
    EXPECT_TRUE(thread.FlushRequests(&doc));
}

TEST_F(RenderThreadTest, FlushAndFindNeedADocumentAndARunningThread) {
    // The thread is running in this first half, so the missing document or configuration alone
    // causes each refusal.
    EXPECT_FALSE(thread.FlushRequests(nullptr));
    EXPECT_FALSE(thread.RequestRender(view, nullptr, filter, &kRect0, false, 1));
    EXPECT_FALSE(thread.RequestFind(nullptr, std::make_shared<const CConfiguration>(), 0, CFindRequest{}));
    EXPECT_FALSE(thread.RequestFind(&doc, std::shared_ptr<const CConfiguration>(), 0, CFindRequest{}));
    thread.Quit();
    EXPECT_FALSE(thread.IsRunning());
    // From here on the arguments are valid and only the ended thread can be the reason for
    // refusing.
    EXPECT_FALSE(thread.FlushRequests(&doc));
    EXPECT_FALSE(Post(kRect0));
    EXPECT_FALSE(thread.RequestFind(&doc, std::make_shared<const CConfiguration>(), 0, CFindRequest{}));
    // A refused request must not reach the document, not even later.
    EXPECT_TRUE(doc.Renders().empty());
}

TEST(RenderThread, ARenderOfUnreachableFilesIsRefusedAndOnlyTheActiveViewPrompts) {
    struct Case {
        const char* name;
        uint32_t access;
        bool active;
        bool accepted;
    };
    const Case cases[] = {
        {"reachable, inactive", 1, false, true},
        {"reachable, active", 1, true, true},
        {"unreachable, active", 3, true, false},
        {"unreachable, inactive", 3, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeView view;
        FakeDocument doc;
        doc.access = c.access;
        CView_RenderThread thread(view);
        ASSERT_TRUE(thread.Start());
        // The hook is global and its lambda refers to this iteration's view, so it has to be put
        // back before the view goes out of scope.
        const CActiveViewHook previous =
            SetActiveKorvoViewHook([&]() -> CKorvoViewInterface* { return c.active ? &view : nullptr; });
        // The render is asked for before the search, which fixes the order of the two prompts
        // compared below.
        EXPECT_EQ(thread.RequestRender(view, &doc, nullptr, &kRect1, false, 1), c.accepted);
        EXPECT_EQ(thread.RequestFind(&doc, std::make_shared<const CConfiguration>(), 0, CFindRequest{}),
                  c.accepted);
        SetActiveKorvoViewHook(previous);
        // Lets the accepted requests run to their end before the fake's records are read.
        ASSERT_TRUE(thread.FlushRequests(&doc));
        std::lock_guard<std::mutex> guard(doc.lock);
        // The render prompts only for the active view; a search always may.
        EXPECT_EQ(doc.prompts, (std::vector<bool>{c.active, true}));
    }
    // With the former hook back in place no view is active, so the cases leave nothing behind for
    // other tests.
    EXPECT_EQ(GetActiveKorvoView(), nullptr);
}

// Runs each case synchronously and compares four effects: whether a render took place, whether the
// view was invalidated, whether the batches were discarded, and which clip box remained.
TEST(RenderThread, TheOutcomeOfARenderDecidesInvalidationBatchesAndClipBox) {
    struct Case {
        const char* name;
        vn_ret result;
        bool outsideView;
        bool noCursor;
        bool rendered;
        bool invalidated;
        bool discarded;
        bool clipReset;
    };
    const Case cases[] = {
        {"complete", vn_ret::Success, false, false, true, true, false, true},
        {"read failure", vn_ret::ReadFailed, false, false, true, false, true, false},
        {"damaged file", vn_ret::MapFailed, false, false, true, false, true, false},
        {"stopped", vn_ret::Stopped, false, false, true, false, true, false},
        {"failed", vn_ret::Failed, false, false, true, false, true, false},
        {"out of memory", vn_ret::OutOfMemory, false, false, true, false, true, false},
        {"outside the view", vn_ret::Success, true, false, false, false, false, true},
        {"no cursor", vn_ret::Success, false, true, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeView view;
        FakeDocument doc;
        doc.renderScript = {c.result};
        doc.noCursor = c.noCursor;
        CView_RenderThread thread(view);  // synchronous renders need no running thread
        FakeRenderDevice& device = view.device;
        {
            // The device needs its lock for a clip change. The block ends it again, so the request
            // below starts without the lock held.
            const CDeviceLock lock(device.draw);
            // A box that no case expects at the end: if neither the render nor the reset touched
            // the clip, the ClipBox check would fail.
            device.draw.SetClipRect(CBox(1, 1, 2, 2));
        }

        // The fake device reaches from 0 to 1000, so a rectangle starting at 2000 has no part in
        // it and no render is made.
        const CRect rect = c.outsideView ? CRect(2000, 2000, 2100, 2100) : kRect1;
        // True means that the request was accepted, and says nothing about how the render went:
        // the failing cases return true as well.
        EXPECT_TRUE(thread.RequestRender(view, &doc, nullptr, &rect, true, 1));

        const std::vector<FakeDocument::Render> renders = doc.Renders();
        ASSERT_EQ(renders.size(), c.rendered ? 1u : 0u);
        if (c.rendered) {
            EXPECT_EQ(renders[0].area, kWorld1);
            EXPECT_EQ(renders[0].clipDuringRender, kWorld1);
        }
        EXPECT_EQ(view.Invalidations().size(), c.invalidated ? 1u : 0u);
        EXPECT_EQ(device.discards.load(), c.discarded ? 1 : 0);
        EXPECT_EQ(device.discardsWithoutLock.load(), 0);
        // After a success, or when nothing was drawn, the clip is the whole view again. After a
        // failure or a stop it stays at the box of that render.
        EXPECT_EQ(device.ClipBox(), c.clipReset ? CBox(0, 0, 1000, 1000) : kWorld1);
        // Each render that started gives up its job whatever the result. The skipped ones never
        // had one.
        EXPECT_EQ(doc.jobsDeleted.load(), c.rendered ? 1 : 0);
        EXPECT_FALSE(thread.IsBusy());
    }
}

TEST(RenderThread, AWholeViewRequestCoversTheDeviceRectangle) {
    FakeView view;
    FakeDocument doc;
    CView_RenderThread thread(view);
    // A null rectangle stands for the whole device, here 1000 x 1000, and it stays the same after
    // y is turned over.
    EXPECT_TRUE(thread.RequestRender(view, &doc, nullptr, nullptr, true, 0));
    ASSERT_EQ(doc.Renders().size(), 1u);
    EXPECT_EQ(doc.Renders()[0].area, CBox(0, 0, 1000, 1000));
}

TEST(RenderThread, BackgroundFindsPostTheirHitsAndOutcomeToTheView) {
    using M = FakeView::Message;
    struct Case {
        const char* name;
        std::vector<std::pair<vn_ret, uint32_t>> results;
        std::vector<M> messages;
    };
    // A hit is remembered until the search runs out. In the fourth case the hit 7 makes the first
    // empty result say that the search is complete. That also forgets the hit, so the second empty
    // result says that nothing was found. In the last case the stop posts no message and forgets
    // nothing, so the empty result after it still reports a completed search.
    const Case cases[] = {
        {"hit in the graphics",
         {{vn_ret::FoundInGraphics, 100}},
         {{WM_HIGHLIGHT_GR, 100, 0}, {WM_ZOOM_TO_GR, 100, 0}}},
        {"hit in the records",
         {{vn_ret::FoundInRecords, 25}},
         {{WM_HIGHLIGHT_NGR, 25, 0}, {WM_ZOOM_TO_NGR, 25, 0}}},
        {"nothing at all", {{vn_ret::NothingFound, 0}}, {{WM_FIND_OUTCOME, kNothingFoundText, 0}}},
        {"ran out after a hit",
         {{vn_ret::FoundInGraphics, 7}, {vn_ret::NothingFound, 0}, {vn_ret::NothingFound, 0}},
         {{WM_HIGHLIGHT_GR, 7, 0},
          {WM_ZOOM_TO_GR, 7, 0},
          {WM_FIND_OUTCOME, kFindCompleteText, 0},
          {WM_FIND_OUTCOME, kNothingFoundText, 0}}},
        {"a stop keeps the hits",
         {{vn_ret::FoundInRecords, 9}, {vn_ret::Stopped, 0}, {vn_ret::NothingFound, 0}},
         {{WM_HIGHLIGHT_NGR, 9, 0}, {WM_ZOOM_TO_NGR, 9, 0}, {WM_FIND_OUTCOME, kFindCompleteText, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeView view;
        FakeDocument doc;
        // Each search takes the next result of the script, so there must be as many requests as
        // results.
        doc.findScript.assign(c.results.begin(), c.results.end());
        CView_RenderThread thread(view);
        ASSERT_TRUE(thread.Start());
        const auto configuration = std::make_shared<const CConfiguration>();
        for (size_t i = 0; i < c.results.size(); ++i)
            ASSERT_TRUE(thread.RequestFind(&doc, configuration, 0, CFindRequest{}));
        ASSERT_TRUE(thread.FlushRequests(&doc));  // handled after every search
        EXPECT_EQ(view.Messages(), c.messages);
    }
}

TEST(RenderThread, ABackgroundFindFiltersWithItsOwnRecordTypes) {
    FakeView view;
    FakeDocument doc;
    // The document tries these three types against the filter during the search and records each
    // answer in this order.
    doc.probeRecordTypes = {5, 6, 7};
    CView_RenderThread thread(view);
    ASSERT_TRUE(thread.Start());
    const auto configuration = std::make_shared<const CConfiguration>();
    CFindRequest find;
    find.flags = VN_FindFlags::Graphics | VN_FindFlags::Records | VN_FindFlags::MatchCase;
    find.text = "Pole 12";
    find.recordTypes = {7, 5};
    ASSERT_TRUE(thread.RequestFind(&doc, configuration, 600, find));
    ASSERT_TRUE(thread.FlushRequests(&doc));

    std::lock_guard<std::mutex> guard(doc.lock);
    ASSERT_EQ(doc.finds.size(), 1u);
    EXPECT_EQ(doc.finds[0].flags, find.flags);
    EXPECT_EQ(doc.finds[0].text, "Pole 12");
    // The answers are for 5, 6 and 7. The listed types 5 and 7 are turned down and the unlisted 6
    // passes, so recordTypes names what the filter holds back.
    EXPECT_EQ(doc.finds[0].accepted, (std::vector<bool>{false, true, false}));
    // The address is compared, not the content: the search uses the format inside the shared
    // configuration and no copy of it.
    EXPECT_EQ(doc.finds[0].format, &configuration->DbFormat);
    // The view's configuration was never written into.
    EXPECT_TRUE(configuration->RecordFilter.empty());
}

TEST(RenderThread, ASearchStopsOnlyWhenThisThreadIsToldSo) {
    FakeView view;
    FakeDocument doc;
    // Each search stays inside the document until it is stopped, so the test decides when it ends.
    doc.holdFinds = true;
    {
        CView_RenderThread thread(view);
        ASSERT_TRUE(thread.Start());
        const auto configuration = std::make_shared<const CConfiguration>();
        ASSERT_TRUE(thread.RequestFind(&doc, configuration, 0, CFindRequest{}));
        ASSERT_TRUE(doc.WaitFindsEntered(1));
        EXPECT_FALSE(thread.FlushRequests(&doc, 20));  // a flush does not stop a search
        // Only this call ends the running search. The flush that timed out waits behind it in the
        // queue and can be handled afterwards.
        thread.StopFind();
        ASSERT_TRUE(thread.FlushRequests(&doc));
        ASSERT_TRUE(thread.RequestFind(&doc, configuration, 0, CFindRequest{}));
        ASSERT_TRUE(doc.WaitFindsEntered(2));  // a stop before a search does not stop it
        // The view closes during the second search.
    }
    std::lock_guard<std::mutex> guard(doc.lock);
    // Both searches were recorded although both were stopped, the second by the end of the thread
    // object.
    EXPECT_EQ(doc.finds.size(), 2u);
    // A stopped search reports neither a hit nor an outcome.
    EXPECT_TRUE(view.Messages().empty());
}

TEST(RenderThread, EndingTheThreadDuringASlowRenderStopsItAndFreesWhatWaits) {
    FakeView view;
    FakeDocument doc;
    doc.holdFirst = 1;
    doc.drawUntilStopped = true;
    {
        CView_RenderThread thread(view);
        ASSERT_TRUE(thread.Start());
        ASSERT_TRUE(thread.RequestRender(view, &doc, nullptr, &kRect0, false, 1));
        ASSERT_TRUE(doc.WaitEntered(1));
        // A combine of 0 keeps this request and the next one separate, so several renders and a
        // search are waiting when the thread ends.
        ASSERT_TRUE(thread.RequestRender(view, &doc, nullptr, &kRect1, false, 0));
        ASSERT_TRUE(thread.RequestRender(view, &doc, nullptr, &kRect2, false, 0));
        ASSERT_TRUE(thread.RequestFind(&doc, std::make_shared<const CConfiguration>(), 0, CFindRequest{}));
        // The view closes: its thread object goes while the render is drawing.
    }
    const std::vector<FakeDocument::Render> renders = doc.Renders();
    // Ending the thread stops the running render and starts none of the waiting ones.
    ASSERT_EQ(renders.size(), 1u);
    EXPECT_EQ(renders[0].result, vn_ret::Stopped);
    EXPECT_EQ(doc.jobsDeleted.load(), 1);
    EXPECT_EQ(view.device.discards.load(), 1);
    std::lock_guard<std::mutex> guard(doc.lock);
    // The waiting search was dropped too, before the document saw it.
    EXPECT_TRUE(doc.finds.empty());
}

TEST(RenderThread, EndingTheThreadWaitsForARenderThatCannotBeStopped) {
    FakeView view;
    FakeDocument doc;
    doc.holdFirst = 1;
    doc.ignoreStop = true;
    // Declared outside the block because the thread's destructor runs at the end of the block and
    // must wait there until this helper releases the render.
    std::thread releaser;
    {
        CView_RenderThread thread(view);
        ASSERT_TRUE(thread.Start());
        ASSERT_TRUE(thread.RequestRender(view, &doc, nullptr, &kRect0, false, 1));
        ASSERT_TRUE(doc.WaitEntered(1));
        releaser = std::thread([&] {
            // The delay gives the destructor time to begin waiting before the render is let go.
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            doc.Release();
        });
    }
    // No time-out let the thread outlive its object: the render had finished when the object went.
    EXPECT_EQ(doc.Renders().size(), 1u);
    EXPECT_EQ(doc.jobsDeleted.load(), 1);
    // A std::thread that is still joinable when destroyed terminates the program, so it is joined
    // here.
    releaser.join();
}

}  // namespace
