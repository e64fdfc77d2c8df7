// The arc shape cache's table: exact keys by their bits, a slot by a hash of them.
#include "vn_device/ArcShapeCache.h"

#include <bit>

ArcShapeCache::Bits ArcShapeCache::BitsOf(const Key& key) {
    return {std::bit_cast<uint64_t>(key.radius), std::bit_cast<uint64_t>(key.sweep),
            std::bit_cast<uint64_t>(key.tolerance), std::bit_cast<uint64_t>(key.base)};
}

size_t ArcShapeCache::SlotOf(const Bits& bits) {
    uint64_t h = 0;
    for (const uint64_t b : bits)
        h = (h ^ b) * 0x9E3779B97F4A7C15ull;
    return static_cast<size_t>(h >> 59) % kSlots;  // the top bits mix every input bit
}

const std::vector<CDoublePoint>* ArcShapeCache::Find(const Key& key) const {
    const Bits bits = BitsOf(key);
    const Slot& slot = m_slots[SlotOf(bits)];
    return slot.used && slot.key == bits ? &slot.steps : nullptr;
}

std::vector<CDoublePoint>& ArcShapeCache::Replace(const Key& key) {
    const Bits bits = BitsOf(key);
    Slot& slot = m_slots[SlotOf(bits)];
    slot.key = bits;
    slot.used = true;
    slot.steps.clear();
    return slot.steps;
}
