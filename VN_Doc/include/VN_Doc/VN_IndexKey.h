// VN_IndexKey: the visitor that inserts one key into a B-tree: it walks down the one child that may hold
// the key, inserts it into the leaf, and on the way back up inserts the separator of every split.
#pragma once

#include <cstdint>
#include <vector>

#include "VN_Doc/VN_Criterion.h"

// Keys have one part: the value's key bytes, compared under the value's kind. The separator a split
// leaves for the parent is kept as the stored key bytes (not as a value, which would cut a long text).
class VN_IndexKey : public VN_Criterion {
  public:
    // values must hold exactly one value.
    VN_IndexKey(uint32_t recordPointer, const VN_ValueList& values);

    int64_t VisitInner(VN_IndexFile& file, uint32_t block, const VN_IndexNode& node) override;
    vn_ret AfterChild(VN_IndexFile& file, uint32_t block, const VN_IndexNode& node) override;
    int VisitLeaf(VN_IndexFile& file, uint32_t block, const VN_IndexNode& node) override;

    // The child that may hold the key: the child of the first entry equal to it, else the child left of
    // the first entry smaller than it.
    uint32_t ChooseChild(const VN_IndexNode& node) const;
    // A failure the walk could not return: InvalidIndexFile for a node that leads nowhere, WriteFailed
    // for a leaf that could not take the key.
    vn_ret GetResult() const { return m_result; }

  private:
    bool NodeInsert(VN_IndexFile& file, uint32_t block, uint32_t pendingChild);
    const VN_KeyValue& Kind() const { return *m_values.GetAt(0); }
    int CompareWith(const std::vector<uint8_t>& key, const VN_IndexEntry& e) const;

    const uint32_t m_recordPointer;
    const std::vector<uint8_t> m_key;
    uint32_t m_pendingChild = 0;  // a node a split below has made, whose separator this level must take
    std::vector<uint8_t> m_pendingKey;
    vn_ret m_result = vn_ret::Success;
};
