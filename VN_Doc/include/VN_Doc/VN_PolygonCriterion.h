// VN_PolygonCriterion: the criterion that lists every entry of a drawing's name index (its named fences)
// as fields: the fence name as text, its Gr# as the field index.
#pragma once

#include <vector>

#include "VN_Doc/VN_Criterion.h"
#include "VN_Doc/VN_Field.h"

// Its one value is the text " " with the operator "not equal to", so the walk descends into every node;
// the entry visit tests nothing and appends a field of code 1 for every entry met, in index order. Owns
// its fields. One search at a time; not thread-safe.
class VN_PolygonCriterion : public VN_IndexCriterion {
  public:
    VN_PolygonCriterion();
    VN_PolygonCriterion(const VN_PolygonCriterion&) = delete;
    VN_PolygonCriterion& operator=(const VN_PolygonCriterion&) = delete;
    ~VN_PolygonCriterion() override = default;

    // Appends {text: the key up to its NUL (or its end), index: the entry's record pointer}; Success.
    vn_ret VisitEntry(const VN_IndexEntry& entry) override;

    const std::vector<VN_Field>& GetPolygons() const { return m_polygons; }
    std::vector<VN_Field>& MutablePolygons() { return m_polygons; }

  private:
    std::vector<VN_Field> m_polygons;
};
