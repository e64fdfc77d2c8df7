// VN_GrRecord::GetFields: the attribute list of a graphic element (field codes 20 to 68), in the order the
// attribute windows show it: symbol, marker, text, line, header, OV extract block, group block.
#include <cmath>

#include "VN_Doc/VN_GrRecord.h"
#include "vn_device/CDrawDevice.h"

namespace {

using namespace VN_GrFormat;
namespace P = VN_GrPresence;

constexpr double kRadToDeg = 57.29577950560105;
constexpr double kTwoPi = 6.283185308;

// Appends fields with a running field number and one precision.
class FieldAppender {
  public:
    FieldAppender(std::vector<VN_Field>& fields, std::uint32_t precision, CDrawDevice* device)
        : m_fields(fields), m_precision(precision), m_device(device) {}

    template <typename Value>
    VN_Field& Add(std::uint32_t code, const Value& value) {
        m_fields.emplace_back(value, code, m_number++, m_precision);
        return m_fields.back();
    }
    void AddFlag(std::uint32_t code, unsigned bits, unsigned mask) {
        Add(code, static_cast<std::int32_t>((bits & mask) != 0 ? 1 : 0));
    }
    void AddPoint(std::uint32_t code, double x, double y) { Add(code, std::vector<double>{x, y}); }
    // A number that the device's library `library` may name: the field shows "[value] name".
    void AddNamed(std::uint32_t code, std::int32_t value, DeviceLibrary library) {
        VN_Field& field = Add(code, value);
        if (m_device == nullptr) return;
        LibraryItem item;
        if (m_device->GetLibraryItem(library, &item, value) == 1) {
            CZEB_String pattern = "[9] '";
            pattern += item.name;
            pattern += "'";
            field.SetDisplayTemplate(pattern);
        }
    }

  private:
    std::vector<VN_Field>& m_fields;
    const std::uint32_t m_precision;
    CDrawDevice* const m_device;
    std::uint32_t m_number = 0;
};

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

vn_ret VN_GrRecord::GetFields(std::vector<VN_Field>& fields, CDrawDevice* device) const {
    const VN_GrElement& e = m_element;
    const double s = m_scale;
    FieldAppender out(fields, FieldPrecision(), device);

    if (HasPart(P::kSymbol)) {
        out.AddNamed(48, e.symbol.number, DeviceLibrary::Symbols);
        out.Add(47, e.symbol.size / s);
        out.AddPoint(50, e.symbol.x / s, e.symbol.y / s);
        out.Add(49, e.angle * kRadToDeg);
    }
    if (HasPart(P::kMarker)) {
        out.AddNamed(58, e.marker.number, DeviceLibrary::Markers);
        out.AddPoint(59, e.marker.x / s, e.marker.y / s);
    }
    if (HasPart(P::kText)) {
        out.AddNamed(52, e.font, DeviceLibrary::Fonts);
        out.AddPoint(51, e.textPart.firstSize / s, e.textPart.secondSize / s);
        out.AddPoint(56, e.textPart.x / s, e.textPart.y / s);
        out.Add(53, e.angle * kRadToDeg);
        out.Add(55, static_cast<std::int32_t>(e.space));
        out.Add(54, static_cast<std::int32_t>(e.slant));
        out.Add(57, e.text.GetString());
    }
    if (HasPart(P::kLine)) {
        if (HasPart(P::kString)) out.Add(67, e.text.GetString());
        const unsigned compression = e.line.compression;
        out.Add(62, static_cast<std::int32_t>(e.line.vertexCount));
        out.Add(60, static_cast<std::int32_t>(e.line.xHatch));
        out.Add(61, static_cast<std::int32_t>(e.line.xHatchStyle));
        out.AddFlag(64, compression, kCompressionEllipse);
        out.AddFlag(65, compression, kCompressionSpline);
        out.Add(63, std::vector<std::int32_t>{static_cast<std::int32_t>((compression >> 2) & 3),
                                              static_cast<std::int32_t>(compression & 3)});
        std::vector<double> points;
        points.reserve(2 * e.vertices.size());
        for (const VN_GrfPoint& p : e.vertices) {
            points.push_back(p.x / s);
            points.push_back(p.y / s);
        }
        out.Add(66, points);
        out.Add(68, LineLength(e, IsCircle(), s));
    }
    if (HasPart(P::kHeader)) {
        const GrfElementHeader& h = e.header;
        VN_Field& type = out.Add(32, static_cast<std::int32_t>(h.graphicType));
        if (const char* pattern = TypeTemplate(h.graphicType)) type.SetDisplayTemplate(pattern);
        out.AddNamed(29, h.colour, DeviceLibrary::Colors);
        out.AddNamed(30, h.style, DeviceLibrary::LineStyles);
        out.Add(31, static_cast<std::int32_t>(h.weight));
        out.Add(33, static_cast<std::int32_t>(h.level));
        out.Add(34, static_cast<std::int32_t>(h.fcode));
        out.Add(35, static_cast<std::int32_t>(h.byteCount));
        out.Add(36, static_cast<std::int32_t>(h.grNumber));
        out.Add(37, static_cast<std::int32_t>(h.ngrNumber));
        std::vector<std::int32_t> ranges;
        for (int i = 0; i < 8; ++i)
            if ((h.visibility >> i) & 1) ranges.push_back(i + 1);
        out.Add(28, ranges);
        out.AddFlag(20, h.flags, kFlagDelete);
        out.AddFlag(21, h.flags, kFlagOvExtract);
        out.AddFlag(22, h.flags, kFlagAltered);
        out.AddFlag(23, h.flags, kFlagFence);
        out.AddFlag(25, h.flags, kFlagGroup);
        out.AddFlag(26, h.flags, kFlagHidden);
    }
    if (HasPart(P::kOvExtract)) out.Add(38, static_cast<std::int32_t>(e.ovExtract.GetBdbp()));
    if (HasPart(P::kGroup)) {
        const GroupBlock& g = e.group;
        out.Add(39, static_cast<std::int32_t>(g.prevGr));
        out.Add(40, static_cast<std::int32_t>(g.nextGr));
        out.Add(41, static_cast<std::int32_t>(g.topGr));
        out.AddFlag(42, g.groupFlags, kGroupDelete);
        out.AddFlag(43, g.groupFlags, kGroupVT);
        out.AddFlag(44, g.groupFlags, kGroupHT);
        out.AddFlag(45, g.groupFlags, kGroupMask);
        out.AddFlag(46, g.groupFlags, kGroupAppend);
    }
    return vn_ret::Success;
}
