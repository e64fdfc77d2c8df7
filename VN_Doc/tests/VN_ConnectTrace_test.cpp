// Tests of the connectivity display: the trace over the record file alone (VN_ConnectTrace), highlights
// through the device's highlight map, the document's trace steps, and ShowConnects over parents and
// children to the depths and in the colours of the settings.
#include <filesystem>
#include <map>

#include <gtest/gtest.h>

#include "TolvanCore/CZEB_ErrorStack.h"
#include "VN_Doc/VN_ConnectTrace.h"
#include "VN_Doc/VN_Document.h"
#include "VN_Doc/VN_NgfFile.h"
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
using tolvan_testing::RecordingDevice;
using tolvan_testing::ShowHitTraceView;

namespace C = VN_TraceCommand;

using Colours = std::map<std::uint32_t, std::uint8_t>;

Colours HighlightColours(const CDrawDevice& device) {
    Colours out;
    for (const auto& [key, entry] : device.GetHighlights())
        out[key.element] = entry.paletteIndex;
    return out;
}

// A short horizontal line at (x, y): one polyline when drawn.
VN_GrRecord Dash(std::int32_t x, std::int32_t y) {
    return GrLine({{x, y}, {x + 5, y}});
}

// Records with one element each (the start record R with two), connected as the case says.
class ConnectTest : public ::testing::Test {
  protected:
    ConnectTest() { ShowHitTraceView(device); }
    std::uint32_t Record(const char* name, std::uint32_t& element) {
        element = set.AddElement(Dash(10 + 10 * static_cast<std::int32_t>(records.size()), 50));
        const std::uint32_t ngr = set.AddPole(name);
        set.Link(ngr, element);
        records[name] = ngr;
        return ngr;
    }
    void Open() {
        ClearErrors();
        set.Write();
        ASSERT_EQ(doc.OpenFileSet(set.PathOf("grf").c_str(), VN_Document::kOpenDrawing), vn_ret::Success);
        doc.SetDbFormat(&format);
    }
    vn_ret Show(std::uint32_t down, std::uint32_t up, std::uint32_t ngr) {
        VN_ConnectSettings settings;
        settings.downDepth = down;
        settings.upDepth = up;
        EXPECT_EQ(doc.SetConnectSettings(settings), vn_ret::Success);
        EXPECT_EQ(doc.HighlightGr(VN_Document::kAllElements, device, 1, 0), vn_ret::Success);
        device.TakeCalls(RecordingDevice::Kind::Polyline);
        return doc.ShowConnects(ngr, device);
    }

    HitTraceTestSet set;
    VN_DbFormat format = HitTraceTestSet::Format();
    VN_Document doc;
    RecordingDevice device{DeviceOptions().MutexLock()};
    std::map<std::string, std::uint32_t> records;
};

// ---- The trace over the record file ------------------------------------------------------------------

// The trace reads only the record file; the current item it is given follows the top of its stack.
class TraceOverRecordsTest : public ::testing::Test {
  protected:
    void Open() {
        set.Write();
        ASSERT_EQ(records.Open(set.PathOf("ngf").c_str(), VN_Document::kOpenDrawing), vn_ret::Success);
    }
    std::int32_t Step(std::uint32_t command) { return trace.Step(command, current); }

    HitTraceTestSet set;
    VN_NgfFile records;
    VN_ConnectTrace trace{records};
    VN_CurrentItem current;
};

TEST_F(TraceOverRecordsTest, StepsMoveOnlyTheCurrentRecordAndItsType) {
    const std::uint32_t pole = set.AddPole("P");
    const std::uint32_t cable = set.AddRecord(HitTraceTestSet::kCable);
    set.Connect(pole, cable);
    Open();
    current.ngrNumber = pole;
    current.recordType = HitTraceTestSet::kPole;
    current.grNumber = 81;
    current.linkedGr = {81};
    current.linkCount = 1;

    ASSERT_EQ(Step(C::kStart), 1);
    EXPECT_EQ(trace.Depth(), 0);
    ASSERT_EQ(Step(C::kNextChild), 1);
    EXPECT_EQ(current.ngrNumber, cable);
    EXPECT_EQ(current.recordType, HitTraceTestSet::kCable);  // the child's type, from the parent's list
    EXPECT_EQ(Step(C::kNextParent), 2);                      // its only parent is where the trace came from
    ASSERT_EQ(Step(C::kBack), 1);
    EXPECT_EQ(current.ngrNumber, pole);
    EXPECT_EQ(current.recordType, HitTraceTestSet::kPole);
    // The element and the links are the display's, not the trace's.
    EXPECT_EQ(current.grNumber, 81u);
    EXPECT_EQ(current.linkedGr, std::vector<std::uint32_t>{81});
}

TEST_F(TraceOverRecordsTest, ARecordReachedTwiceIsNotMadeCurrentAgainUntilForgotten) {
    const std::uint32_t a = set.AddPole("A");
    const std::uint32_t b = set.AddPole("B");
    const std::uint32_t c = set.AddPole("C");
    set.AddChildEntry(a, b);
    set.AddChildEntry(a, c);
    set.AddChildEntry(b, c);
    Open();
    current.ngrNumber = a;

    struct Case {
        std::uint32_t command;
        std::int32_t result;
        std::uint32_t current;
        std::int32_t depth;
    };
    const Case cases[] = {
        {C::kStart, 1, a, 0},
        {C::kNextChild, 1, b, 1},
        {C::kNextChild, 1, c, 2},  // c through b
        {C::kNextChild, 2, c, 2},
        {C::kBack, 1, b, 1},
        {C::kBack, 1, a, 0},
        {C::kNextChild, 3, a, 1},  // c again: its frame is pushed, the current record stays
        {C::kBackAndForget, 1, a, 0},
        {C::kRewind, 1, a, 0},
        {C::kNextChild, 3, a, 1},  // b is still visited
        {C::kBack, 1, a, 0},
        {C::kNextChild, 1, c, 1},  // c was forgotten: reached anew
        {C::kBack, 1, a, 0},
        {C::kBackAndForget, 2, a, 0},  // at the start frame
        {C::kClear, 1, a, -1},
        {C::kStart, 1, a, 0},
        {C::kStart, VN_ConnectTrace::kRefused, a, 0},
        {77, VN_ConnectTrace::kUnknown, a, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "command " << k.command);
        EXPECT_EQ(Step(k.command), k.result);
        EXPECT_EQ(current.ngrNumber, k.current);
        EXPECT_EQ(trace.Depth(), k.depth);
    }
}

TEST_F(TraceOverRecordsTest, AStartThatIsNoRecordHasNeitherChildrenNorParents) {
    const std::uint32_t a = set.AddPole("A");
    const std::uint32_t b = set.AddPole("B");
    set.Connect(a, b);
    Open();
    current.ngrNumber = b + 1;  // inside b, not a record
    ASSERT_EQ(Step(C::kStart), 1);
    EXPECT_EQ(Step(C::kNextAny), 0);
    EXPECT_EQ(trace.Depth(), 0);
    EXPECT_EQ(current.ngrNumber, b + 1);
}

TEST(ConnectSettingsTest, Defaults) {
    const VN_ConnectSettings settings;
    EXPECT_EQ(settings.downDepth, 1u);
    EXPECT_EQ(settings.upDepth, 1u);
    EXPECT_EQ(settings.downColour, 3);
    EXPECT_EQ(settings.upColour, 4);
    EXPECT_EQ(settings.selfColour, 2);
    VN_Document doc;
    EXPECT_EQ(doc.GetConnectSettings(), settings);
}

TEST_F(ConnectTest, DepthsAndColours) {
    std::uint32_t r1 = 0, a = 0, b = 0, c = 0, p = 0, q = 0;
    const std::uint32_t R = Record("R", r1);
    const std::uint32_t r2 = set.AddElement(Dash(200, 200));
    set.Link(R, r2);
    const std::uint32_t A = Record("A", a);
    const std::uint32_t B = Record("B", b);
    const std::uint32_t Cc = Record("C", c);
    const std::uint32_t P = Record("P", p);
    const std::uint32_t Q = Record("Q", q);
    set.Connect(R, A);
    set.Connect(R, B);
    set.Connect(A, Cc);
    set.Connect(P, R);
    set.Connect(Q, P);
    Open();

    struct Case {
        const char* name;
        std::uint32_t down;
        std::uint32_t up;
        Colours expected;
    };
    const std::vector<Case> cases = {
        {"the record only", 0, 0, {{r1, 2}, {r2, 2}}},
        {"children, not grandchildren", 1, 0, {{r1, 2}, {r2, 2}, {a, 3}, {b, 3}}},
        {"grandchildren", 2, 0, {{r1, 2}, {r2, 2}, {a, 3}, {b, 3}, {c, 3}}},
        {"parents", 0, 1, {{r1, 2}, {r2, 2}, {p, 4}}},
        {"everything", 9, 9, {{r1, 2}, {r2, 2}, {a, 3}, {b, 3}, {c, 3}, {p, 4}, {q, 4}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ASSERT_EQ(Show(k.down, k.up, R), vn_ret::Success);
        EXPECT_EQ(HighlightColours(device), k.expected);
        // Every highlighted element was redrawn once, in its highlight colour.
        const std::vector<RecordingDevice::Call> drawn = device.TakeCalls(RecordingDevice::Kind::Polyline);
        Colours redrawn;
        for (const RecordingDevice::Call& d : drawn) {
            EXPECT_EQ(redrawn.count(d.element), 0u) << d.element << " drawn twice";
            redrawn[d.element] = d.color;
        }
        EXPECT_EQ(redrawn, k.expected);
        EXPECT_EQ(doc.GetCurrentItem().ngrNumber, R);
    }
}

TEST_F(ConnectTest, CyclesEndAndNothingIsDrawnTwiceInOneDirection) {
    std::uint32_t r = 0, a = 0, c = 0, x = 0;
    const std::uint32_t R = Record("R", r);
    const std::uint32_t A = Record("A", a);
    const std::uint32_t Cc = Record("C", c);
    const std::uint32_t X = Record("X", x);
    // R -> A -> C -> R, A lists R among its children too, and X is both a child and a parent of R.
    set.Connect(R, A);
    set.Connect(A, Cc);
    set.Connect(Cc, R);
    set.AddChildEntry(A, R);
    set.Connect(R, X);
    set.Connect(X, R);
    Open();

    ASSERT_EQ(Show(50, 0, R), vn_ret::Success);
    EXPECT_EQ(HighlightColours(device), (Colours{{r, 2}, {a, 3}, {c, 3}, {x, 3}}));
    std::multiset<std::uint32_t> drawn;
    for (const RecordingDevice::Call& d : device.TakeCalls(RecordingDevice::Kind::Polyline))
        drawn.insert(d.element);
    EXPECT_EQ(drawn, (std::multiset<std::uint32_t>{r, a, c, x}));

    // Both directions: X and C are parents too, drawn in the parents' colour last.
    ASSERT_EQ(Show(50, 50, R), vn_ret::Success);
    EXPECT_EQ(HighlightColours(device), (Colours{{r, 2}, {a, 4}, {c, 4}, {x, 4}}));
    drawn.clear();
    for (const RecordingDevice::Call& d : device.TakeCalls(RecordingDevice::Kind::Polyline))
        drawn.insert(d.element);
    EXPECT_EQ(drawn, (std::multiset<std::uint32_t>{r, a, a, c, c, x, x}));
}

TEST_F(ConnectTest, ShowConnectsStartsAtTheRecordItIsGiven) {
    std::uint32_t r = 0, a = 0, o = 0;
    const std::uint32_t R = Record("R", r);
    const std::uint32_t A = Record("A", a);
    const std::uint32_t O = Record("O", o);
    set.Connect(R, A);
    Open();
    ASSERT_EQ(doc.SetCurrentRecord(O), vn_ret::Success);  // another record is current
    ASSERT_EQ(Show(1, 1, R), vn_ret::Success);
    EXPECT_EQ(HighlightColours(device), (Colours{{r, 2}, {a, 3}}));
}

TEST_F(ConnectTest, Failures) {
    std::uint32_t r = 0;
    const std::uint32_t R = Record("R", r);
    Open();
    EXPECT_EQ(Show(1, 1, R + 1), vn_ret::Failed);
    device.failLocks = true;
    EXPECT_EQ(doc.ShowConnects(R, device), vn_ret::Failed);
    EXPECT_EQ(doc.HighlightGr(r, device, 0, 16), vn_ret::Failed);
    device.failLocks = false;
    std::filesystem::remove(set.PathOf("grf"));
    EXPECT_EQ(doc.ShowConnects(R, device), vn_ret::ReadFailed);
}

TEST_F(ConnectTest, TraceSteps) {
    std::uint32_t e = 0;
    const std::uint32_t R = Record("R", e);
    const std::uint32_t A = Record("A", e);
    const std::uint32_t B = Record("B", e);
    const std::uint32_t Cc = Record("C", e);
    const std::uint32_t P = Record("P", e);
    set.Connect(R, A);
    set.Connect(R, B);
    set.Connect(A, Cc);
    set.Connect(P, R);
    Open();
    ASSERT_EQ(doc.SetCurrentRecord(R), vn_ret::Success);
    EXPECT_EQ(doc.GetCurrentItem().recordType, HitTraceTestSet::kPole);

    struct Step {
        std::uint32_t command;
        std::int32_t result;
        std::uint32_t current;  // the current item's Ngr# afterwards
        std::int32_t depth;
    };
    const std::vector<Step> steps = {
        {C::kClear, 1, R, -1},
        {C::kStart, 1, R, 0},
        {C::kStart, -1, R, 0},      // not cleared: refused
        {C::kBack, 2, R, 0},        // at the start frame
        {C::kNextChild, 1, A, 1},   // the first child
        {C::kNextParent, 2, A, 1},  // A's only parent is where the trace came from
        {C::kNextChild, 1, Cc, 2},  // A's child
        {C::kNextChild, 2, Cc, 2},  // C has none
        {C::kBack, 1, A, 1},
        {C::kBack, 1, R, 0},
        {C::kNextAny, 1, B, 1},  // the next child of R
        {C::kBack, 1, R, 0},
        {C::kNextAny, 1, P, 1},  // no child left: a parent
        {C::kBack, 1, R, 0},
        {C::kNextAny, 0, R, 0},  // neither left at the start
        {C::kRewind, 1, R, 0},
        {C::kNextChild, 3, R, 1},  // A again: already visited, its frame stays
        {C::kBackAndForget, 1, R, 0},
        {C::kNextChild, 3, R, 1},  // B was not forgotten
        {C::kBack, 1, R, 0},
        {C::kRewind, 1, R, 0},
        {C::kNextChild, 1, A, 1},  // A was forgotten: reached anew
        {99, -3, A, 1},
        {C::kClear, 1, A, -1},
        {C::kBack, 2, A, -1},
        {C::kNextChild, 2, A, -1},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(doc.TraceStep(steps[i].command), steps[i].result);
        EXPECT_EQ(doc.GetCurrentItem().ngrNumber, steps[i].current);
        EXPECT_EQ(doc.GetTraceDepth(), steps[i].depth);
    }
}

// ---- Highlights ----------------------------------------------------------------------------------------

TEST_F(ConnectTest, HighlightsAddRemoveAndClear) {
    std::uint32_t a = 0, b = 0;
    const std::uint32_t A = Record("A", a);
    Record("B", b);
    const std::uint32_t bare = set.AddPole("no elements");
    Open();

    EXPECT_EQ(doc.HighlightGr(VN_Document::kAllElements, device, 1, 0), vn_ret::Success);
    EXPECT_TRUE(
        device.TakeCalls(RecordingDevice::Kind::Polyline).empty());  // nothing was highlighted: nothing drawn

    ASSERT_EQ(doc.HighlightGr(a, device, 0, 16), vn_ret::Success);
    ASSERT_EQ(doc.HighlightNgr(A, device, 0, 17), vn_ret::Success);
    ASSERT_EQ(doc.HighlightGr(b, device, 0, 18), vn_ret::Success);
    EXPECT_EQ(HighlightColours(device), (Colours{{a, 17}, {b, 18}}));
    std::vector<RecordingDevice::Call> drawn = device.TakeCalls(RecordingDevice::Kind::Polyline);
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[1].color, 17);

    ASSERT_EQ(doc.HighlightGr(b, device, 1, 0), vn_ret::Success);
    EXPECT_EQ(HighlightColours(device), (Colours{{a, 17}}));
    drawn = device.TakeCalls(RecordingDevice::Kind::Polyline);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].element, b);
    EXPECT_EQ(drawn[0].color, 0);  // its own colour again

    EXPECT_EQ(doc.HighlightNgr(bare, device, 0, 16), vn_ret::Success);
    EXPECT_EQ(doc.HighlightNgr(bare + 1, device, 0, 16), vn_ret::NoSuchRecord);
    ASSERT_EQ(doc.HighlightNgr(VN_Document::kAllElements, device, 1, 0), vn_ret::Success);
    EXPECT_TRUE(HighlightColours(device).empty());
    drawn = device.TakeCalls(RecordingDevice::Kind::Polyline);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].element, a);
}

// A drawing and an overlay on one device: both files start at Gr# 0, and each highlight, its redraw and
// its removal stay with the document it was made in.
TEST_F(ConnectTest, TheSameGrOfTwoDocumentsIsHighlightedApart) {
    std::uint32_t a = 0;
    Record("A", a);
    Open();
    HitTraceTestSet otherSet("overlay");
    const std::uint32_t b = otherSet.AddElement(Dash(40, 50));
    otherSet.Write();
    VN_Document other;
    ASSERT_EQ(other.OpenFileSet(otherSet.PathOf("grf").c_str(), VN_Document::kOpenDrawing), vn_ret::Success);
    ASSERT_EQ(a, b);
    ASSERT_NE(doc.GetElementOwner(), other.GetElementOwner());

    ASSERT_EQ(doc.HighlightGr(a, device, 0, 16), vn_ret::Success);
    ASSERT_EQ(other.HighlightGr(b, device, 0, 17), vn_ret::Success);
    device.TakeCalls(RecordingDevice::Kind::Polyline);
    // A render of both draws each element in its own document's highlight.
    CZEB_Event never;
    std::uint32_t list[1] = {a};
    CScanProgress all;
    ASSERT_EQ(doc.GetGraphicsFile().DrawElementList(&device, &all, list, 1, &never), vn_ret::Success);
    ASSERT_EQ(other.GetGraphicsFile().DrawElementList(&device, &all, list, 1, &never), vn_ret::Success);
    std::vector<RecordingDevice::Call> drawn = device.TakeCalls(RecordingDevice::Kind::Polyline);
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].color, 16);
    EXPECT_EQ(drawn[1].color, 17);
    // Clearing the overlay's highlights redraws only its element and keeps the drawing's.
    ASSERT_EQ(other.HighlightGr(VN_Document::kAllElements, device, 1, 0), vn_ret::Success);
    drawn = device.TakeCalls(RecordingDevice::Kind::Polyline);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].points.front(), CPoint(40, 50));
    EXPECT_EQ(drawn[0].color, 0);
    EXPECT_EQ(HighlightColours(device), (Colours{{a, 16}}));
}

TEST_F(ConnectTest, AHighlightRedrawsWhereverAStoppedRenderLeftTheClip) {
    // Markers are culled against the clip box (a line is clipped by the raster, not here).
    const std::uint32_t far = set.AddElement(GrMarker(300, 300, 2));
    Open();
    {
        const CDeviceLock lock(device);
        device.SetClipRect(CBox(0, 0, 20, 20));
    }
    ASSERT_EQ(doc.HighlightGr(far, device, 0, 16), vn_ret::Success);
    const std::vector<RecordingDevice::Call> drawn = device.TakeCalls(RecordingDevice::Kind::Polyline);
    ASSERT_FALSE(drawn.empty());
    for (const RecordingDevice::Call& d : drawn) {
        EXPECT_EQ(d.element, far);
        EXPECT_EQ(d.color, 16);
    }
    CBox clip;
    device.GetClipRect(&clip);
    EXPECT_EQ(clip, CBox(0, 0, 20, 20));
    EXPECT_EQ(device.LockDepth(), 0);
}

TEST(ConnectStandaloneTest, RecordsAreRefused) {
    DocumentTestSet set;
    set.AddMarker(10, 10);
    DocumentTestSet::Files files;
    files.standalone = true;
    set.Write(files);
    VN_Document doc;
    ASSERT_EQ(doc.OpenFileSet(set.BasePath().c_str(), VN_Document::kOpenDrawing), vn_ret::Success);
    RecordingDevice device(DeviceOptions().MutexLock());
    ShowHitTraceView(device);
    EXPECT_EQ(doc.ShowConnects(25, device), vn_ret::NotForStandalone);
    EXPECT_EQ(doc.HighlightNgr(25, device, 0, 16), vn_ret::NotForStandalone);
}

}  // namespace
