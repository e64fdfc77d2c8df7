// Symbol definitions: construction, deep copies, transform caching and replay.
#include "vn_device/CSymbolDef.h"

#include <algorithm>
#include <cstring>

#include "vn_device/NumericRules.h"

// Holds a symbol as a list of owned shapes relative to its origin and replays them at a given
// point. AddShape shifts each shape by the negated origin, SetTransform passes a matrix to the
// shapes and the advance, and Draw and Collect then use the transformed points. The name is cut at
// the first zero character or one short of the array size, and the rest is zero-filled, so it
// always ends in a zero.
void CopyDefinitionName(char (&dest)[kDefinitionNameSize], std::string_view name) {
    size_t n = 0;
    while (n < name.size() && n < kDefinitionNameSize - 1 && name[n] != '\0')
        ++n;
    if (n > 0) std::memcpy(dest, name.data(), n);
    std::memset(dest + n, 0, kDefinitionNameSize - n);
}

CSymbolDef::CSymbolDef()
    : CSymbolDef(0, "Undefined", CPoint(0, 0), CPoint(1, 1), CDoubleRect(0.0, 0.0, 1.0, 1.0)) {}

// The size is the larger side of the range after truncation: 30.7 by 20 gives 30.
CSymbolDef::CSymbolDef(int32_t number, std::string_view name, const CPoint& origin, const CPoint& advance,
                       const CDoubleRect& range)
    : m_number(number),
      m_name{},
      m_origin(origin),
      m_range(range),
      m_size(static_cast<double>(std::max(Trunc(range.x2 - range.x1), Trunc(range.y2 - range.y1)))),
      m_advance(advance) {
    CopyDefinitionName(m_name, name);
    // No matrix with a nonzero element equals this one, so the first real SetTransform is not
    // skipped.
    m_cachedMatrix.Fill(0.0);
}

// Each shape is cloned, so the copy shares none. The clones keep their transformed points, which
// is why the cached matrix can be copied with them.
CSymbolDef::CSymbolDef(const CSymbolDef& other)
    : m_number(other.m_number),
      m_name{},
      m_origin(other.m_origin),
      m_range(other.m_range),
      m_size(other.m_size),
      m_advance(other.m_advance),
      m_transformedAdvance(other.m_transformedAdvance),
      m_exactAdvance(other.m_exactAdvance),
      m_cachedMatrix(other.m_cachedMatrix) {
    std::memcpy(m_name, other.m_name, sizeof m_name);
    m_shapes.reserve(other.m_shapes.size());
    for (const auto& shape : other.m_shapes)
        m_shapes.push_back(shape->Clone());
}

CSymbolDef& CSymbolDef::operator=(const CSymbolDef& other) {
    if (this != &other) {
        // The full copy is made before anything is replaced, so an exception while cloning leaves
        // this definition intact.
        CSymbolDef copy(other);
        *this = std::move(copy);
    }
    return *this;
}

void CSymbolDef::AddShape(std::unique_ptr<CShape> shape) {
    if (!shape) return;
    shape->Offset(-m_origin);
    m_shapes.push_back(std::move(shape));
}

void CSymbolDef::SetTransform(const CMatrix3& m) {
    // Repeated draws with an equal matrix skip the work on every point.
    if (m == m_cachedMatrix) return;
    m_cachedMatrix = m;
    for (const auto& shape : m_shapes)
        shape->Transform(m);
    // The advance is kept in two forms: 5 scaled by 0.5 is 2.5 here and 2 in the integer form
    // below.
    m_exactAdvance = TransformPoint(CDoublePoint(m_advance.x, m_advance.y), m);
    m_transformedAdvance = TransformPoint(m_advance, m);
}

void CSymbolDef::Draw(CDrawDevice& device, const CPoint& at) {
    for (const auto& shape : m_shapes)
        shape->Draw(device, at);
}

void CSymbolDef::Collect(std::vector<CPoint>& points, std::vector<int32_t>& counts, const CPoint& at) {
    for (const auto& shape : m_shapes)
        shape->Collect(points, counts, at);
}

int32_t CSymbolDef::GetSize() const {
    return Trunc(m_size);
}
