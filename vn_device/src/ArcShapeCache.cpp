// The arc shape cache: a slot replaced, and the rounded points a kept shape's steps reach from any first
// point.
#include "vn_device/ArcShapeCache.h"

#include <cmath>

#include "vn_device/NumericRules.h"

namespace {

// How near a half a sum of steps may come before its rounding could depend on where the first point lies.
// Drawing adds the steps to the first point in the same order; with every partial sum below 2^31 in
// magnitude each addition is off by at most 2^-22, each of these by less, so after at most kMaxChords
// (2^9) steps the two sums differ by under 2^-12.
constexpr double kHalfMargin = 1.0 / 1024.0;
static_assert(ArcShapeCache::kMaxChords <= 512);
// Partial sums beyond this are not kept, so that first point plus sum stays below 2^31.
constexpr double kMaxSum = double{1 << 29};

// True when v lies more than the margin from every half, so that the nearest integer to v plus any
// integer is the nearest integer to v, plus that integer.
bool FarFromHalves(double v) {
    return std::fabs(v) <= kMaxSum && std::fabs(v - std::floor(v) - 0.5) > kHalfMargin;
}

}  // namespace

void ArcShapeCache::Shape::RoundSteps() {
    points.resize(steps.size());
    double x = 0.0, y = 0.0;
    for (size_t i = 0; i < steps.size(); ++i) {
        x += steps[i].x;
        y += steps[i].y;
        if (!FarFromHalves(x) || !FarFromHalves(y)) {
            points.clear();
            return;
        }
        points[i] = CPoint(RoundToInt(x), RoundToInt(y));
    }
}

bool ArcShapeCache::Keeps(int64_t dx0, int64_t dy0, int64_t dx1, int64_t dy1) {
    const auto small = [](int64_t d) { return d >= -kMaxOffset && d <= kMaxOffset; };
    return small(dx0) && small(dy0) && small(dx1) && small(dy1);
}

ArcShapeCache::Shape& ArcShapeCache::Replace(const Key& key) {
    Set& set = m_sets[SetOf(key)];
    Slot* free = nullptr;
    for (Slot& slot : set.ways) {
        if (!slot.used) {
            free = &slot;
            break;
        }
    }
    if (!free) {
        free = &set.ways[set.next];
        set.next = (set.next + 1) % kWays;
    }
    Slot& slot = *free;
    slot.key = key;
    slot.used = true;
    slot.shape.steps.clear();
    slot.shape.points.clear();
    return slot.shape;
}
