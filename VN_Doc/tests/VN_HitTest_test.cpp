// Tests of the document's hit test: the search square and probe, which hits become candidates, the
// candidates handed out as the current item, the device state a hit test needs and leaves, and a render
// drawing into the same device while a hit test runs.
#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include <gtest/gtest.h>

#include "TolvanCore/CZEB_ErrorStack.h"
#include "VN_Doc/VN_Document.h"
#include "VN_Doc/VN_GrFormat.h"
#include "VN_Doc_testing/DocumentTestSet.h"
#include "VN_Doc_testing/HitTraceTestSet.h"
#include "vn_device/CDeviceLock.h"
#include "vn_device_testing/TestDevices.h"

namespace {

using tolvan_testing::DeviceOptions;
using tolvan_testing::DocumentTestSet;
using tolvan_testing::GrLine;
using tolvan_testing::GrMarker;
using tolvan_testing::HitTraceTestSet;
using tolvan_testing::HookedScan;
using tolvan_testing::NgfFields;
using tolvan_testing::RecordingDevice;
using tolvan_testing::ScopedAccessPrompt;
using tolvan_testing::ShowHitTraceView;

constexpr std::uint16_t kPole = HitTraceTestSet::kPole;
constexpr std::uint16_t kCable = HitTraceTestSet::kCable;

// A short vertical line through (x, y).
VN_GrRecord Stroke(std::int32_t x, std::int32_t y) {
    return GrLine({{x, y - 10}, {x, y + 10}});
}

// Every candidate of the document, in the order GetNextHit hands them out.
std::vector<std::uint32_t> TakeAll(VN_Document& doc) {
    std::vector<std::uint32_t> out;
    std::uint32_t gr = 0;
    while (doc.GetNextHit(gr) == vn_ret::Success)
        out.push_back(gr);
    return out;
}

class HitTestFixture : public ::testing::Test {
  protected:
    HitTestFixture() { ShowHitTraceView(device); }
    void Open(HitTraceTestSet::Files files = {}, std::uint32_t mode = VN_Document::kOpenDrawing) {
        ClearErrors();
        set.Write(files);
        ASSERT_EQ(doc.OpenFileSet(set.PathOf("grf").c_str(), mode), vn_ret::Success);
        doc.SetDbFormat(&format);
    }
    HitTraceTestSet set;
    VN_DbFormat format = HitTraceTestSet::Format();
    VN_Document doc;
    RecordingDevice device{DeviceOptions().MutexLock()};  // one world unit per pixel
};

TEST_F(HitTestFixture, TheQuadtreeIsAskedForTheSquareOfHalfTheTolerance) {
    // The line lies in the bucket right of x = 100; the probe reaches 10 units, the square 5.
    const std::uint32_t line = set.AddElement(Stroke(103, 50));
    HitTraceTestSet::Files files;
    files.quadtree = true;
    files.split = 100;
    Open(files);
    struct Case {
        const char* name;
        std::int32_t x;
        std::uint32_t tolerance;
        bool candidate;
    };
    const std::vector<Case> cases = {
        {"square reaches the bucket", 96, 10, true},
        {"probe reaches, square does not", 94, 10, false},
        {"beyond the probe", 92, 10, false},
        {"a wider tolerance", 92, 24, true},
        {"on the line", 103, 10, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(doc.SetHitTolerance(k.tolerance), vn_ret::Success);
        ASSERT_EQ(doc.HitTest(k.x, 50, device), vn_ret::Success);
        EXPECT_EQ(TakeAll(doc),
                  k.candidate ? std::vector<std::uint32_t>{line} : std::vector<std::uint32_t>{});
    }
}

TEST_F(HitTestFixture, WithoutAQuadtreeTheWholeFileIsReplayedWithTheProbe) {
    const std::uint32_t line = set.AddElement(Stroke(103, 50));
    Open();
    ASSERT_FALSE(doc.GetQudIndex().IsLoaded());
    ASSERT_EQ(doc.HitTest(94, 50, device), vn_ret::Success);  // 9 units away: within the probe
    EXPECT_EQ(TakeAll(doc), std::vector<std::uint32_t>{line});
    ASSERT_EQ(doc.HitTest(92, 50, device), vn_ret::Success);
    EXPECT_TRUE(TakeAll(doc).empty());
}

TEST_F(HitTestFixture, CandidatesPassTheFiltersOfTheHitTest) {
    // Distances from (200, 200): 1, 2, 3, 4, 5.
    VN_GrRecord alone = Stroke(201, 200);
    alone.SetLevel(7);
    alone.SetFcode(33);
    const std::uint32_t noRecord = set.AddElement(alone);
    const std::uint32_t refusedType = set.AddElement(Stroke(198, 200));
    const std::uint32_t acceptedType = set.AddElement(Stroke(203, 200));
    const std::uint32_t unreadableRecord = set.AddElement(Stroke(196, 200));
    const std::uint32_t refusedElement = set.AddElement(Stroke(205, 200));
    set.AddElement(Stroke(300, 300));  // far away
    const std::uint32_t pole = set.AddPole("P");
    const std::uint32_t cable = set.AddRecord(kCable, NgfFields().Text(6, "LV").Bytes());
    set.Link(pole, refusedType);
    set.Link(cable, acceptedType);
    set.Link(cable, refusedElement);
    set.SetElementNgr(unreadableRecord, 99999);  // beyond the record file
    Open();

    HookedScan selection;
    selection.record = [](std::uint32_t type) { return type != kPole; };
    selection.element = [&](const std::uint8_t* header) {
        return VN_GrFormat::LoadU32(header + VN_GrFormat::kGrNumberOffset) != refusedElement;
    };
    EXPECT_EQ(doc.SetHitTolerance(12), vn_ret::Success);
    ASSERT_EQ(doc.HitTest(200, 200, device, &selection), vn_ret::Success);
    EXPECT_EQ(doc.GetCandidateCount(), 3u);

    // Nearest first, one at a time, each becoming the current item.
    std::uint32_t gr = 0;
    ASSERT_EQ(doc.GetNextHit(gr), vn_ret::Success);
    EXPECT_EQ(gr, noRecord);
    EXPECT_EQ(doc.GetCurrentItem().grNumber, noRecord);
    EXPECT_EQ(doc.GetCurrentItem().ngrNumber, 0u);
    EXPECT_EQ(doc.GetCurrentItem().level, 7u);
    EXPECT_EQ(doc.GetCurrentItem().fcode, 33u);
    ASSERT_EQ(doc.GetNextHit(gr), vn_ret::Success);
    EXPECT_EQ(gr, acceptedType);
    EXPECT_EQ(doc.GetCurrentItem().ngrNumber, cable);
    ASSERT_EQ(doc.GetNextHit(gr), vn_ret::Success);
    EXPECT_EQ(gr, unreadableRecord);
    EXPECT_EQ(doc.GetNextHit(gr), vn_ret::Refused);
    EXPECT_EQ(gr, unreadableRecord);
    EXPECT_EQ(doc.GetNextHit(gr), vn_ret::Refused);

    // A new hit test clears the current item.
    ASSERT_EQ(doc.HitTest(200, 200, device, &selection), vn_ret::Success);
    EXPECT_EQ(doc.GetCurrentItem().grNumber, VN_CurrentItem::kNoElement);
    EXPECT_EQ(doc.GetCurrentItem().ngrNumber, VN_CurrentItem::kNoRecord);
}

TEST_F(HitTestFixture, TheHitTestUsesTheWholeViewAndPutsTheClipBoxBack) {
    // A marker is culled against the clip box; a stopped render may have left a small one behind.
    const std::uint32_t marker = set.AddElement(GrMarker(50, 50, 2));
    Open();
    {
        const CDeviceLock lock(device);
        device.SetClipRect(CBox(300, 300, 310, 310));
    }
    ASSERT_EQ(doc.HitTest(50, 50, device), vn_ret::Success);
    EXPECT_EQ(TakeAll(doc), std::vector<std::uint32_t>{marker});
    CBox clip;
    device.GetClipRect(&clip);
    EXPECT_EQ(clip, CBox(300, 300, 310, 310));
    EXPECT_EQ(device.GetMode(), DeviceMode::Draw);
    EXPECT_EQ(device.LockDepth(), 0);
}

TEST_F(HitTestFixture, AFailedElementReadLeavesNoCandidate) {
    const std::uint32_t first = set.AddElement(Stroke(50, 50));
    set.AddElement(Stroke(52, 50));
    const std::uint32_t near = set.AddElement(Stroke(201, 200));
    const std::uint32_t second = set.AddElement(Stroke(202, 200));
    const std::uint32_t pole = set.AddPole("P");
    set.Link(pole, near);
    Open({}, VN_Document::kOpenOverlay);
    ASSERT_EQ(doc.HitTest(50, 50, device), vn_ret::Success);
    ASSERT_EQ(doc.GetCandidateCount(), 2u);

    // While the nearest candidate's record is tested, the second element is rewritten longer: it moves to
    // the end of the file, and its old number holds no live element any more.
    HookedScan moving;
    moving.record = [&](std::uint32_t) {
        VN_GrRecord longer = GrLine({{202, 190}, {202, 200}, {202, 210}, {203, 210}});
        EXPECT_EQ(doc.GetGraphicsFile().WriteElement(second, longer), vn_ret::Success);
        return true;
    };
    EXPECT_EQ(doc.HitTest(200, 200, device, &moving), vn_ret::InvalidElement);
    EXPECT_EQ(doc.GetCandidateCount(), 0u);
    std::uint32_t gr = 0;
    EXPECT_EQ(doc.GetNextHit(gr), vn_ret::Refused);
    (void)first;
}

TEST_F(HitTestFixture, UnreachableFilesAndAFailingLockChangeNothing) {
    const std::uint32_t line = set.AddElement(Stroke(50, 50));
    Open();
    ASSERT_EQ(doc.HitTest(50, 50, device), vn_ret::Success);
    ASSERT_EQ(doc.GetCandidateCount(), 1u);

    device.failLocks = true;
    EXPECT_EQ(doc.HitTest(50, 50, device), vn_ret::Failed);
    device.failLocks = false;
    EXPECT_EQ(doc.GetCandidateCount(), 1u);

    // The file check comes before the lock: a dialog it shows never waits under the device lock.
    std::filesystem::remove(set.PathOf("grf"));
    int asked = 0;
    const ScopedAccessPrompt prompt([&](const CZEB_String&, const CZEB_String&) {
        ++asked;
        EXPECT_EQ(device.LockDepth(), 0);
        return VN_AccessAnswer::Abort;
    });
    const int locksBefore = device.LockCalls();
    EXPECT_EQ(doc.HitTest(50, 50, device), vn_ret::ReadFailed);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(device.LockCalls(), locksBefore);
    EXPECT_EQ(doc.GetCandidateCount(), 1u);
    (void)line;
}

// An element names the record it draws under code 37; a record names itself under code 10. Both make it
// the current record; the record's other numbers (parents, children, links one by one) do not.
TEST(CurrentItemFromFields, ElementsAndRecordsNameTheRecordByTheirOwnCodes) {
    using C = VN_FieldCode;
    auto field = [](std::int32_t value, VN_FieldCode code) { return VN_Field(value, ToNumber(code)); };
    struct Case {
        const char* name;
        std::vector<VN_Field> fields;
        std::uint32_t gr, ngr, type;
    };
    const std::vector<Case> cases = {
        {"an element", {field(81, C::GrNumber), field(500, C::NgrNumber), field(3, C::Level)}, 81, 500, 0},
        {"a record",
         {field(900, C::RecordNgr), field(12, C::RecordType)},
         VN_CurrentItem::kNoElement,
         900,
         12},
        {"a record's neighbours",
         {field(900, C::RecordNgr), field(41, C::Parent), field(42, C::Child), field(43, C::ElementLink),
          field(7, C::ShownNumber)},
         VN_CurrentItem::kNoElement,
         900,
         0},
        {"an element without a record", {field(81, C::GrNumber), field(0, C::NgrNumber)}, 81, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VN_Document doc;
        doc.SetCurrentFromFields(c.fields);
        EXPECT_EQ(doc.GetCurrentItem().grNumber, c.gr);
        EXPECT_EQ(doc.GetCurrentItem().ngrNumber, c.ngr);
        EXPECT_EQ(doc.GetCurrentItem().recordType, c.type);
    }
}

TEST(HitTestStandaloneTest, EveryHitIsACandidate) {
    DocumentTestSet set;
    const std::uint32_t a = set.AddMarker(100, 100);
    set.AddMarker(300, 300);
    DocumentTestSet::Files files;
    files.standalone = true;
    files.quadtree = false;
    set.Write(files);
    VN_Document doc;
    ASSERT_EQ(doc.OpenFileSet(set.BasePath().c_str(), VN_Document::kOpenDrawing), vn_ret::Success);
    ASSERT_TRUE(doc.IsStandalone());
    RecordingDevice device(DeviceOptions().MutexLock());
    ShowHitTraceView(device);
    CSymbolDef seven = *device.FindMarker(2);  // the builder's markers are number 7
    seven.SetNumber(7);
    device.AddMarker(seven);
    ASSERT_EQ(doc.HitTest(100, 100, device), vn_ret::Success);
    const std::vector<std::uint32_t> hits = TakeAll(doc);
    ASSERT_EQ(hits.size(), 1u);
    CBox box;
    ASSERT_EQ(doc.GetGrExtents(hits[0], box), vn_ret::Success);
    EXPECT_EQ(box, CBox(99, 99, 101, 101));
    (void)a;
}

// ---- A render drawing into the device meanwhile ---------------------------------------------------------

TEST_F(HitTestFixture, ARenderDrawingMeanwhileNeitherLosesElementsNorAddsHits) {
    std::vector<std::uint32_t> all;
    for (int i = 0; i < 1500; ++i)
        all.push_back(set.AddElement(Stroke(20 + (i % 30) * 12, 20 + (i / 30) * 7)));
    const std::uint32_t target = set.AddElement(Stroke(391, 395));
    all.push_back(target);
    Open();

    // The render waits at its first element until the hit test is running, so its elements meet the
    // device in the middle of the hit test. (It waits before its first run takes the device lock: the
    // element filter of later elements runs under the lock of the run.)
    std::atomic<bool> hitRunning{false};
    std::atomic<bool> hitDone{false};
    HookedScan renderScan;
    std::uint32_t seen = 0;
    renderScan.element = [&](const std::uint8_t*) {
        if (++seen == 1)
            while (!hitRunning.load())
                std::this_thread::yield();
        return true;
    };
    VN_RenderCursor* cursor = doc.CreateRenderCursor();
    ASSERT_NE(cursor, nullptr);
    vn_ret rendered = vn_ret::Failed;
    std::thread render([&] { rendered = doc.RenderArea(cursor, CBox(0, 0, 400, 400), device, renderScan); });

    HookedScan hitScan;
    bool first = true;
    hitScan.element = [&](const std::uint8_t*) {
        if (first) {
            first = false;
            hitRunning.store(true);
            // Give the render thread time to reach the device.
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        }
        return true;
    };
    ASSERT_EQ(doc.HitTest(391, 395, device, &hitScan), vn_ret::Success);
    hitDone.store(true);
    render.join();
    EXPECT_EQ(doc.DeleteRenderCursor(cursor), vn_ret::Success);

    EXPECT_EQ(rendered, vn_ret::Success);
    EXPECT_EQ(TakeAll(doc), std::vector<std::uint32_t>{target});
    const std::vector<std::uint32_t> drawn = device.Elements(RecordingDevice::Kind::Polyline);
    EXPECT_EQ(drawn.size(), all.size());
    EXPECT_EQ(std::set<std::uint32_t>(drawn.begin(), drawn.end()),
              std::set<std::uint32_t>(all.begin(), all.end()));
}

}  // namespace
