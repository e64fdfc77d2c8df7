// ArcShapeCache: the subdivisions of the arcs and circles a drawing device drew last, kept by the offsets
// that fix their shape, so that a shape drawn again costs no roots, angles, sines or cosines. Part of
// CDrawDevice's arc drawing.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "vn_device/CPoint.h"

// A drawing repeats the same few shapes of arc many times (a manhole's circle, a cable's bend). An arc's
// radius, angles, subdivision and chord steps depend only on the offsets of its first and last points
// from its centre and on the arc tolerance, never on where it lies; a circle's on the offset of its
// point from its centre. A shape is found only by those exact offsets and the tolerance's bits, so what
// the cache gives is what computing it again would give. A small table of sets of kWays slots: a shape
// goes to its set's free slot, else replaces the set's slots in turn, so that a few shapes drawn in
// turn that meet in one set do not keep replacing each other. Holds no more than kSlots shapes of
// kMaxChords chords.
class ArcShapeCache {
  public:
    static constexpr size_t kWays = 4;
    static constexpr size_t kSets = 8;
    static constexpr size_t kSlots = kWays * kSets;
    static constexpr uint32_t kMaxChords = 512;  // larger shapes are not kept
    // Offsets beyond this are not kept: a kept shape's points stay within 2^29 of its first point.
    static constexpr int32_t kMaxOffset = 1 << 26;
    // The first points from which the kept rounded points hold (see Shape::points).
    static constexpr int32_t kMaxFirst = 1 << 30;

    // An arc: its first and last points less its centre. A circle: its point less its centre, twice (an
    // arc whose ends meet draws nothing, so no arc has that key). With the tolerance's bits, packed in
    // registers as they are compared and hashed.
    class Key {
      public:
        Key() = default;
        Key(CPoint first, CPoint last, double tolerance)
            : m_bits{Pack(first), Pack(last), std::bit_cast<uint64_t>(tolerance)} {}
        // The three words compared at once, without a call to memcmp.
        bool operator==(const Key& o) const {
            return ((m_bits[0] ^ o.m_bits[0]) | (m_bits[1] ^ o.m_bits[1]) | (m_bits[2] ^ o.m_bits[2])) == 0;
        }

      private:
        friend class ArcShapeCache;
        static uint64_t Pack(CPoint p) {
            return static_cast<uint64_t>(static_cast<uint32_t>(p.x)) << 32 | static_cast<uint32_t>(p.y);
        }
        std::array<uint64_t, 3> m_bits{};
    };

    struct Shape {
        double radius = 0.0;
        std::vector<CDoublePoint>
            steps;  // each chord's step: the cosine and sine of its heading, times its length
        // The rounded points the steps reach, relative to the first point, which they are wherever the first
        // point lies within kMaxFirst of the origin; empty where a sum comes too near a half for that.
        std::vector<CPoint> points;

        // Fills `points` from `steps`.
        void RoundSteps();
    };

    // True when the offsets of a shape from its centre are small enough to keep.
    static bool Keeps(int64_t dx0, int64_t dy0, int64_t dx1, int64_t dy1);

    // The shape kept for the key, or null.
    const Shape* Find(const Key& key) const {
        const Set& set = m_sets[SetOf(key)];
        for (const Slot& slot : set.ways) {
            if (slot.used && slot.key == key) return &slot.shape;
        }
        return nullptr;
    }
    // The key's slot, now holding the key and an empty shape: the caller fills it.
    Shape& Replace(const Key& key);

  private:
    struct Slot {
        Key key;
        bool used = false;
        Shape shape;  // keeps its capacity when replaced
    };
    struct Set {
        std::array<Slot, kWays> ways;
        size_t next = 0;  // the slot the next shape replaces once all are used
    };
    // The top bits of the parts mixed in turn: they depend on every input bit.
    static size_t SetOf(const Key& key) {
        uint64_t h = 0;
        for (const uint64_t b : key.m_bits)
            h = (h ^ b) * 0x9E3779B97F4A7C15ull;
        return static_cast<size_t>(h >> 61) % kSets;
    }

    std::array<Set, kSets> m_sets;
};
