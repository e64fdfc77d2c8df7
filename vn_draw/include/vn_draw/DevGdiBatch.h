// The waiting polylines of one colour of the GDI device: their device points and point counts, written
// in place at the end of the batch by the polyline front end, which runs for every element.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

#include "vn_device/CDrawDevice.h"
#include "vn_device/CPoint.h"

// A growable array of a trivially copyable type whose appends write straight into its storage: room is
// made first (Room), the values written there, and the count kept is committed after (Commit). Grows by
// doubling and keeps its storage when emptied, so a render's batches allocate only until they have
// reached their largest size.
template <class T>
class CGdiBuffer {
    static_assert(std::is_trivially_copyable_v<T>);

  public:
    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    T* data() { return m_data.get(); }
    const T* data() const { return m_data.get(); }
    T& back() { return m_data[m_size - 1]; }
    const T& back() const { return m_data[m_size - 1]; }
    void clear() { m_size = 0; }
    // Keeps the first n values (n <= size()).
    void Truncate(size_t n) { m_size = n; }
    // Where the next n values go; they count once committed.
    T* Room(size_t n) {
        if (m_capacity - m_size < n) Grow(n);
        return m_data.get() + m_size;
    }
    void Commit(size_t n) { m_size += n; }
    // The values that fit before the storage must grow, and where the next one goes.
    size_t Spare() const { return m_capacity - m_size; }
    T* Tail() { return m_data.get() + m_size; }
    void push_back(const T& value) {
        *Room(1) = value;
        ++m_size;
    }
    void Append(const T* values, size_t n) {
        if (n == 0) return;
        std::memcpy(Room(n), values, n * sizeof(T));
        m_size += n;
    }
    std::vector<T> ToVector() const { return std::vector<T>(data(), data() + m_size); }

  private:
    void Grow(size_t n) {
        size_t capacity = m_capacity < 64 ? 64 : m_capacity * 2;
        while (capacity - m_size < n)
            capacity *= 2;
        std::unique_ptr<T[]> grown = std::make_unique_for_overwrite<T[]>(capacity);
        if (m_size != 0) std::memcpy(grown.get(), m_data.get(), m_size * sizeof(T));
        m_data = std::move(grown);
        m_capacity = capacity;
    }

    std::unique_ptr<T[]> m_data;
    size_t m_size = 0;
    size_t m_capacity = 0;
};

// One colour's batch: the points of its polylines, one after the other, and each polyline's count.
// A solid 1-pixel piece on a single pixel of the image lights nothing (a segment's last pixel is never
// drawn), so it is left out; its points still count toward the batch limit, so that the batch is drawn
// at the same polyline as it would be with the piece kept, which decides the pixels where colours cross.
struct CGdiBatch {
    CGdiBuffer<CPoint> points;
    CGdiBuffer<int32_t> counts;
    uint32_t leftOut = 0;  // points of the pieces left out since the batch was last drawn
    bool HoldsPieces() const { return !counts.empty() || leftOut != 0; }
    // The points the batch would hold with its left-out pieces kept.
    size_t Filled() const { return points.size() + leftOut; }
    // True when every count is at least 2 and the counts take up exactly the points: what each path
    // that stores into the batch keeps to, and what lets it be drawn without GDI's count check.
    bool CountsValid() const {
        size_t needed = 0;
        for (size_t i = 0; i < counts.size(); ++i) {
            if (counts.data()[i] < 2) return false;
            needed += static_cast<size_t>(counts.data()[i]);
        }
        return needed == points.size();
    }
    void Clear() {
        points.clear();
        counts.clear();
        leftOut = 0;
    }
};

// What every polyline drawn into the batches needs of the device's state, derived again only when the
// device's state version has moved on: the world-to-pixel transform's factors as lanes (x, y), the
// clip box as two corner pairs for a test of two points at once, where the pieces go, and the dash
// rules of the line styles as they are first needed.
struct CGdiPolylineState {
    alignas(16) double scale[2] = {1.0, 1.0};
    alignas(16) double offset[2] = {0.0, 0.0};
    alignas(16) double base[2] = {0.0, 0.0};  // (0, the device rectangle's bottom)
    alignas(16) int32_t clipLow[4] = {};      // x1, y1, x1, y1
    alignas(16) int32_t clipHigh[4] = {};     // x2, y2, x2, y2
    bool intoImage = false;                   // the target is the image
    bool clipsIntoImage = false;              // that, with clipping on
    uint64_t version = ~uint64_t{0};          // the device's state version it was derived at
    // Line styles below kKnownStyles: bit n of dashKnown once style n has been looked up, of dashFound
    // when it exists (its rule then in dash[n]).
    static constexpr uint32_t kKnownStyles = 16;
    uint32_t dashKnown = 0;
    uint32_t dashFound = 0;
    CDrawDevice::DashRule dash[kKnownStyles];
};
