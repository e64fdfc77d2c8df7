// The waiting polylines of one colour of the GDI device: their device points and point counts, written
// in place at the end of the batch by the polyline front end, which runs for every element.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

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
struct CGdiBatch {
    CGdiBuffer<CPoint> points;
    CGdiBuffer<int32_t> counts;
};
