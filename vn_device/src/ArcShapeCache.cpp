// The arc shape cache's table: exact keys by their bits, a slot by a hash of them, and the rounded points
// a kept shape's steps reach from any first point.
#include "vn_device/ArcShapeCache.h"

#include <bit>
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

ArcShapeCache::Bits ArcShapeCache::BitsOf(const Key& key) {
    const auto pair = [](const CPoint& p) {
        return static_cast<uint64_t>(static_cast<uint32_t>(p.x)) << 32 | static_cast<uint32_t>(p.y);
    };
    return {pair(key.first), pair(key.last), std::bit_cast<uint64_t>(key.tolerance)};
}

size_t ArcShapeCache::SlotOf(const Bits& bits) {
    uint64_t h = 0;
    for (const uint64_t b : bits)
        h = (h ^ b) * 0x9E3779B97F4A7C15ull;
    return static_cast<size_t>(h >> 59) % kSlots;  // the top bits mix every input bit
}

const ArcShapeCache::Shape* ArcShapeCache::Find(const Key& key) const {
    const Bits bits = BitsOf(key);
    const Slot& slot = m_slots[SlotOf(bits)];
    return slot.used && slot.key == bits ? &slot.shape : nullptr;
}

ArcShapeCache::Shape& ArcShapeCache::Replace(const Key& key) {
    const Bits bits = BitsOf(key);
    Slot& slot = m_slots[SlotOf(bits)];
    slot.key = bits;
    slot.used = true;
    slot.shape.steps.clear();
    slot.shape.points.clear();
    return slot.shape;
}
