// VN_ValueList: up to eight owned key values, the parts of an index key or the values of a criterion.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "VN_Doc/VN_KeyValue.h"

// Owns its values: adding stores a clone, copies clone every value, the destructor deletes them.
class VN_ValueList {
  public:
    static constexpr uint32_t kCapacity = 8;

    VN_ValueList() = default;
    VN_ValueList(const VN_ValueList& other);
    VN_ValueList& operator=(const VN_ValueList& other);  // self-assignment leaves the list unchanged
    VN_ValueList(VN_ValueList&&) noexcept = default;
    VN_ValueList& operator=(VN_ValueList&&) noexcept = default;
    ~VN_ValueList() = default;

    // Stores a clone of value: 1, or 0 (nothing stored) when eight are held.
    int Add(const VN_KeyValue& value);
    // The value at i, or null when i is not below the count. Owned by the list.
    VN_KeyValue* GetAt(uint32_t i) const { return i < m_count ? m_values[i].get() : nullptr; }
    uint32_t GetCount() const { return m_count; }
    void RemoveAll();
    // The sum of the values' key lengths.
    uint32_t GetKeyLength() const;

  private:
    std::array<std::unique_ptr<VN_KeyValue>, kCapacity> m_values;
    uint32_t m_count = 0;
};
