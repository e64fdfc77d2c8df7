// VN_GrRecord: one graphic element of a graphics element file held in memory (VN_GrElement) with the
// display scale its attribute fields are divided by. The graphics file reads into it and writes from it;
// the attribute list, the hit test and the polygon filters read it.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "TolvanCore/CZEB_String.h"
#include "VN_Doc/VN_Field.h"
#include "VN_Doc/VN_GrFormat.h"
#include "VN_Doc/VN_Result.h"
#include "vn_device/CBox.h"

class CDrawDevice;

// Which parts of a VN_GrElement are filled.
namespace VN_GrPresence {
inline constexpr std::uint32_t kHeader = 0x01;
inline constexpr std::uint32_t kGroup = 0x02;
inline constexpr std::uint32_t kOvExtract = 0x04;
inline constexpr std::uint32_t kSymbol = 0x08;
inline constexpr std::uint32_t kText = 0x10;
inline constexpr std::uint32_t kLine = 0x20;  // the line header
inline constexpr std::uint32_t kMarker = 0x40;
inline constexpr std::uint32_t kAngle = 0x80;
inline constexpr std::uint32_t kSpace = 0x100;
inline constexpr std::uint32_t kSlant = 0x200;
inline constexpr std::uint32_t kString = 0x400;  // a text's string, or a line's fence name
inline constexpr std::uint32_t kVertices = 0x800;
inline constexpr std::uint32_t kArcLists = 0x1000;
inline constexpr std::uint32_t kFont = 0x2000;
}  // namespace VN_GrPresence

// The stored parts of one element. The header, blocks and fixed body parts are the codec's structures,
// which carry every stored byte (uninterpreted ones included), so an element read and written back keeps
// its bytes. The ExtraBlock (flag 0x10) is not kept here; the writer preserves the stored one.
struct VN_GrElement {
    std::uint32_t presence = 0;
    GrfElementHeader header;
    GroupBlock group;
    OvExtractBlock ovExtract;
    GrfSymbolPart symbol;
    GrfTextPart textPart;
    GrfLineHeader line;
    GrfMarkerPart marker;
    double angle = 0.0;      // radians: the text's or the symbol's angle
    std::int16_t font = 0;   // 0 to 255: the font byte is read unsigned
    std::int16_t space = 0;  // the text's character space (signed byte)
    std::int16_t slant = 0;  // the text's slant (signed byte)
    CZEB_String text;        // a text's string or a line's fence name
    std::vector<VN_GrfPoint> vertices;
    std::vector<std::uint8_t> listA;  // arc list A including its terminating 0
    std::vector<std::uint8_t> listB;  // arc list B including its terminating 0

    // Every member zero or empty (vectors keep their capacity).
    void Clear();
};

// A graphic element plus its display scale (default 100.0: the drawing's units per drawing unit).
//
// Typed setters return false (and change nothing) when the element's graphic type does not fit.
// A record is a value: one object is used by one thread at a time.
class VN_GrRecord {
  public:
    static constexpr double kDefaultScale = 100.0;

    VN_GrRecord() = default;
    explicit VN_GrRecord(std::uint8_t graphicType);  // SetType(graphicType)

    const VN_GrElement& GetElement() const { return m_element; }
    // For the graphics file's reader and for callers that fill parts directly.
    VN_GrElement& MutableElement() { return m_element; }
    void CopyElementTo(VN_GrElement& out) const { out = m_element; }
    // Replaces the element part; the scale stays.
    vn_ret SetElement(const VN_GrElement& element);

    // Clears the element; types 1 to 4 set the header's graphic type and the presence of the header and
    // the type's part. Any other type leaves the element cleared and returns false.
    bool SetType(std::uint8_t graphicType);
    std::uint8_t GetType() const { return m_element.header.graphicType; }
    void SetScale(double scale) { m_scale = scale; }
    double GetScale() const { return m_scale; }

    void SetColor(std::uint8_t colour) { m_element.header.colour = colour; }
    void SetStyle(std::uint8_t style) { m_element.header.style = style; }
    void SetWeight(std::uint8_t weight) { m_element.header.weight = weight; }
    void SetLevel(std::int16_t level) { m_element.header.level = level; }
    void SetFcode(std::int16_t fcode) { m_element.header.fcode = fcode; }
    void SetVisibility(std::uint8_t bits) { m_element.header.visibility = bits; }
    void SetNgrNumber(std::uint32_t ngr) { m_element.header.ngrNumber = ngr; }
    void SetDeleteFlag(bool on) { SetFlag(VN_GrFormat::kFlagDelete, on); }
    void SetHidden(bool on) { SetFlag(VN_GrFormat::kFlagHidden, on); }
    std::uint32_t GetGrNumber() const { return m_element.header.grNumber; }

    // Line: vertex 0 (false without vertices); text, symbol, marker: their point.
    bool SetOrigin(VN_GrfPoint origin);
    // The origin of the part present (symbol, marker, text, or a line's vertex 0); false when none.
    bool GetOrigin(VN_GrfPoint& out) const;
    // Texts and symbols: the angle in radians (and the flag bit that stores it).
    bool SetAngle(double radians);
    // Line: the fence name (and the "Fence" flag); text: the string. Null is taken as "".
    bool SetText(const char* text);
    // The text's string or the line's fence name into `out` (empty when there is none); its length.
    int GetText(CZEB_String& out) const;
    // Line only: up to 255 vertices and the two arc lists (taken up to their first 0; a terminating 0 is
    // stored in any case). False for another type or more than 255 vertices.
    bool SetVertices(std::span<const VN_GrfPoint> vertices, std::span<const std::uint8_t> listA = {},
                     std::span<const std::uint8_t> listB = {});
    bool SetSymbolNumber(std::uint16_t number);
    std::uint16_t GetSymbolNumber() const;  // 0 for other types
    bool SetSymbolSize(double size);        // truncated toward zero
    // Text only: the second text size := width, the first := height, each truncated toward zero.
    bool SetTextSize(double width, double height);
    bool SetTextFont(std::uint8_t font);
    bool SetTextSpace(std::uint8_t space);
    bool SetTextSlant(std::uint8_t slant);
    bool SetMarkerNumber(std::uint16_t number);

    // A line with a name.
    bool IsFence() const;
    // Three vertices, list A is exactly {2}, vertex 0 equals vertex 2.
    bool IsCircle() const;
    // True when this fence contains the other element's origin: an upward ray from the origin crosses the
    // fence's edges an odd number of times. An edge counts when the origin's x lies in its half-open x
    // range [min, max), so a ray through a vertex is counted on one edge only (or on none or both where
    // the fence only touches it) and vertical edges never count. Points on the fence's outline may fall
    // either way. The polygon is not closed implicitly: a fence is stored closed.
    bool FenceContains(const VN_GrRecord& other) const;
    // The extent rectangle (x1, y1, x2, y2 normalised) of the first present part among symbol, marker,
    // text and line; an element with none of them gives the empty box (0, 0, 0, 0). Coordinates that
    // would pass the 32-bit range are held at its limits. Always Success.
    vn_ret GetExtents(CBox& out) const;
    // Appends the element's attribute fields (codes 20 to 68) to `fields`. With a device, numbers that its
    // libraries name get the display template "[9] 'name'"; the device's library look-up may add default
    // entries to it (call under its lock when it is shared). Always Success.
    vn_ret GetFields(std::vector<VN_Field>& fields, CDrawDevice* device) const;

    // The decimals of the attribute fields: log10(scale) truncated toward zero, held to 0 to 15 (a scale
    // of 0, a negative one or a non-number gives 0).
    std::uint32_t FieldPrecision() const;

  private:
    void SetFlag(std::uint8_t flag, bool on);
    bool HasPart(std::uint32_t bit) const { return (m_element.presence & bit) != 0; }

    VN_GrElement m_element;
    double m_scale = kDefaultScale;
};
