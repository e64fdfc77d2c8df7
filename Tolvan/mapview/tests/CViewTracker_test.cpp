// The tool's events, through a recording double of the sending: the callbacks' events and their fields,
// prompts, collinear arcs, the committed circle, measure labels under a French locale, the full text
// buffer, a receiver that calls back into the tool, a tool without a target, and a target view whose
// window is destroyed.
#include "mapview/CViewTracker.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <clocale>
#include <memory>
#include <string>
#include <vector>

#include "ui/CView.h"
#include "ui_testing/QtTestEnvironment.h"

namespace {

// What a receiver keeps of an event (the event itself lives for the send only).
struct Received {
    TrackerEventType type;
    TrackerMode mode;
    bool erase, resetErase;
    int32_t arcDirection;
    uint32_t promptId;
    std::vector<CPoint> points;
    double angle, length;
    std::string text;
    std::vector<uint8_t> clockwise, counterClockwise;
};

// The list ends at its first 0, so 0 can never be an entry. A null list reads as an empty one.
std::vector<uint8_t> List(const uint8_t* list) {
    std::vector<uint8_t> out;
    for (; list != nullptr && *list != 0; ++list)
        out.push_back(*list);
    return out;
}

class TargetView : public QWidget, public ui::CView {
  public:
    // QWidget comes first among the bases, so it is already constructed when its pointer is passed
    // to CView.
    TargetView() : CView(this) {}
};

// The callbacks within reach of the tests.
class ExposedTracker : public CViewTracker {
  public:
    using CViewTracker::CommitCircle;
    using CViewTracker::CViewTracker;
    using CViewTracker::DrawArc;
    using CViewTracker::DrawLabel;
    using CViewTracker::EraseArc;
    using CViewTracker::EraseLabel;
    using CViewTracker::ShowPrompt;
};

// The order of the members matters: the tool's sender uses target, events and onEvent, so the tool
// is declared last, built last and destroyed first.
class ViewTrackerTest : public ::testing::Test {
  protected:
    void SetUp() override { Target(target.get()); }
    void Target(ui::CView* view) {
        CTrackerSettings settings;
        settings.mask = CTrackerSettings::kTargetView;
        settings.targetView = view;
        tool.SetSettings(settings);
    }
    // The mask is written after the edit, so the tool takes just the fields named by the caller,
    // whatever else the edit touched.
    void Set(uint32_t mask, const std::function<void(CTrackerSettings&)>& edit) {
        CTrackerSettings settings;
        edit(settings);
        settings.mask = mask;
        tool.SetSettings(settings);
    }

    // Held by pointer so that a test can destroy the view while the tool still lives.
    std::unique_ptr<TargetView> target = std::make_unique<TargetView>();
    std::vector<Received> events;
    std::function<void(CTrackerEvent&)> onEvent;  // what a receiver does besides keeping the event
    // Stands in for the sending of an event. It runs during the tool's own call, so a test can
    // look at events as soon as that call returns. An event sent to anything but the current
    // target fails the comparison.
    ExposedTracker tool{[this](ui::CView& to, CTrackerEvent& e) {
        EXPECT_EQ(&to, static_cast<ui::CView*>(target.get()));
        events.push_back({e.type, e.mode, e.erase, e.resetErase, e.arcDirection, e.promptId, e.points,
                          e.angle, e.length, e.text != nullptr ? e.text : "", List(e.clockwiseArcs),
                          List(e.counterClockwiseArcs)});
        // Runs after the event is stored, so events caused by the receiver itself are listed
        // behind the one that caused them.
        if (onEvent) onEvent(e);
    }};
};

TEST_F(ViewTrackerTest, PromptsByIndex) {
    tool.ShowPrompt(0);
    // Index 16 has no string, so nothing is sent; the three calls therefore leave two events.
    tool.ShowPrompt(16);
    tool.ShowPrompt(7);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, TrackerEventType::ShowPrompt);
    EXPECT_EQ(events[0].promptId, 57345u);
    EXPECT_EQ(events[1].promptId, 33610u);
}

TEST_F(ViewTrackerTest, ACollinearArcIsAPolylineOfItsThreePoints) {
    // The three points lie on the line y = x. No circle passes through them, so there is no centre
    // to send and the arc has to go out as a polyline.
    const TrackPoint line[3] = {{0, 0, 3}, {50, 50, 0}, {100, 100, 0}};
    tool.DrawArc(line);
    tool.EraseArc(line);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, TrackerEventType::ShowPolyline);
    EXPECT_EQ(events[0].points, (std::vector<CPoint>{{0, 0}, {50, 50}, {100, 100}}));
    EXPECT_EQ(events[1].type, TrackerEventType::ErasePolyline);
    EXPECT_TRUE(events[1].erase);
    EXPECT_TRUE(events[1].resetErase);

    const TrackPoint arc[3] = {{100, 0, 3}, {0, 100, 0}, {-100, 0, 0}};  // counter-clockwise, centre (0, 0)
    tool.DrawArc(arc);
    tool.EraseArc(arc);
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[2].type, TrackerEventType::ShowArc);
    // The middle point (0,100) is replaced by the centre (0,0). Start, centre and end alone would
    // fit both half circles, so the direction must be sent along with them.
    EXPECT_EQ(events[2].points, (std::vector<CPoint>{{100, 0}, {0, 0}, {-100, 0}}));
    EXPECT_EQ(events[2].arcDirection, 1);
    EXPECT_EQ(events[3].type, TrackerEventType::EraseArc);
    EXPECT_TRUE(events[3].resetErase);
}

TEST_F(ViewTrackerTest, ACommittedCircleIsOneFullArcAroundItsCentre) {
    // The first point is the centre and the second lies on the rim. The third is a leftover that
    // must not reach the event.
    const TrackPoint scratch[3] = {{0, 0, 0}, {100, 0, 0}, {7, 7, 0}};
    tool.CommitCircle(scratch);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, TrackerEventType::CommitLine);
    // The points are start, centre and end. Start and end coincide, which makes the arc a full
    // turn.
    EXPECT_EQ(events[0].points, (std::vector<CPoint>{{100, 0}, {0, 0}, {100, 0}}));
    EXPECT_EQ(events[0].clockwise, std::vector<uint8_t>{2});
    EXPECT_TRUE(events[0].counterClockwise.empty());
}

TEST_F(ViewTrackerTest, MeasureLabelsInFeetAndMetresUnderAFrenchLocale) {
    if (std::setlocale(LC_ALL, "fr_FR.UTF-8") == nullptr) GTEST_SKIP() << "no French locale installed";
    // The record holds the position, then the angle, then the length that becomes the label's
    // number.
    const MeasureRecord record{10, 20, 0.5, 12.5};
    tool.DrawLabel(record, 0);
    Set(CTrackerSettings::kMetric, [](CTrackerSettings& s) { s.metric = 1; });
    tool.DrawLabel(record, 0);
    tool.EraseLabel(record);
    // The last argument decides the event: 0 shows the label, 1 commits it.
    tool.DrawLabel(record, 1);
    // Restored before the assertions, because a failed ASSERT leaves the test at once and later
    // tests would run under the French locale.
    std::setlocale(LC_ALL, "C");
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].text, "12.50'");
    EXPECT_EQ(events[0].type, TrackerEventType::ShowText);
    EXPECT_DOUBLE_EQ(events[0].angle, 0.5);
    EXPECT_EQ(events[0].points, std::vector<CPoint>{CPoint(10, 20)});
    EXPECT_EQ(events[1].text, "12.50m");
    EXPECT_EQ(events[2].type, TrackerEventType::EraseText);
    EXPECT_TRUE(events[2].erase);
    EXPECT_EQ(events[3].type, TrackerEventType::CommitText);
    EXPECT_EQ(events[3].text, "12.50m");
}

TEST_F(ViewTrackerTest, EventsCarryTheModeAndTheMeasuredTotals) {
    // With a scale of 1 the measured length equals the distance in coordinates.
    Set(CTrackerSettings::kScale, [](CTrackerSettings& s) { s.scale = 1.0; });
    tool.SetMode(TrackerMode::MeasureDistance);
    tool.Command(TrackerCommand::Start);
    // Drops what the mode switch and the start sent, so that only events caused by the mouse are
    // checked.
    events.clear();
    tool.OnMouse(CTracker::kMouseMove, 0, 0);
    tool.OnMouse(CTracker::kMousePress, 0, 0);
    tool.OnMouse(CTracker::kMouseMove, 3, 4);  // the first move only places the moving point
    tool.OnMouse(CTracker::kMouseMove, 300, 400);
    ASSERT_FALSE(events.empty());
    for (const Received& event : events)
        EXPECT_EQ(event.mode, TrackerMode::MeasureDistance);
    // Searches from the end, since the total belongs to the latest band. From (0,0) to (300,400)
    // that is 500.
    const auto shown = std::find_if(events.rbegin(), events.rend(), [](const Received& e) {
        return e.type == TrackerEventType::ShowPolyline;
    });
    ASSERT_NE(shown, events.rend());
    EXPECT_DOUBLE_EQ(shown->length, 500.0);
}

TEST_F(ViewTrackerTest, TheFullTextBufferAndAReceiverThatMeasuresIntoTheTool) {
    // The receiver of a measure writes the text's width back into the tool before the callback returns.
    onEvent = [this](CTrackerEvent& event) {
        if (event.type != TrackerEventType::MeasureText) return;
        CTrackerSettings settings;
        settings.mask = CTrackerSettings::kTextWidth;
        // Ten units per character make the expected caret position easy to work out.
        settings.textWidth = static_cast<int32_t>(std::string(event.text).size() * 10);
        tool.SetSettings(settings);
    };
    Set(CTrackerSettings::kTextSize0, [](CTrackerSettings& s) { s.textSize[0] = 100.0; });
    tool.SetMode(TrackerMode::Text);
    tool.Command(TrackerCommand::Start);
    tool.OnMouse(CTracker::kMouseMove, 0, 0);
    tool.OnMouse(CTracker::kMousePress, 0, 0);
    // Of the 200 characters typed 149 are kept; the rest are dropped without harm to the text or
    // the caret.
    for (int i = 0; i < 200; ++i)
        tool.OnChar(2, 'a' + i % 26);
    const auto last = std::find_if(events.rbegin(), events.rend(),
                                   [](const Received& e) { return e.type == TrackerEventType::ShowText; });
    ASSERT_NE(last, events.rend());
    EXPECT_EQ(last->text.size(), 149u);
    const auto caret = std::find_if(events.rbegin(), events.rend(),
                                    [](const Received& e) { return e.type == TrackerEventType::ShowCaret; });
    ASSERT_NE(caret, events.rend());
    // 149 characters of 10 units each put the caret at x = 1490.
    EXPECT_EQ(caret->points.front(), CPoint(1490, 0));  // after the measured width
}

TEST_F(ViewTrackerTest, WithoutATargetNothingIsSentButTheStateChanges) {
    // Without a view the callbacks have nowhere to go, but the press must still be recorded, so
    // HasInput and the state change as usual.
    Target(nullptr);
    tool.SetMode(TrackerMode::Polyline);
    tool.Command(TrackerCommand::Start);
    tool.OnMouse(CTracker::kMousePress, 0, 0);
    tool.OnMouse(CTracker::kMouseMove, 10, 10);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(tool.HasInput());
    EXPECT_EQ(tool.GetState(), TrackerState::Active);
}

TEST_F(ViewTrackerTest, ADestroyedTargetViewIsNeverATarget) {
    tool.ShowPrompt(1);
    EXPECT_EQ(events.size(), 1u);
    // This destroys the widget while the tool still has it as its target. The tool must notice by
    // itself, or its next prompt would go to a dead object.
    target.reset();  // the view's window goes without telling the tool
    CTrackerSettings settings;
    tool.GetSettings(&settings);
    EXPECT_EQ(settings.targetView, nullptr);
    // Neither this prompt nor the one from the mode switch may be sent, so the count stays at 1.
    tool.ShowPrompt(1);
    tool.SetMode(TrackerMode::Polyline);
    EXPECT_EQ(events.size(), 1u);
}

}  // namespace
