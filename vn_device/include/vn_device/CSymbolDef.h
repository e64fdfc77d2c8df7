// Symbol definitions (symbols, glyphs, line-style patterns, markers) recorded once from a support file
// and replayed under a transform, and the stroke font that groups 256 glyph definitions.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "vn_device/CBox.h"
#include "vn_device/CMatrix3.h"
#include "vn_device/CPoint.h"
#include "vn_device/CShape.h"

class CDrawDevice;

// Names of definitions, fonts and library items: up to 39 bytes and a terminating NUL.
inline constexpr size_t kDefinitionNameSize = 40;
// dest := the first 39 bytes of `name` (up to a NUL), NUL-terminated.
void CopyDefinitionName(char (&dest)[kDefinitionNameSize], std::string_view name);

// A recorded drawing with its origin, range, size and advance. Owns its shapes; copying copies them
// deeply. A replay changes the cached matrix and the shapes' transformed and placed points, so it runs
// under the device lock and never twice at once.
class CSymbolDef {
  public:
    // Number 0, name "Undefined", origin (0, 0), range (0, 0, 1, 1), size 1.0, advance (1, 1).
    CSymbolDef();
    // The given values; name := its first 39 characters; size := max(trunc(x2 - x1), trunc(y2 - y1)).
    // The cached matrix is filled with 0.0, so the first SetTransform always applies.
    CSymbolDef(int32_t number, std::string_view name, const CPoint& origin, const CPoint& advance,
               const CDoubleRect& range);
    CSymbolDef(const CSymbolDef& other);
    CSymbolDef& operator=(const CSymbolDef& other);
    CSymbolDef(CSymbolDef&&) noexcept = default;
    CSymbolDef& operator=(CSymbolDef&&) noexcept = default;
    ~CSymbolDef() = default;

    // Ignores a null shape; otherwise moves it by minus the origin and appends it.
    void AddShape(std::unique_ptr<CShape> shape);
    // When m equals the cached matrix nothing happens; otherwise every shape is re-transformed and the
    // two transformed advances are recomputed.
    void SetTransform(const CMatrix3& m);
    // Every shape's Draw at the point, in recording order.
    void Draw(CDrawDevice& device, const CPoint& at);
    // Every shape's Collect, in recording order.
    void Collect(std::vector<CPoint>& points, std::vector<int32_t>& counts, const CPoint& at);

    int32_t GetSize() const;  // trunc(size)
    double Size() const { return m_size; }
    const char* GetName() const { return m_name; }
    int32_t Number() const { return m_number; }
    void SetNumber(int32_t number) { m_number = number; }
    const CPoint& Origin() const { return m_origin; }
    const CDoubleRect& Range() const { return m_range; }
    const CPoint& AdvanceVector() const { return m_advance; }
    const CPoint& TransformedAdvance() const { return m_transformedAdvance; }
    const CDoublePoint& ExactTransformedAdvance() const { return m_exactAdvance; }
    const CMatrix3& CachedMatrix() const { return m_cachedMatrix; }
    const std::vector<std::unique_ptr<CShape>>& Shapes() const { return m_shapes; }

    // pen += transformed advance (integer form, wrapping) / exact transformed advance.
    void Advance(CPoint& pen) const { pen = pen + m_transformedAdvance; }
    void Advance(CDoublePoint& pen) const { pen += m_exactAdvance; }

  private:
    int32_t m_number;
    char m_name[kDefinitionNameSize];
    CPoint m_origin;
    CDoubleRect m_range;
    double m_size;
    std::vector<std::unique_ptr<CShape>> m_shapes;
    CPoint m_advance;
    CPoint m_transformedAdvance;
    CDoublePoint m_exactAdvance;
    CMatrix3 m_cachedMatrix;
};

// A stroke font: glyph definitions indexed by character code and a name of up to 39 characters. A
// default font has no glyphs and an empty name; the device's AddFont gives it 256.
struct CFontDef {
    std::vector<CSymbolDef> glyphs;
    char name[kDefinitionNameSize] = {};
};
