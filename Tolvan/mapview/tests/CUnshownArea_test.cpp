// The unshown part of a map view's window without a window: what renders asked for stays unshown until
// a paint covers it, moves with the image, and keeps what a pending render may still draw.
#include <gtest/gtest.h>

#include <QRect>
#include <QRegion>

#include <limits>
#include <vector>

#include "mapview/CUnshownArea.h"

namespace {

// Given as x, y, width and height, so the client covers x from 0 to 199 and y from 0 to 99.
const QRect kClient(0, 0, 200, 100);

// One call on the area under test. Only the fields of its kind matter; the functions below leave
// the others at their defaults.
struct Step {
    enum class Kind { Request, Move, Paint, End } kind;
    QRect rect;              // Request: the render's rectangle; Paint: what was painted
    int32_t dx = 0, dy = 0;  // Move
    bool pending = false;    // Paint: a render was pending before the paint
    QRect client = kClient;  // Paint: the window's rectangle then
};

Step Request(QRect rect) {
    return {Step::Kind::Request, rect};
}
Step Move(int32_t dx, int32_t dy) {
    return {Step::Kind::Move, {}, dx, dy};
}
// A client other than the default stands for a window that was resized before this paint.
Step Paint(QRect rect, bool pending, QRect client = kClient) {
    return {Step::Kind::Paint, rect, 0, 0, pending, client};
}
Step End() {
    return {Step::Kind::End, {}};
}

// The two regions are those expected after the last step, not after each one.
struct Case {
    const char* name;
    std::vector<Step> steps;
    QRegion unshown;
    QRegion pending;
};

// The case with two strips shows the rules together. The strip at x 0 to 30 is no longer pending
// after End, and Move(-25, 0) leaves x 0 to 5 of it. The request at x 170 to 200 adds a second,
// pending strip. The paint then clears the first and keeps the second. Joining both into one
// bounding rectangle would leave the whole width unshown.
TEST(UnshownArea, FollowsRequestsMovesAndPaints) {
    const std::vector<Case> cases = {
        {"a request is unshown and pending",
         {Request({10, 0, 20, 100})},
         QRect(10, 0, 20, 100),
         QRect(10, 0, 20, 100)},
        {"only its part inside the client counts",
         {Request({180, -10, 40, 300})},
         QRect(180, 0, 20, 100),
         QRect(180, 0, 20, 100)},
        {"a paint while the render is pending keeps what it may still draw",
         {Request({10, 0, 20, 100}), Paint(kClient, true)},
         QRect(10, 0, 20, 100),
         QRect(10, 0, 20, 100)},
        {"a paint after the render ended shows it all",
         {Request({10, 0, 20, 100}), Paint(kClient, false)},
         QRegion(),
         QRegion()},
        {"a paint of a part leaves the rest",
         {Request({10, 0, 20, 100}), Paint({10, 0, 20, 40}, false)},
         QRect(10, 40, 20, 60),
         QRegion()},
        {"the end of the renders leaves what was drawn unshown",
         {Request({10, 0, 20, 100}), End()},
         QRect(10, 0, 20, 100),
         QRegion()},
        {"both parts move with the image and leave the client",
         {Request({10, 0, 20, 100}), Move(-15, 0)},
         QRect(0, 0, 15, 100),
         QRect(0, 0, 15, 100)},
        {"a strip at one edge and then at the other stay two strips",
         {Request({0, 0, 30, 100}), End(), Move(-25, 0), Request({170, 0, 30, 100}), Paint(kClient, true)},
         QRegion(QRect(170, 0, 30, 100)),
         QRect(170, 0, 30, 100)},
        {"what a smaller window no longer holds is not waited for",
         {Request({150, 0, 50, 100}), Paint({0, 0, 100, 100}, false, {0, 0, 100, 100})},
         QRegion(),
         QRegion()},
        {"nor what a render pending there may draw",
         {Request({50, 0, 100, 100}), Paint({0, 0, 100, 100}, true, {0, 0, 100, 100})},
         QRect(50, 0, 50, 100),
         QRect(50, 0, 50, 100)},
        {"a shift beyond the client leaves nothing",
         {Request({10, 0, 20, 100}), Move(200, 0)},
         QRegion(),
         QRegion()},
        {"the largest shifts do not overflow",
         {Request(kClient), Move(std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min())},
         QRegion(),
         QRegion()},
    };
    for (const Case& c : cases) {
        // Each case needs a new area, because both regions build up from step to step.
        CUnshownArea area;
        for (const Step& step : c.steps) {
            switch (step.kind) {
                case Step::Kind::Request:
                    area.Requested(step.rect, kClient);
                    break;
                case Step::Kind::Move:
                    // A move shifts both regions and cuts them to the client: x 10 to 30 moved by
                    // -15 becomes 0 to 15. In the last case, adding the largest shift to an edge
                    // would overflow an int, so the area has to cope with such shifts without that
                    // sum.
                    area.Move(step.dx, step.dy, kClient);
                    break;
                case Step::Kind::Paint:
                    // The step's own client is used here. A request at x 150 to 200 vanishes once
                    // the window is 100 wide, even though no paint covered it. One at x 50 to 150
                    // that is still pending is cut to 50 to 100 and stays.
                    area.Painted(step.rect, step.pending, step.client);
                    break;
                case Step::Kind::End:
                    area.RendersEnded();
                    break;
            }
        }
        // Both regions are checked, since they can differ: after End the request is still unshown,
        // but nothing is pending.
        EXPECT_EQ(area.Region(), c.unshown) << c.name;
        EXPECT_EQ(area.Pending(), c.pending) << c.name;
    }
}

}  // namespace
