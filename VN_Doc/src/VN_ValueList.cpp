// VN_ValueList: owning list of up to eight key values.
#include "VN_Doc/VN_ValueList.h"

VN_ValueList::VN_ValueList(const VN_ValueList& other) {
    for (uint32_t i = 0; i < other.m_count; ++i)
        m_values[i] = other.m_values[i]->Clone();
    m_count = other.m_count;
}

VN_ValueList& VN_ValueList::operator=(const VN_ValueList& other) {
    if (this != &other) {
        VN_ValueList copy(other);  // clone first, so a failed clone leaves this list as it was
        *this = std::move(copy);
    }
    return *this;
}

int VN_ValueList::Add(const VN_KeyValue& value) {
    if (m_count >= kCapacity) return 0;
    m_values[m_count] = value.Clone();
    ++m_count;
    return 1;
}

void VN_ValueList::RemoveAll() {
    for (auto& v : m_values)
        v.reset();
    m_count = 0;
}

uint32_t VN_ValueList::GetKeyLength() const {
    uint32_t total = 0;
    for (uint32_t i = 0; i < m_count; ++i)
        total += m_values[i]->GetKeyLength();
    return total;
}
