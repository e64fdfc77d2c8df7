// The shared test devices keep their contracts: what they record or count under each option, the log's
// text form, and the lock's counting, refusal and real mutex, since the tests of every layer above read
// their results through them.
#include "vn_device_testing/TestDevices.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "vn_device_testing/DeviceFixtures.h"

namespace {

using tolvan_testing::CountingDevice;
using tolvan_testing::DeviceOptions;
using tolvan_testing::RecordingDevice;
using Kind = RecordingDevice::Kind;

// A marker 1 whose definition is one polyline.
void DefineMarker(CDrawDevice& device) {
    // The definition is stored before its number is selected. The half size of 5 matches the line,
    // which runs from -5 to 5.
    device.AddMarker(tolvan_testing::MakeDefinition(1, 5, {{{-5, 0}, {5, 0}}}));
    device.SetMarkerNumber(1);
}

TEST(RecordingDevice, TakenPrimitivesStopAtTheDeviceInTheLogsTextForm) {
    // With primitives taken, each call is logged and goes no further: a marker produces no
    // polyline from its definition, and symbol 9 can be logged although it was never defined here.
    RecordingDevice device(DeviceOptions().TakePrimitives().RecordLocks());
    tolvan_testing::ShowWorld(device, CBox(0, 0, 400, 400));
    DefineMarker(device);
    device.SetElementNumber(7);
    device.SetColor(3);
    const CPoint line[] = {{1, 2}, {3, 4}};
    const CPoint arc[] = {{0, 10}, {0, 0}, {10, 0}};
    const double exact[] = {0.5, -0.25};
    ASSERT_TRUE(device.Lock());
    device.Polyline(2, line);
    // The exact values are optional. They appear in the log only when passed, so the reverse arc
    // below has none.
    device.Arc(arc, exact);
    device.ArcReverse(arc);
    // A circle uses two points, so the third entry of the shared array is left out of the log.
    device.Circle(arc);
    device.Marker(&line[0]);
    device.SetSymbolNumber(9);
    device.Symbol(CPoint(5, 6));
    device.SetFont(2);
    device.String("ab", CPoint(7, 8));
    ASSERT_TRUE(device.Unlock());
    EXPECT_EQ(device.Log(), (std::vector<std::string>{
                                "lock", "line 7 (1,2)(3,4)", "arc 7 (0,10)(0,0)(10,0) exact=(0.5,-0.25)",
                                "arcrev 7 (0,10)(0,0)(10,0)", "circle 7 (0,10)(0,0)", "marker 7 #1 (1,2)",
                                "symbol 7 #9 (5,6)", "text 7 font=2 'ab' (7,8)", "unlock"}));
    // Only the direct polyline is listed, which confirms that the marker was not expanded.
    ASSERT_EQ(device.Polylines().size(), 1u);
    EXPECT_EQ(device.Polylines()[0].color, 3);
    EXPECT_EQ(device.Calls(Kind::String).at(0).text, "ab");
    // One entry for each of the seven primitives; the lock and unlock lines carry no element
    // number.
    EXPECT_EQ(device.Elements(), (std::vector<std::uint32_t>{7, 7, 7, 7, 7, 7, 7}));
}

TEST(RecordingDevice, ReplayedPrimitivesReachThePlainDeviceToo) {
    RecordingDevice device;
    tolvan_testing::ShowWorld(device, CBox(-100, -100, 100, 100));
    DefineMarker(device);
    const CPoint at(10, 10);
    device.Marker(&at);
    // Without TakePrimitives the marker is recorded first and then drawn by the base class, whose
    // polyline comes back through the same device as a second call.
    ASSERT_EQ(device.Calls().size(), 2u);
    EXPECT_EQ(device.Calls()[0].kind, Kind::Marker);
    EXPECT_EQ(device.Calls()[1].kind, Kind::Polyline);  // the marker's definition, replayed
    EXPECT_EQ(device.Polylines().size(), 1u);
    EXPECT_EQ(device.AllPoints().size(), 2u);
    EXPECT_EQ(device.Elements(Kind::Polyline).size(), 1u);
    device.Clear();
    EXPECT_TRUE(device.Calls().empty());
    EXPECT_TRUE(device.Polylines().empty());
}

TEST(TestDevice, CountsLocksDepthAndRefusals) {
    RecordingDevice device(DeviceOptions().RecordLocks());
    EXPECT_FALSE(device.HeldByCaller());
    ASSERT_TRUE(device.Lock());
    // Locks nest, so the second call raises the depth to 2 and two unlocks are needed to release
    // the device.
    ASSERT_TRUE(device.Lock());
    EXPECT_TRUE(device.HeldByCaller());
    device.Unlock();
    device.Unlock();
    device.failLocks = true;
    EXPECT_FALSE(device.Lock());
    // A refused lock still counts as a call, but it does not raise the depth, is not logged and
    // needs no matching unlock.
    EXPECT_EQ(device.LockCalls(), 3);
    EXPECT_EQ(device.UnlockCalls(), 2);
    EXPECT_EQ(device.LockDepth(), 0);
    EXPECT_EQ(device.MaxLockDepth(), 2);
    EXPECT_EQ(device.Log(), (std::vector<std::string>{"lock", "lock", "unlock", "unlock"}));
}

TEST(TestDevice, AMutexLockIsHeldByOneThreadAtATime) {
    RecordingDevice device(DeviceOptions().MutexLock());
    ASSERT_TRUE(device.Lock());
    EXPECT_TRUE(device.HeldByCaller());
    // Both flags start at the value that would fail the test, so a thread that never set them
    // could not pass unnoticed.
    bool otherHeld = true;
    bool otherLocked = false;
    std::thread other([&] {
        // False whichever thread runs first: the lock is either held by the main thread or already
        // free.
        otherHeld = device.HeldByCaller();
        otherLocked = device.Lock();  // waits for the unlock below
        const CPoint line[] = {{0, 0}, {1, 1}};
        device.DrawPolyline(2, line);
        device.Unlock();
    });
    // This must come before the join; otherwise the other thread would wait for the lock while
    // this one waits for the thread.
    device.Unlock();
    other.join();
    // The flags are plain bools and are read only after the join, so they need no synchronisation
    // of their own.
    EXPECT_FALSE(otherHeld);
    EXPECT_TRUE(otherLocked);
    EXPECT_EQ(device.Snapshot().size(), 1u);
    // The kind filters what is returned, not what is removed: no marker is found, yet the recorded
    // polyline is gone afterwards.
    EXPECT_EQ(device.TakeCalls(Kind::Marker).size(), 0u);
    EXPECT_TRUE(device.Snapshot().empty());
    EXPECT_EQ(device.LockCalls(), 2);
}

TEST(CountingDevice, CountsVerticesAsTakenOrAsReplayedPolylines) {
    const CPoint line[] = {{1, 2}, {3, 4}, {5, 6}};
    const CPoint circle[] = {{0, 0}, {0, 100}};

    CountingDevice taken(DeviceOptions().TakePrimitives().Checksum());
    tolvan_testing::ShowWorld(taken, CBox(-200, -200, 200, 200));
    taken.Polyline(3, line);
    taken.Circle(circle);
    taken.String("AB", CPoint(1, 1));
    // Three points of the line, the two defining points of the circle and one position for the
    // text.
    EXPECT_EQ(taken.vertices, 3u + 2u + 1u);
    // The line adds 1 + 2 + 3 + 4 + 5 + 6 = 21, the circle 100, the text position 2, and each
    // character its code.
    EXPECT_EQ(taken.checksum, 21u + 100u + 2u + 'A' + 'B');

    CountingDevice replayed;
    tolvan_testing::ShowWorld(replayed, CBox(-200, -200, 200, 200));
    replayed.Circle(circle);
    EXPECT_GT(replayed.vertices, 4u);  // the subdivided circle
    // The checksum stays zero unless the option asks for it.
    EXPECT_EQ(replayed.checksum, 0u);
}

}  // namespace
