// VN_Criterion, the visitor that VN_IndexFile::Traverse drives over a B-tree, and VN_IndexCriterion,
// the search criterion that picks the children worth walking and collects the record pointers of the
// matching entries (optionally one per distinct key).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "VN_Doc/VN_IndexFormat.h"
#include "VN_Doc/VN_Result.h"
#include "VN_Doc/VN_ValueList.h"

class VN_IndexFile;

// The node handed to a visit points into the file's mapping: it is valid only until the next append
// to the file (a child walk that inserts may append). A criterion belongs to one search at a time.
class VN_Criterion {
  public:
    // Results of VisitInner besides a child's block offset.
    static constexpr int64_t kWalkAll = 0;   // walk every child
    static constexpr int64_t kHandled = -1;  // the visit walked what it needed itself

    VN_Criterion() = default;
    VN_Criterion(const VN_Criterion&) = default;
    VN_Criterion& operator=(const VN_Criterion&) = default;
    virtual ~VN_Criterion() = default;

    // An inner node: kWalkAll, kHandled, or the block offset of the one child to walk.
    virtual int64_t VisitInner(VN_IndexFile& file, uint32_t block, const VN_IndexNode& node);
    // After the one child chosen by VisitInner was walked without error; node is the block fetched anew.
    virtual vn_ret AfterChild(VN_IndexFile& file, uint32_t block, const VN_IndexNode& node);
    // A leaf: 0 visits its entries, anything else skips them.
    virtual int VisitLeaf(VN_IndexFile& file, uint32_t block, const VN_IndexNode& node);
    // One leaf entry: Success goes on, any other code stops the walk and becomes its result. The base
    // prints one diagnostic line ("<pointer> : len(<n>) <key bytes>") to the standard output.
    virtual vn_ret VisitEntry(const VN_IndexEntry& entry);

    // Replaces the values by clones of the list's.
    virtual void SetValues(const VN_ValueList& values) { m_values = values; }
    // Copies the values out (clones).
    void GetValues(VN_ValueList& out) const { out = m_values; }
    const VN_ValueList& Values() const { return m_values; }

  protected:
    VN_ValueList m_values;
};

// Decides from value 0 and its operator (VN_CompareOp) which children to walk, tests every leaf entry
// met with the first key part on the left ("key <op> value"), and collects the matching record pointers
// in walk order (descending key). In distinct mode only the first entry of each key is kept; keys equal
// under the kind's comparison (texts ignoring case) count as one.
class VN_IndexCriterion : public VN_Criterion {
  public:
    VN_IndexCriterion() = default;
    // Clones the other's values; no results, not distinct.
    VN_IndexCriterion(const VN_IndexCriterion& other);
    VN_IndexCriterion& operator=(const VN_IndexCriterion&) = delete;
    ~VN_IndexCriterion() override = default;

    // 0 when the flag is set and the criterion has no value (distinct mode stays off); else 1.
    int SetDistinct(uint32_t flag);
    uint32_t IsDistinct() const { return m_distinct; }
    void SetValues(const VN_ValueList& values) override;

    const std::vector<uint32_t>& GetResults() const { return m_results; }
    void ClearResults();

    int64_t VisitInner(VN_IndexFile& file, uint32_t block, const VN_IndexNode& node) override;
    vn_ret VisitEntry(const VN_IndexEntry& entry) override;

  private:
    bool Matches(const VN_KeyValue& value, const VN_IndexEntry& entry) const;

    std::vector<uint32_t> m_results;
    uint32_t m_distinct = 0;
    // The key bytes last collected in distinct mode, whole (a value would cut a text at 79 characters);
    // until the first is collected every key passes, even one equal to the kind's null value.
    std::vector<uint8_t> m_lastKey;
    bool m_haveLastKey = false;
};
