// ArcShapeCache: the chord steps of the arcs and circles a drawing device subdivided last, kept by their
// shape so that a shape drawn again costs no sines and cosines. Part of CDrawDevice's arc drawing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "vn_device/CPoint.h"

// A drawing repeats the same few shapes of arc many times (a manhole's circle, a cable's bend): a
// shape's subdivision and the steps of its chords depend only on its radius, sweep, first heading and
// the tolerance, never on where it lies. A shape is found only by the exact bits of all four, so what
// the cache gives is what computing them again would give. A small direct-mapped table: a shape that
// meets another in its slot replaces it. Holds no more than kSlots shapes of kMaxChords chords.
class ArcShapeCache {
  public:
    static constexpr size_t kSlots = 32;
    static constexpr uint32_t kMaxChords = 512;  // larger shapes are not kept

    struct Key {
        double radius;
        double sweep;
        double tolerance;
        double base;  // the first chord's heading before the subdivision's own correction
    };

    // The steps kept for the key, or null.
    const std::vector<CDoublePoint>* Find(const Key& key) const;
    // The key's slot, now holding the key and no steps: the caller stores them.
    std::vector<CDoublePoint>& Replace(const Key& key);

  private:
    using Bits = std::array<uint64_t, 4>;
    struct Slot {
        Bits key{};
        bool used = false;
        std::vector<CDoublePoint> steps;  // keeps its capacity when replaced
    };
    static Bits BitsOf(const Key& key);
    static size_t SlotOf(const Bits& bits);

    std::array<Slot, kSlots> m_slots;
};
