// VN_GrRecord::GetFields: the attribute list of a graphic element (field codes 20 to 68), in the order the
// attribute windows show it: symbol, marker, text, line, header, OV extract block, group block.
#include <cmath>

#include "VN_Doc/VN_GrRecord.h"
#include "vn_device/CDrawDevice.h"

namespace {

using namespace VN_GrFormat;
namespace P = VN_GrPresence;
using C = VN_FieldCode;

// A little below the exact 180/pi, so a stored angle of pi/2 radians comes out as about
// 89.99999999 degrees. A more exact value would change the last digits of the angle fields.
constexpr double kRadToDeg = 57.29577950560105;
constexpr double kTwoPi = 6.283185308;

// Appends fields with a running field number and one precision.
class FieldAppender {
  public:
    // Keeps a reference to the caller's vector, which must outlive the appender. Fields already in
    // it stay, and new ones go behind them. A null device is allowed and only costs the names that
    // AddNamed would add.
    FieldAppender(std::vector<VN_Field>& fields, std::uint32_t precision, CDrawDevice* device)
        : m_fields(fields), m_precision(precision), m_device(device) {}

    // The returned reference holds only until the next Add, because growing the vector may move
    // its fields. Finish any change to the field, such as its display template, before appending
    // another.
    template <typename Value>
    VN_Field& Add(VN_FieldCode code, const Value& value) {
        m_fields.emplace_back(value, ToNumber(code), m_number++, m_precision);
        return m_fields.back();
    }
    void AddFlag(VN_FieldCode code, unsigned bits, unsigned mask) {
        Add(code, static_cast<std::int32_t>((bits & mask) != 0 ? 1 : 0));
    }
    void AddPoint(VN_FieldCode code, double x, double y) { Add(code, std::vector<double>{x, y}); }
    // A number that the device's library `library` may name: the field shows "[value] name".
    void AddNamed(VN_FieldCode code, std::int32_t value, DeviceLibrary library) {
        // The number is appended before the library is asked, so without a device, or when the
        // lookup returns anything but 1, the field remains and shows the plain number.
        VN_Field& field = Add(code, value);
        if (m_device == nullptr) return;
        LibraryItem item;
        if (m_device->GetLibraryItem(library, &item, value) == 1) {
            // An item named Pump gives the template [9] 'Pump'.
            CZEB_String pattern = "[9] '";
            pattern += item.name;
            pattern += "'";
            (void)field.SetDisplayTemplate(pattern);  // never empty: always taken
        }
    }

  private:
    std::vector<VN_Field>& m_fields;
    const std::uint32_t m_precision;
    CDrawDevice* const m_device;
    // Starts at 0 for each appender, whatever the vector already holds, so a field's number
    // depends on which parts the record has. Identify a field by its code instead.
    std::uint32_t m_number = 0;
};

// Returns a string literal that needs no release, or null for another type, in which case the
// caller leaves the bare number on display.
const char* TypeTemplate(std::uint8_t graphicType) {
    switch (graphicType) {
        case kTypeLine:
            return "[9] 'Line'";
        case kTypeText:
            return "[9] 'Text'";
        case kTypeSymbol:
            return "[9] 'Symbol'";
        case kTypeMarker:
            return "[9] 'Marker'";
        default:
            return nullptr;
    }
}

// Works in scaled units. A circle needs two vertices, and their distance is the radius: (0, 0) and
// (3000, 4000) at scale 1000 give 5 * 6.283185308 = 31.41592654. As an ordinary line the same two
// vertices give 5. No closing segment is added, and fewer than two vertices give 0.
double LineLength(const VN_GrElement& e, bool circle, double scale) {
    const std::vector<VN_GrfPoint>& v = e.vertices;
    if (circle) {
        const double dx = static_cast<double>(v[0].x) - v[1].x;
        const double dy = static_cast<double>(v[0].y) - v[1].y;
        return std::sqrt(dx * dx + dy * dy) * kTwoPi / scale;
    }
    double length = 0.0;
    for (size_t i = 1; i < v.size(); ++i) {
        const double dx = v[i].x / scale - v[i - 1].x / scale;
        const double dy = v[i].y / scale - v[i - 1].y / scale;
        length += std::sqrt(dx * dx + dy * dy);
    }
    return length;
}

}  // namespace

// Tests each part on its own, so a record with several parts lists them all, where GetExtents
// stops at the first match. The order of the blocks is the display order and also sets the field
// numbers.
vn_ret VN_GrRecord::GetFields(std::vector<VN_Field>& fields, CDrawDevice* device) const {
    const VN_GrElement& e = m_element;
    // A double, so dividing the stored coordinates keeps the fraction: 2500 at scale 1000 becomes
    // 2.5.
    const double s = m_scale;
    FieldAppender out(fields, FieldPrecision(), device);

    if (HasPart(P::kSymbol)) {
        out.AddNamed(C::SymbolNumber, e.symbol.number, DeviceLibrary::Symbols);
        out.Add(C::SymbolSize, e.symbol.size / s);
        out.AddPoint(C::SymbolCoordinate, e.symbol.x / s, e.symbol.y / s);
        out.Add(C::SymbolAngle, e.angle * kRadToDeg);
    }
    if (HasPart(P::kMarker)) {
        out.AddNamed(C::MarkerNumber, e.marker.number, DeviceLibrary::Markers);
        out.AddPoint(C::MarkerCoordinate, e.marker.x / s, e.marker.y / s);
    }
    if (HasPart(P::kText)) {
        out.AddNamed(C::TextFont, e.font, DeviceLibrary::Fonts);
        // Height comes first, then character width, as GetExtents uses them; DrawText hands them
        // to the device the other way round.
        out.AddPoint(C::TextSize, e.textPart.firstSize / s, e.textPart.secondSize / s);
        out.AddPoint(C::TextCoordinate, e.textPart.x / s, e.textPart.y / s);
        out.Add(C::TextAngle, e.angle * kRadToDeg);
        out.Add(C::TextSpace, static_cast<std::int32_t>(e.space));
        out.Add(C::TextSlant, static_cast<std::int32_t>(e.slant));
        out.Add(C::Text, e.text.GetString());
    }
    if (HasPart(P::kLine)) {
        if (HasPart(P::kString)) out.Add(C::FenceName, e.text.GetString());
        const unsigned compression = e.line.compression;
        out.Add(C::LineVertexCount, static_cast<std::int32_t>(e.line.vertexCount));
        out.Add(C::LineXHatch, static_cast<std::int32_t>(e.line.xHatch));
        out.Add(C::LineXHatchStyle, static_cast<std::int32_t>(e.line.xHatchStyle));
        out.AddFlag(C::LineEllipseEncoded, compression, kCompressionEllipse);
        out.AddFlag(C::LineSplineEncoded, compression, kCompressionSpline);
        // One field with two values, bits 2-3 first and bits 0-1 second: a compression of 9
        // (binary 1001) gives 2 and 1.
        out.Add(C::LineCompressionType,
                std::vector<std::int32_t>{static_cast<std::int32_t>((compression >> 2) & 3),
                                          static_cast<std::int32_t>(compression & 3)});
        // Flattened as x, y, x, y in vertex order, so the field holds two values per vertex:
        // (1000, 2000) and (3000, 4000) at scale 1000 become 1, 2, 3, 4.
        std::vector<double> points;
        points.reserve(2 * e.vertices.size());
        for (const VN_GrfPoint& p : e.vertices) {
            points.push_back(p.x / s);
            points.push_back(p.y / s);
        }
        out.Add(C::LineVertices, points);
        out.Add(C::LineLength, LineLength(e, IsCircle(), s));
    }
    if (HasPart(P::kHeader)) {
        const GrfElementHeader& h = e.header;
        // The template must be set through this reference before the colour is added, since that
        // append may invalidate it.
        VN_Field& type = out.Add(C::GraphicType, static_cast<std::int32_t>(h.graphicType));
        if (const char* pattern = TypeTemplate(h.graphicType))
            (void)type.SetDisplayTemplate(pattern);  // never empty: always taken
        out.AddNamed(C::Colour, h.colour, DeviceLibrary::Colors);
        out.AddNamed(C::Style, h.style, DeviceLibrary::LineStyles);
        out.Add(C::Weight, static_cast<std::int32_t>(h.weight));
        out.Add(C::Level, static_cast<std::int32_t>(h.level));
        out.Add(C::Fcode, static_cast<std::int32_t>(h.fcode));
        out.Add(C::ByteCount, static_cast<std::int32_t>(h.byteCount));
        out.Add(C::GrNumber, static_cast<std::int32_t>(h.grNumber));
        out.Add(C::NgrNumber, static_cast<std::int32_t>(h.ngrNumber));
        // Lists the set bits counted from 1: a visibility of 5 (binary 101) gives 1 and 3. With no
        // bit set the field is still added, with an empty list.
        std::vector<std::int32_t> ranges;
        for (int i = 0; i < 8; ++i)
            if ((h.visibility >> i) & 1) ranges.push_back(i + 1);
        out.Add(C::VisibilityBits, ranges);
        out.AddFlag(C::DeleteFlag, h.flags, kFlagDelete);
        out.AddFlag(C::OvExtractFlag, h.flags, kFlagOvExtract);
        out.AddFlag(C::AlteredFlag, h.flags, kFlagAltered);
        out.AddFlag(C::FenceFlag, h.flags, kFlagFence);
        out.AddFlag(C::GroupFlag, h.flags, kFlagGroup);
        out.AddFlag(C::HiddenFlag, h.flags, kFlagHidden);
    }
    if (HasPart(P::kOvExtract)) out.Add(C::Bdbp, static_cast<std::int32_t>(e.ovExtract.GetBdbp()));
    if (HasPart(P::kGroup)) {
        const GroupBlock& g = e.group;
        out.Add(C::GroupPrevGr, static_cast<std::int32_t>(g.prevGr));
        out.Add(C::GroupNextGr, static_cast<std::int32_t>(g.nextGr));
        out.Add(C::GroupTopGr, static_cast<std::int32_t>(g.topGr));
        out.AddFlag(C::GroupDeleteFlag, g.groupFlags, kGroupDelete);
        out.AddFlag(C::GroupVtFlag, g.groupFlags, kGroupVT);
        out.AddFlag(C::GroupHtFlag, g.groupFlags, kGroupHT);
        out.AddFlag(C::GroupMaskFlag, g.groupFlags, kGroupMask);
        out.AddFlag(C::GroupAppendFlag, g.groupFlags, kGroupAppend);
    }
    return vn_ret::Success;
}
