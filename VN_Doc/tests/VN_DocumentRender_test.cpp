// Tests of area rendering: which way a window is drawn (whole file or quadtree batches), stop requests
// that belong to one render, progress and busy state, and the drawing-free scan.
#include <algorithm>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "TolvanCore/CScanProgress.h"
#include "TolvanCore/CZEB_ErrorStack.h"
#include "VN_Doc/VN_Document.h"
#include "VN_Doc_testing/DocumentTestSet.h"
#include "vn_device_testing/DeviceFixtures.h"
#include "vn_device_testing/TestDevices.h"

namespace {

using tolvan_testing::DeviceOptions;
using tolvan_testing::DocumentTestSet;
using tolvan_testing::RecordingDevice;
using tolvan_testing::ShowWorld;

using Files = DocumentTestSet::Files;
constexpr std::int32_t kCell = DocumentTestSet::kCell;
constexpr std::int32_t kExtent = DocumentTestSet::kExtent;

// The raw document pointer means the document has to outlive the cursor. The tests ensure this by
// declaring the cursor after the document or by keeping the document in the fixture.
struct CursorDeleter {
    VN_Document* doc;
    void operator()(VN_RenderCursor* cursor) const {
        (void)doc->DeleteRenderCursor(cursor);  // refuses only null, which a deleter is not given
    }
};
using CursorPtr = std::unique_ptr<VN_RenderCursor, CursorDeleter>;

// If CreateRenderCursor returned null, the unique_ptr would be empty and would not run its
// deleter.
CursorPtr MakeCursor(VN_Document& doc) {
    return CursorPtr(doc.CreateRenderCursor(), CursorDeleter{&doc});
}

// A scan object whose element filter runs a hook (counting, stopping, looking at the busy state).
class HookedProgress : public CScanProgress {
  public:
    std::function<void(std::uint32_t seen)> onElement;
    std::uint32_t seen = 0;
    // The count goes up before the hook runs, so the first element reports 1. The base class still
    // makes the decision, so a hook can watch or request a stop, but its return cannot drop an
    // element.
    bool FilterElement(const std::uint8_t* header) override {
        ++seen;
        if (onElement) onElement(seen);
        return CScanProgress::FilterElement(header);
    }
};

// BottomRowOnly leaves the twelve cells above the bottom row without a marker, which the case of a
// window meeting no bucket needs.
enum class Layout { MarkerPerCell, BottomRowOnly };

// A drawing of 4 x 4 quadtree cells of 1000 units with markers, opened, and a device showing all of it.
class RenderedDrawing {
  public:
    // The extent argument only goes into the files; the device shows 0 to kExtent whatever is
    // passed, so a drawing of zero area still has a usable view. ASSERT_EQ returns from this
    // function only, so a caller that must not go on after a failed open checks HasFatalFailure.
    void Open(Layout layout = Layout::MarkerPerCell, Files files = {},
              CBox extent = CBox(0, 0, kExtent, kExtent)) {
        ClearErrors();
        if (layout == Layout::MarkerPerCell) {
            m_cells = m_set.AddMarkerPerCell();
        } else {
            // Markers land at x = 500, 1500, 2500 and 3500 with y = 500. Only indexes 0 to 3 of
            // m_cells exist in this layout.
            for (std::int32_t i = 0; i < 4; ++i)
                m_cells.push_back(m_set.AddMarker(i * kCell + kCell / 2, kCell / 2));
        }
        // Markers and extent have to be in the set before Write, and Write has to come before
        // OpenFileSet, which is given the base path of the written files.
        m_set.SetExtent(extent);
        m_set.Write(files);
        ASSERT_EQ(m_doc.OpenFileSet(m_set.BasePath().c_str(), VN_Document::kOpenDrawing), vn_ret::Success);
        ShowWorld(m_device, CBox(0, 0, kExtent, kExtent));
    }
    // Every marker of the drawing, in file order.
    std::vector<std::uint32_t> All() const { return m_cells; }

    // Members are destroyed in reverse order, so the document goes before the file set it was
    // opened from.
    DocumentTestSet m_set;
    VN_Document m_doc;
    RecordingDevice m_device{DeviceOptions().TakePrimitives()};
    // With a marker per cell, cell (2, 1) is entry 1 * 4 + 2 = 6. A whole-file replay is expected
    // to draw in this same order.
    std::vector<std::uint32_t> m_cells;  // Gr# of the markers, cell (i, j) at j * 4 + i
};

// RenderedDrawing is kept apart from the gtest fixture so that the table test can build a new one
// for each round, while these tests inherit one.
class RenderTest : public ::testing::Test, public RenderedDrawing {};

// ---- The way a window is drawn
// ----------------------------------------------------------------------------------

TEST(RenderRouteTest, WhichWayAWindowIsDrawn) {
    // Two thresholds decide. A window covering at least 0.95 of the drawing's area replays the
    // whole file without a count. Otherwise the buckets it meets are counted: more than 0.8 of the
    // total also replays the file, and fewer are drawn bucket by bucket.
    struct Case {
        const char* name;
        Layout layout;
        Files files;
        CBox extent;
        std::uint32_t knownBucketTotal;  // handed to the document before the cursor; 0 counts them
        CBox window;
        // The cells whose markers are drawn (-1: all, in file order) and whether the way counted buckets.
        std::vector<int> cells;
        // Matters only in the rounds with a stopped count: true means the stop must come back as
        // Stopped, false means the render must not notice it.
        bool counted;
        // The quadtree way has one phase per bucket, so 1, 12 or 16 here. A whole-file replay and
        // a window without buckets both give 1.
        std::uint32_t phases;
    };
    const CBox full(0, 0, kExtent, kExtent);
    Files noQuadtree;
    noQuadtree.quadtree = false;
    // When empty cells are not stored as buckets, the top right cell of the bottom-row drawing has
    // none, and a window there counts zero.
    Files emptyChildren;
    emptyChildren.emptyCellsAsBuckets = false;
    // A window of 4000 x 3800 is exactly 0.95 of 4000 x 4000, and 3799 falls just short. The
    // latter meets all 16 buckets, above 0.8 * 16 = 12.8, so the file is replayed; with a total of
    // 100 the limit is 80 and the same 16 pass. A height of 2999 stays in three rows, and 12
    // buckets are under 12.8.
    const Case cases[] = {
        {"no quadtree: a small window replays the whole file",
         Layout::MarkerPerCell,
         noQuadtree,
         full,
         0,
         CBox(100, 100, 900, 900),
         {-1},
         false,
         1},
        {"the whole drawing", Layout::MarkerPerCell, {}, full, 0, full, {-1}, false, 1},
        {"0.95 of the drawing's area",
         Layout::MarkerPerCell,
         {},
         full,
         0,
         CBox(0, 0, kExtent, 3800),
         {-1},
         false,
         1},
        {"the same corners given the other way round",
         Layout::MarkerPerCell,
         {},
         full,
         0,
         CBox(kExtent, 3800, 0, 0),
         {-1},
         false,
         1},
        {"under 0.95 but more than 0.8 of the buckets",
         Layout::MarkerPerCell,
         {},
         full,
         0,
         CBox(0, 0, kExtent, 3799),
         {-1},
         true,
         1},
        {"a known bucket total of 100 lets 16 buckets take the quadtree",
         Layout::MarkerPerCell,
         {},
         full,
         100,
         CBox(0, 0, kExtent, 3799),
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},
         true,
         16},
        {"one bucket", Layout::MarkerPerCell, {}, full, 0, CBox(100, 100, 900, 900), {0}, true, 1},
        {"twelve buckets, the most that 0.8 of 16 allows",
         Layout::MarkerPerCell,
         {},
         full,
         0,
         CBox(0, 0, kExtent, 2999),
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11},
         true,
         12},
        {"a window meeting no bucket",
         Layout::BottomRowOnly,
         emptyChildren,
         full,
         0,
         CBox(3100, 3100, 3900, 3900),
         {},
         true,
         1},
        {"a window outside the device's view",
         Layout::MarkerPerCell,
         {},
         full,
         0,
         CBox(5000, 5000, 5500, 5500),
         {},
         true,
         1},
        {"a drawing extent of zero area",
         Layout::MarkerPerCell,
         {},
         CBox(0, 0, 0, 0),
         0,
         CBox(100, 100, 900, 900),
         {-1},
         false,
         1},
    };
    for (const Case& c : cases) {
        // The normal round shows what is drawn. The stopped round shows whether the quadtree was
        // walked, which the drawing cannot tell: a whole-file replay looks the same whether the
        // area or the share of buckets led to it.
        for (const bool stopCount : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (stopCount ? " (count stopped)" : ""));
            // A new document in each round keeps a bucket total from an earlier one out of the
            // next choice.
            RenderedDrawing t;
            t.Open(c.layout, c.files, c.extent);
            ASSERT_FALSE(::testing::Test::HasFatalFailure());
            // The given total replaces only the number for the whole drawing. The window's own
            // buckets are still counted, so this case also expects Stopped when the walk is
            // stopped.
            if (c.knownBucketTotal != 0) {
                EXPECT_EQ(t.m_doc.SetQudBucketCount(c.knownBucketTotal), vn_ret::Success);
            }
            CursorPtr cursor = MakeCursor(t.m_doc);
            ASSERT_TRUE(cursor);
            // Stopping only the quadtree walk shows whether the way counted: a count then gives 21.
            if (stopCount) {
                // StopRender would not do here: it ends a whole-file replay as well and would hide
                // the difference between the ways.
                EXPECT_EQ(VN_QudIndex::StopQuery(cursor->GetQudCursor()), vn_ret::Success);
            }
            CScanProgress progress;
            const vn_ret rc = t.m_doc.RenderArea(cursor.get(), c.window, t.m_device, progress);

            std::vector<std::uint32_t> expected;
            if (c.cells == std::vector<int>{-1}) {
                expected = t.All();
            } else {
                for (int cell : c.cells)
                    expected.push_back(t.m_cells[static_cast<std::size_t>(cell)]);
            }
            // A stopped count does not fall back to the whole file; nothing is drawn. A way that
            // skips the count has to succeed in both rounds.
            if (stopCount && c.counted) {
                EXPECT_EQ(rc, vn_ret::Stopped);
                EXPECT_TRUE(t.m_device.Calls().empty());
            } else {
                EXPECT_EQ(rc, vn_ret::Success);
                EXPECT_EQ(t.m_device.Elements(), expected);
                EXPECT_EQ(progress.GetPhaseCount(), c.phases);
            }
            // Checked after Stopped as well as Success: both outcomes must put phase and progress
            // back to zero and end the busy state.
            EXPECT_EQ(progress.GetPhase(), 0u);
            EXPECT_EQ(progress.GetProgress(), 0.0);
            EXPECT_FALSE(t.m_doc.IsBusy());
        }
    }
}

TEST_F(RenderTest, WithoutAQuadtreeEveryWindowReplaysTheWholeFile) {
    Files files;
    files.quadtree = false;
    Open(Layout::MarkerPerCell, files);
    // One tiny window, one outside the drawing and one of zero area: without a quadtree none of
    // them narrows the replay, and all 16 markers come each time.
    for (const CBox window : {CBox(0, 0, 10, 10), CBox(5000, 5000, 6000, 6000), CBox(1, 1, 1, 1)}) {
        m_device.Clear();
        CursorPtr cursor = MakeCursor(m_doc);
        CScanProgress progress;
        EXPECT_EQ(m_doc.RenderArea(cursor.get(), window, m_device, progress), vn_ret::Success);
        EXPECT_EQ(m_device.Elements(), All());
    }
}

// ---- Stop requests
// ----------------------------------------------------------------------------------------------

TEST_F(RenderTest, AStopDuringTheCountGivesStoppedAndDrawsNothing) {
    Open();
    RecordingDevice device(DeviceOptions().TakePrimitives().RecordLocks());  // the clip steps' locks too
    ShowWorld(device, CBox(0, 0, kExtent, kExtent));
    CursorPtr cursor = MakeCursor(m_doc);
    EXPECT_EQ(VN_QudIndex::StopQuery(cursor->GetQudCursor()),
              vn_ret::Success);  // what StopRender does to the walk the count uses
    CScanProgress progress;
    EXPECT_EQ(m_doc.RenderArea(cursor.get(), CBox(100, 100, 900, 900), device, progress), vn_ret::Stopped);
    EXPECT_TRUE(device.Calls().empty());
    EXPECT_EQ(progress.GetPhaseCount(), 1u);  // never set up for batches
}

TEST_F(RenderTest, AStopMadeBeforeTheRenderStartsIsKept) {
    Open();
    // The first window takes the whole-file way and the second the one-bucket quadtree way, so a
    // kept stop is checked on both.
    for (const CBox window : {CBox(0, 0, kExtent, kExtent), CBox(100, 100, 900, 900)}) {
        CursorPtr stopped = MakeCursor(m_doc);
        EXPECT_EQ(m_doc.StopRender(stopped.get()), vn_ret::Success);
        EXPECT_TRUE(stopped->IsStopped());
        // A later cursor and its render do not clear the earlier stop.
        CursorPtr other = MakeCursor(m_doc);
        CScanProgress progress;
        m_device.Clear();
        // This is the control: the same window does draw with another cursor, so the empty
        // recording further down comes from the stop.
        EXPECT_EQ(m_doc.RenderArea(other.get(), window, m_device, progress), vn_ret::Success);
        EXPECT_FALSE(m_device.Calls().empty());
        m_device.Clear();
        EXPECT_EQ(m_doc.RenderArea(stopped.get(), window, m_device, progress), vn_ret::Stopped);
        EXPECT_TRUE(m_device.Calls().empty());
    }
}

TEST_F(RenderTest, AStopDuringTheDrawEndsThatRenderAtTheNextElement) {
    Open();
    struct Case {
        const char* name;
        CBox window;
        std::vector<std::uint32_t> drawnBeforeStop;  // indexes into the markers
    };
    // In the quadtree case each bucket holds one marker, so five elements mean five batches of the
    // planned twelve. The filter's count runs on across batches, and the stop has to end the
    // remaining batches too.
    const Case cases[] = {
        {"whole file", CBox(0, 0, kExtent, kExtent), {0, 1, 2, 3, 4}},
        {"quadtree", CBox(0, 0, kExtent, 2999), {0, 1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_device.Clear();
        CursorPtr cursor = MakeCursor(m_doc);
        // No render uses this cursor. It shows that the busy and stop states belong to one cursor,
        // even while the document as a whole reports busy.
        CursorPtr bystander = MakeCursor(m_doc);
        HookedProgress progress;
        // The fifth element's filter stops the render: it is drawn, the sixth is not.
        progress.onElement = [&](std::uint32_t seen) {
            // The hook runs inside RenderArea, so the busy state can be read during a render
            // without a second thread.
            EXPECT_TRUE(m_doc.IsBusy());
            EXPECT_TRUE(cursor->IsBusy());
            EXPECT_FALSE(bystander->IsBusy());
            if (seen == 5) {
                EXPECT_EQ(m_doc.StopRender(cursor.get()), vn_ret::Success);
            }
        };
        EXPECT_EQ(m_doc.RenderArea(cursor.get(), c.window, m_device, progress), vn_ret::Stopped);
        std::vector<std::uint32_t> expected;
        for (std::uint32_t i : c.drawnBeforeStop)
            expected.push_back(m_cells[i]);
        EXPECT_EQ(m_device.Elements(), expected);
        EXPECT_FALSE(cursor->IsBusy());
        EXPECT_FALSE(bystander->IsStopped());
    }
}

TEST_F(RenderTest, NullCursorsAndLockFailures) {
    Open();
    CScanProgress progress;
    EXPECT_EQ(m_doc.DeleteRenderCursor(nullptr), vn_ret::Refused);
    EXPECT_EQ(m_doc.RenderArea(nullptr, CBox(0, 0, kExtent, kExtent), m_device, progress), vn_ret::Refused);

    RecordingDevice locked(DeviceOptions().TakePrimitives().RecordLocks());
    ShowWorld(locked, CBox(0, 0, kExtent, kExtent));
    locked.failLocks = true;
    CursorPtr cursor = MakeCursor(m_doc);
    // The quadtree way clips under the device lock; the whole-file replay skips what it cannot lock.
    EXPECT_EQ(m_doc.RenderArea(cursor.get(), CBox(100, 100, 900, 900), locked, progress), vn_ret::Failed);
    // Success does not prove that anything was drawn: this way does not report locks that fail, as
    // the empty recording shows.
    EXPECT_EQ(m_doc.RenderArea(cursor.get(), CBox(0, 0, kExtent, kExtent), locked, progress),
              vn_ret::Success);
    EXPECT_TRUE(locked.Elements().empty());
    // The same cursor is used again once locks work, which shows that a failed render leaves
    // nothing behind on it that blocks the next.
    locked.failLocks = false;
    EXPECT_EQ(m_doc.RenderArea(cursor.get(), CBox(100, 100, 900, 900), locked, progress), vn_ret::Success);
    EXPECT_EQ(locked.Elements(), std::vector<std::uint32_t>{m_cells[0]});
    EXPECT_EQ(locked.LockDepth(), 0);  // every lock released
}

// ---- Scans
// ------------------------------------------------------------------------------------------------------

TEST_F(RenderTest, ScanGraphicsShowsEveryElementToTheFilterOnly) {
    Open();
    HookedProgress progress;
    EXPECT_EQ(m_doc.ScanGraphics(progress), vn_ret::Success);
    // No device is passed to a scan, so the filter calls are the trace it leaves: 16 for one
    // marker per cell.
    EXPECT_EQ(progress.seen, m_cells.size());
    EXPECT_FALSE(m_doc.IsBusy());  // a scan is no render

    // This is the total from which the 0.8 share of a window is taken when no other total was set.
    std::uint32_t total = 0;
    EXPECT_EQ(m_doc.CountQudBuckets(&total), vn_ret::Success);
    EXPECT_EQ(total, 16u);
}

TEST_F(RenderTest, StopScanStopsTheRunningScanOnly) {
    Open();
    // Created before the scans, so that a stop meant for them would show up here if it reached
    // cursors.
    CursorPtr render = MakeCursor(m_doc);
    // A stop while no scan runs is not kept for the next one.
    EXPECT_EQ(m_doc.StopScan(), vn_ret::Success);
    HookedProgress first;
    EXPECT_EQ(m_doc.ScanGraphics(first), vn_ret::Success);
    EXPECT_EQ(first.seen, m_cells.size());

    // StopRender without a cursor is StopScan: it ends the scan, not the render's cursor.
    HookedProgress stopped;
    stopped.onElement = [&](std::uint32_t seen) {
        if (seen == 3) {
            EXPECT_EQ(m_doc.StopRender(nullptr), vn_ret::Success);
        }
    };
    EXPECT_EQ(m_doc.ScanGraphics(stopped), vn_ret::Stopped);
    // The stop is requested during the third filter call and takes effect before a fourth.
    EXPECT_EQ(stopped.seen, 3u);
    EXPECT_FALSE(render->IsStopped());
    // Rendering with the cursor goes further than IsStopped: a complete drawing shows that the
    // scan's stop had no effect on it.
    CScanProgress progress;
    EXPECT_EQ(m_doc.RenderArea(render.get(), CBox(0, 0, kExtent, kExtent), m_device, progress),
              vn_ret::Success);
    EXPECT_EQ(m_device.Elements(), All());
}

TEST_F(RenderTest, AScanOnACursorStopsByThatCursor) {
    Open();
    CursorPtr cursor = MakeCursor(m_doc);
    HookedProgress progress;
    progress.onElement = [&](std::uint32_t seen) {
        EXPECT_TRUE(cursor->IsBusy());
        // A scan given a cursor listens to that cursor's stop instead of StopScan, so this request
        // succeeds and all elements are still seen.
        if (seen == 2) {
            EXPECT_EQ(m_doc.StopScan(), vn_ret::Success);
        }  // not this scan's stop
    };
    EXPECT_EQ(m_doc.ScanGraphics(progress, cursor.get()), vn_ret::Success);
    EXPECT_EQ(progress.seen, m_cells.size());
    // Unlike StopScan, a stop on a cursor is kept after the work has ended, so the next scan with
    // it ends before its first element.
    EXPECT_EQ(m_doc.StopRender(cursor.get()), vn_ret::Success);
    HookedProgress after;
    EXPECT_EQ(m_doc.ScanGraphics(after, cursor.get()), vn_ret::Stopped);
    EXPECT_EQ(after.seen, 0u);
}

}  // namespace
