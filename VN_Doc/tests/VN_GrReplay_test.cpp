// Tests of the replay of graphic elements into a drawing device: the drawing of each element type, the
// whole-file and Gr#-list passes, relocated elements, cancellation and damaged records.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "TolvanCore/CScanProgress.h"
#include "TolvanCore/CZEB_Mutex.h"
#include "VN_Doc/VN_GraphicsFile.h"
#include "VN_Doc_testing/GrTestFiles.h"
#include "VN_Doc_testing/GrfTestFile.h"
#include "kernel_testing/FileBytes.h"
#include "kernel_testing/TempFolder.h"
#include "vn_device_testing/TestDevices.h"

namespace {

using tolvan_testing::DeviceOptions;
using tolvan_testing::GrfHeaderOfType;
using tolvan_testing::GrfTestFile;
using tolvan_testing::GrLine;
using tolvan_testing::GrMarker;
using tolvan_testing::GrRecordFile;
using tolvan_testing::GrSymbol;
using tolvan_testing::GrText;
using tolvan_testing::RecordingDevice;
using tolvan_testing::TempFolder;
using tolvan_testing::WriteFileBytes;

using namespace VN_GrFormat;
using Calls = std::vector<std::string>;

constexpr std::uint32_t kRead = CZEB_File_w32::kModeRead | CZEB_File_w32::kModeOpenExisting;
constexpr std::uint32_t kWrite = CZEB_File_w32::kModeWrite | CZEB_File_w32::kModeOpenExisting;

class ReplayTest : public ::testing::Test {
  protected:
    // Opens a file holding the records; their Gr# are in `grs`.
    void OpenRecords(const std::vector<VN_GrRecord>& records, std::uint32_t mode = kRead) {
        GrRecordFile builder;
        grs.clear();
        for (const VN_GrRecord& record : records)
            grs.push_back(builder.Add(record));
        OpenBytes(builder.Bytes(), mode);
    }
    void OpenBytes(std::span<const std::uint8_t> bytes, std::uint32_t mode = kRead) {
        const std::string path = dir.Path("plan.grf");
        WriteFileBytes(path, bytes);
        ASSERT_EQ(file.Open(path.c_str(), mode), vn_ret::Success);
    }
    Calls DrawAll() {
        RecordingDevice device(DeviceOptions().TakePrimitives());
        CScanProgress progress;
        EXPECT_EQ(file.DrawAllElements(&device, &progress), vn_ret::Success);
        return device.Log();
    }

    TempFolder dir;
    VN_GraphicsFile file;
    std::vector<std::uint32_t> grs;
};

// The vertices of a line whose x deltas need 4 bytes: its arc centre lies beyond the 32-bit range
// (stored wrapped), which only the exact centre tells the device.
VN_GrRecord FarCentreArc() {
    const std::int32_t x0 = 2000000000;
    const auto wrapped = static_cast<std::int32_t>(static_cast<std::uint32_t>(x0) + 2000000000u);
    return GrLine({{x0, 0}, {wrapped, 5}, {x0, 10}}, {2});
}

TEST_F(ReplayTest, LinesBecomePolylinesArcsAndCircles) {
    struct Case {
        const char* name;
        VN_GrRecord line;
        Calls expected;
    };
    const Case cases[] = {
        {"polyline", GrLine({{0, 0}, {10, 0}, {10, 5}}), {"line 0 (0,0)(10,0)(10,5)"}},
        {"single vertex", GrLine({{7, 8}}), {"line 0 (7,8)"}},
        {"pen lift", GrLine({{0, 0}, {5, 0}, {5, 0}, {9, 9}}), {"line 0 (0,0)(5,0)", "line 0 (9,9)"}},
        {"pen lift at the last vertex", GrLine({{0, 0}, {5, 0}, {5, 0}}), {"line 0 (0,0)(5,0)"}},
        {"arc from list A",
         GrLine({{10, 0}, {0, 0}, {0, 10}}, {2}),
         {"line 0 (10,0)", "arc 0 (10,0)(0,0)(0,10)", "line 0 (0,10)"}},
        {"arc from list B",
         GrLine({{10, 0}, {0, 0}, {0, 10}}, {}, {2}),
         {"line 0 (10,0)", "arcrev 0 (10,0)(0,0)(0,10)", "line 0 (0,10)"}},
        {"full circle", GrLine({{10, 0}, {0, 0}, {10, 0}}, {2}), {"circle 0 (0,0)(10,0)"}},
        {"near circle",
         GrLine({{10, 0}, {0, 0}, {10, 1}}, {2}),
         {"line 0 (10,0)", "arc 0 (10,0)(0,0)(10,1)", "line 0 (10,1)"}},
        {"cable with a corner",
         GrLine({{0, 0}, {50, 0}, {50, 20}, {70, 20}, {70, 90}}, {}, {3}),
         {"line 0 (0,0)(50,0)", "arcrev 0 (50,0)(50,20)(70,20)", "line 0 (70,20)(70,90)"}},
        // An A entry right behind an arc that ended there is passed over, as is the B entry.
        {"overlapping entries",
         GrLine({{0, 0}, {1, 0}, {2, 0}, {3, 0}}, {2, 3}, {3}),
         {"line 0 (0,0)", "arc 0 (0,0)(1,0)(2,0)", "line 0 (2,0)(3,0)"}},
        {"no exact centre with 3-byte deltas",
         GrLine({{0, 0}, {8000000, 0}, {0, 10}}, {2}),
         {"line 0 (0,0)", "arc 0 (0,0)(8000000,0)(0,10)", "line 0 (0,10)"}},
        {"exact centre with 4-byte deltas",
         FarCentreArc(),
         {"line 0 (2000000000,0)", "arc 0 (2000000000,0)(-294967296,5)(2000000000,10) exact=(4000000000,5)",
          "line 0 (2000000000,10)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenRecords({c.line});
        EXPECT_EQ(DrawAll(), c.expected);
    }
}

TEST_F(ReplayTest, TextsSymbolsAndMarkersReachTheDevice) {
    VN_GrRecord label = GrText(100, 200, "AB");
    label.SetTextFont(200);  // above 127: the byte is unsigned
    label.SetTextSlant(9);
    label.SetTextSpace(3);
    label.SetAngle(0.5);
    VN_GrRecord plain = GrText(-1, -2, "\x82t\x82");  // stored OEM bytes
    VN_GrRecord pole = GrSymbol(30, 40, 7, 150);
    pole.SetAngle(1.0);
    VN_GrRecord negative = GrSymbol(0, 0, static_cast<std::uint16_t>(-2), 10);
    VN_GrRecord customer = GrMarker(-5, 6, 3);
    file.SetAnsiTexts(true);  // the replay still sees the stored bytes
    OpenRecords({label, plain, pole, negative, customer});
    EXPECT_EQ(DrawAll(), (Calls{"text 0 font=200 'AB' (100,200)",
                                "text " + std::to_string(grs[1]) + " font=0 '\x82t\x82' (-1,-2)",
                                "symbol " + std::to_string(grs[2]) + " #7 (30,40)",
                                "symbol " + std::to_string(grs[3]) + " #-2 (0,0)",
                                "marker " + std::to_string(grs[4]) + " #3 (-5,6)"}));
}

TEST_F(ReplayTest, ElementsAreDrawnUnderTheLockOfOneRun) {
    OpenRecords({GrMarker(1, 1), GrLine({{0, 0}, {1, 1}})});
    RecordingDevice device(DeviceOptions().TakePrimitives().RecordLocks());
    CScanProgress progress;
    ASSERT_EQ(file.DrawAllElements(&device, &progress), vn_ret::Success);
    EXPECT_EQ(device.Log(), (Calls{"lock", "marker 0 #1 (1,1)",
                                   "line " + std::to_string(grs[1]) + " (0,0)(1,1)", "unlock"}));
    EXPECT_DOUBLE_EQ(progress.GetProgress(), 1.0);

    device.Clear();
    device.failLocks = true;  // an element whose device cannot be locked is not drawn; the pass goes on
    EXPECT_EQ(file.DrawAllElements(&device, &progress), vn_ret::Success);
    EXPECT_TRUE(device.Calls().empty());
}

// A device whose polylines fail as a full batch that cannot grow does.
class ThrowingDevice : public RecordingDevice {
  public:
    ThrowingDevice() : RecordingDevice(DeviceOptions().TakePrimitives().RecordLocks()) {}
    void DrawPolyline(int, const CPoint*) override { throw std::bad_alloc(); }
};

TEST_F(ReplayTest, AnElementWhoseDrawThrowsLeavesTheDeviceUnlocked) {
    OpenRecords({GrMarker(1, 1), GrLine({{0, 0}, {1, 1}}), GrMarker(2, 2)});
    struct Case {
        const char* name;
        bool list;
    };
    for (const Case c : {Case{"whole file", false}, Case{"Gr# list", true}}) {
        SCOPED_TRACE(c.name);
        ThrowingDevice device;
        CScanProgress progress;
        std::vector<std::uint32_t> list = grs;
        EXPECT_THROW((void)(c.list ? file.DrawElementList(&device, &progress, list.data(), 3)
                                   : file.DrawAllElements(&device, &progress)),  // it throws: no result
                     std::bad_alloc);
        EXPECT_EQ(device.LockDepth(), 0);
        EXPECT_EQ(device.Log(), (Calls{"lock", "marker 0 #1 (1,1)", "unlock"}));
    }
}

// Counts the elements drawn under each taking of the lock, and checks that the lock is held whenever
// something is drawn. Its lock is the robust mutex of the GDI device, which counts its waiters.
class RunCountingDevice : public CDrawDevice {
  public:
    bool Lock() override {
        if (!m_lock.Lock()) return false;
        if (m_depth++ == 0) runs.push_back(0);
        return true;
    }
    bool Unlock() override {
        --m_depth;
        return m_lock.Unlock();
    }
    void DrawMarker(const CPoint*) override {
        if (m_depth == 0) ++drawnUnlocked;
        ++runs.back();
        BeforeCounting(drawn.load());
        drawn.fetch_add(1);
    }
    bool IsLockWanted() const override { return m_lock.HasWaiters() && !m_lock.IsHeldByCaller(); }

    std::vector<int> runs;  // elements drawn under each run; read after the pass
    int drawnUnlocked = 0;
    std::atomic<int> drawn{0};

  protected:
    // Called under the lock before each element is counted, with the count so far.
    virtual void BeforeCounting(int) {}

    CZEB_Mutex m_lock;

  private:
    int m_depth = 0;  // of the thread holding m_lock
};

TEST_F(ReplayTest, BothPassesHoldTheLockForRunsOfAtMost256Elements) {
    std::vector<VN_GrRecord> markers;
    for (int i = 0; i < 1000; ++i)
        markers.push_back(GrMarker(i, i));
    OpenRecords(markers);
    for (const bool list : {false, true}) {
        SCOPED_TRACE(list ? "Gr# list" : "whole file");
        RunCountingDevice device;
        CScanProgress progress;
        std::vector<std::uint32_t> entries = grs;
        ASSERT_EQ(list ? file.DrawElementList(&device, &progress, entries.data(), 1000)
                       : file.DrawAllElements(&device, &progress),
                  vn_ret::Success);
        EXPECT_EQ(device.drawnUnlocked, 0);
        EXPECT_EQ(device.drawn.load(), 1000);
        ASSERT_GE(device.runs.size(), 4u);  // 1000 / 256, rounded up
        for (const int run : device.runs)
            EXPECT_LE(run, 256);
    }
}

// A device that a hit test on another thread locks while its render draws. Every kEvery elements the
// render, holding the lock, stops until the hit test is counted as the mutex's waiter, so each hit test
// really waits and its wait starts at a known element, however the threads are scheduled.
class HitTestedDevice : public RunCountingDevice {
  public:
    static constexpr int kEvery = 500;
    static constexpr int kHitTests = 20;

    // The hit tests, one after another on the calling thread; each returns the elements the render
    // drew from the moment the hit test was counted as waiting until it had the lock.
    std::vector<int> HitTests() {
        std::vector<int> waited;
        for (int k = 1; k <= kHitTests; ++k) {
            while (m_stopped.load() < k)
                std::this_thread::yield();
            if (!m_lock.Lock()) break;
            waited.push_back(drawn.load() - k * kEvery);
            m_lock.Unlock();
        }
        return waited;
    }

  protected:
    void BeforeCounting(int count) override {
        if (count == 0 || count % kEvery != 0 || count / kEvery > kHitTests) return;
        m_stopped.store(count / kEvery);
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!m_lock.HasWaiters() && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::yield();
    }

  private:
    std::atomic<int> m_stopped{0};  // the last stop of the render: its elements, in kEvery
};

// A hit test on another thread asks for the lock while a render draws: the render goes on until its run
// ends, which takes at most 256 more elements, and then lets it in.
TEST_F(ReplayTest, AConcurrentHitTestWaitsAtMostOneRun) {
    std::vector<VN_GrRecord> markers;
    for (int i = 0; i < 20000; ++i)
        markers.push_back(GrMarker(i % 100, i / 100));
    OpenRecords(markers);
    HitTestedDevice device;
    std::vector<int> waited;
    std::thread hitTests([&] { waited = device.HitTests(); });
    CScanProgress progress;
    EXPECT_EQ(file.DrawAllElements(&device, &progress), vn_ret::Success);
    hitTests.join();
    ASSERT_EQ(waited.size(), static_cast<std::size_t>(HitTestedDevice::kHitTests));
    for (const int elements : waited) {
        EXPECT_GE(elements,
                  1);  // the element the render stopped at is drawn in the run the hit test waits for
        EXPECT_LE(elements, 256);
    }
}

class RejectFcode : public CScanProgress {
  public:
    explicit RejectFcode(std::int16_t fcode) : m_fcode(fcode) {}
    bool FilterElement(const std::uint8_t* header) override { return LoadI16(header + 8) != m_fcode; }

  private:
    const std::int16_t m_fcode;
};

TEST_F(ReplayTest, TheFilterChoosesTheElements) {
    VN_GrRecord kept = GrMarker(1, 1);
    VN_GrRecord dropped = GrMarker(2, 2);
    dropped.SetFcode(500);
    OpenRecords({kept, dropped, kept});
    RecordingDevice device(DeviceOptions().TakePrimitives());
    RejectFcode filter(500);
    ASSERT_EQ(file.DrawAllElements(&device, &filter), vn_ret::Success);
    EXPECT_EQ(device.Calls().size(), 2u);
}

TEST_F(ReplayTest, ObsoleteAndDamagedBytesAreSteppedOver) {
    GrRecordFile builder;
    Calls expected;
    for (int i = 0; i < 5; ++i)  // the five records that open validates
        expected.push_back("marker " + std::to_string(builder.Add(GrMarker(i, i))) + " #1 (" +
                           std::to_string(i) + "," + std::to_string(i) + ")");
    builder.AddRaw({0x00, 0x12, 0x34, 0x56, 0x78});
    expected.push_back("marker " + std::to_string(builder.Add(GrMarker(9, 9))) + " #1 (9,9)");
    OpenBytes(builder.Bytes());
    EXPECT_EQ(DrawAll(), expected);
}

TEST_F(ReplayTest, RelocatedElementIsDrawnOnceInBothPasses) {
    OpenRecords({GrMarker(0, 0), GrText(5, 5, "Elm"), GrMarker(9, 9)}, kWrite);
    const std::uint32_t oldGr = grs[1];
    std::uint32_t offset = oldGr;
    VN_GrRecord text;
    ASSERT_EQ(file.ReadElement(offset, text, VN_GraphicsFile::kPartAll), vn_ret::Success);
    text.SetText("Elm Street");
    ASSERT_EQ(file.WriteElement(oldGr, text), vn_ret::Success);
    const std::uint32_t newGr = text.GetGrNumber();
    const std::string moved = "text " + std::to_string(newGr) + " font=0 'Elm Street' (5,5)";

    // The whole file: the old record is stepped over, the new version is drawn at the end.
    EXPECT_EQ(DrawAll(),
              (Calls{"marker 0 #1 (0,0)", "marker " + std::to_string(grs[2]) + " #1 (9,9)", moved}));

    // A list: the old Gr# leads to the new version once, and the entry then holds the new Gr#; two
    // entries that both hold the obsolete record are each followed.
    std::uint32_t list[] = {oldGr, oldGr, 3, grs[2]};
    RecordingDevice device(DeviceOptions().TakePrimitives());
    CScanProgress progress;
    ASSERT_EQ(file.DrawElementList(&device, &progress, list, 4), vn_ret::Success);
    EXPECT_EQ(device.Log(), (Calls{moved, moved, "marker " + std::to_string(grs[2]) + " #1 (9,9)"}));
    EXPECT_EQ(list[0], newGr);
    EXPECT_EQ(list[1], newGr);
    EXPECT_EQ(list[2], 3u);  // held nothing: skipped
}

TEST_F(ReplayTest, AFollowedEntryIsNotFollowedAgain) {
    // Two obsolete records that lead to each other: each entry is followed once, then skipped.
    GrfTestFile raw;
    const std::uint32_t a = raw.AppendMarker(1, 1);
    const std::uint32_t b = raw.AppendMarker(2, 2);
    raw.AppendMarker(3, 3);
    GrfElementHeader header = raw.HeaderAt(a);
    raw.RewriteHeader(a, AlteredHeader(header, b));
    header = raw.HeaderAt(b);
    raw.RewriteHeader(b, AlteredHeader(header, a));
    OpenBytes(raw.Bytes());
    std::uint32_t list[] = {a};
    RecordingDevice device(DeviceOptions().TakePrimitives());
    CScanProgress progress;
    EXPECT_EQ(file.DrawElementList(&device, &progress, list, 1), vn_ret::Success);
    EXPECT_TRUE(device.Calls().empty());
}

TEST_F(ReplayTest, ASetCancelEventStopsBeforeAnythingIsDrawn) {
    OpenRecords({GrMarker(1, 1), GrMarker(2, 2)});
    RecordingDevice device(DeviceOptions().TakePrimitives());
    CScanProgress progress;
    std::uint32_t list[] = {0};

    ASSERT_EQ(file.CancelDraw(), vn_ret::Success);
    EXPECT_EQ(file.DrawAllElements(&device, &progress), vn_ret::Stopped);
    EXPECT_EQ(file.DrawElementList(&device, &progress, list, 1), vn_ret::Stopped);
    EXPECT_TRUE(device.Calls().empty());
    // The file's event stays set until the next render cursor.
    EXPECT_EQ(file.DrawAllElements(&device, &progress), vn_ret::Stopped);
    EXPECT_EQ(file.CreateCursor(), 1u);
    EXPECT_EQ(file.DrawAllElements(&device, &progress), vn_ret::Success);
    EXPECT_EQ(device.Calls().size(), 2u);

    // A pass with an event of its own answers to that one only: one view's stop never stops another's.
    CZEB_Event mine;
    device.Clear();
    ASSERT_EQ(file.CancelDraw(), vn_ret::Success);
    EXPECT_EQ(file.DrawAllElements(&device, &progress, &mine), vn_ret::Success);
    mine.Set();
    file.CreateCursor();
    EXPECT_EQ(file.DrawAllElements(&device, &progress, &mine), vn_ret::Stopped);
    EXPECT_EQ(device.Calls().size(), 2u);
}

// A stop event of another class than CZEB_Event, set once it has been asked `setAfter` times.
class CountedStop final : public CZEB_EventBase {
  public:
    explicit CountedStop(int setAfter) : m_setAfter(setAfter) {}
    bool Set() override { return true; }
    bool IsSet() const override { return m_asked++ >= m_setAfter; }
    bool Reset() override { return true; }

  private:
    const int m_setAfter;
    mutable int m_asked = 0;
};

TEST_F(ReplayTest, AStopEventOfAnyClassIsAskedBeforeEveryElement) {
    OpenRecords({GrMarker(1, 1), GrMarker(2, 2), GrMarker(3, 3), GrMarker(4, 4)});
    for (const bool list : {false, true}) {
        for (const int drawn : {0, 1, 3}) {
            SCOPED_TRACE(std::string(list ? "Gr# list" : "whole file") + ", stopped after " +
                         std::to_string(drawn));
            RecordingDevice device(DeviceOptions().TakePrimitives());
            CScanProgress progress;
            CountedStop stop(drawn);
            std::vector<std::uint32_t> entries = grs;
            EXPECT_EQ(list ? file.DrawElementList(&device, &progress, entries.data(), 4, &stop)
                           : file.DrawAllElements(&device, &progress, &stop),
                      vn_ret::Stopped);
            EXPECT_EQ(device.Calls().size(), static_cast<std::size_t>(drawn));
        }
    }
}

TEST_F(ReplayTest, DamagedRecordEndsThePassWithTheDeviceUnlocked) {
    // A line whose arc list has no terminating 0 inside its body, then a record cut off by the end.
    GrfTestFile raw;
    raw.AppendMarker(1, 1);
    const std::uint32_t bad =
        raw.Append(GrfHeaderOfType(kTypeLine), {0, 0, 1, 0x0F, 1, 0, 0, 0, 2, 0, 0, 0, 7});
    raw.AppendMarker(3, 3);
    GrfTestFile cut;
    cut.AppendMarker(1, 1);
    const std::uint32_t last = cut.AppendLine({{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}});
    cut.Mutable().resize(cut.Size() - 4);
    const GrfElementHeader header = cut.HeaderAt(last);  // still live: its Gr# field is whole

    for (const GrfTestFile* damaged : {&raw, &cut}) {
        OpenBytes(damaged->Bytes());
        RecordingDevice device(DeviceOptions().TakePrimitives().RecordLocks());
        CScanProgress progress;
        EXPECT_EQ(file.DrawAllElements(&device, &progress), vn_ret::MapFailed);
        EXPECT_EQ(device.LockDepth(), 0);
        EXPECT_EQ(device.Log(), (Calls{"lock", "marker 0 #7 (1,1)", "unlock"}));
        std::uint32_t list[] = {damaged == &raw ? bad : last};
        device.Clear();
        EXPECT_EQ(file.DrawElementList(&device, &progress, list, 1), vn_ret::MapFailed);
        EXPECT_EQ(device.LockDepth(), 0);
        EXPECT_TRUE(device.Calls().empty());
    }
    EXPECT_EQ(header.grNumber, last);
}

TEST_F(ReplayTest, RefusalsBeforeAnyDrawing) {
    RecordingDevice device(DeviceOptions().TakePrimitives());
    CScanProgress progress;
    std::uint32_t list[] = {0};
    EXPECT_EQ(file.DrawAllElements(&device, &progress), vn_ret::NotOpen);
    EXPECT_EQ(file.DrawElementList(&device, &progress, list, 1), vn_ret::NotOpen);
    OpenRecords({GrMarker(1, 1)});
    EXPECT_EQ(file.DrawAllElements(nullptr, &progress), vn_ret::Refused);
    EXPECT_EQ(file.DrawAllElements(&device, nullptr), vn_ret::Refused);
    EXPECT_EQ(file.DrawElementList(&device, &progress, nullptr, 1), vn_ret::Refused);
    EXPECT_EQ(file.DrawElementList(&device, &progress, nullptr, 0), vn_ret::Success);
    EXPECT_FALSE(file.IsDrawBusy());
}

}  // namespace
