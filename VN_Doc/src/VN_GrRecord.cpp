// VN_GrRecord: construction, typed setters and getters of a graphic element in memory.
#include "VN_Doc/VN_GrRecord.h"

#include <cmath>

#include "kernel/Arithmetic.h"

namespace {

using namespace VN_GrFormat;
namespace P = VN_GrPresence;

// A list as stored: the bytes up to the first 0, then a 0.
void StoreList(std::vector<std::uint8_t>& out, std::span<const std::uint8_t> list) {
    // The result ends in exactly one 0: {} becomes {0} and {2, 0, 5} becomes {2, 0}. The list must
    // not be a view of out, which is emptied before the list is read.
    out.clear();
    for (std::uint8_t entry : list) {
        if (entry == 0) break;
        out.push_back(entry);
    }
    out.push_back(0);
}

}  // namespace

void VN_GrElement::Clear() {
    // With no presence bit set the element counts as having no parts, whatever its fields hold.
    presence = 0;
    header = {};
    group = {};
    ovExtract = {};
    symbol = {};
    textPart = {};
    line = {};
    marker = {};
    angle = 0.0;
    font = space = slant = 0;
    text.Empty();
    vertices.clear();
    listA.clear();
    listB.clear();
}

VN_GrRecord::VN_GrRecord(std::uint8_t graphicType) {
    // An unknown type leaves an empty element, since the result of SetType is not passed on.
    SetType(graphicType);
}

vn_ret VN_GrRecord::SetElement(const VN_GrElement& element) {
    // Taken over unchecked, so presence bits and header type may disagree. This is why several
    // getters below look at both.
    m_element = element;
    return vn_ret::Success;
}

bool VN_GrRecord::SetType(std::uint8_t graphicType) {
    // Cleared before the type is checked, so an unknown type also discards the old element. Call
    // SetType before the typed setters: they test the type, and what they stored earlier is lost
    // here.
    m_element.Clear();
    std::uint32_t part = 0;
    switch (graphicType) {
        case kTypeLine:
            part = P::kLine;
            break;
        case kTypeText:
            part = P::kText;
            break;
        case kTypeSymbol:
            part = P::kSymbol;
            break;
        case kTypeMarker:
            part = P::kMarker;
            break;
        default:
            return false;
    }
    m_element.presence = P::kHeader | part;
    m_element.header.graphicType = graphicType;
    return true;
}

void VN_GrRecord::SetFlag(std::uint8_t flag, bool on) {
    if (on)
        m_element.header.flags = static_cast<std::uint8_t>(m_element.header.flags | flag);
    else
        m_element.header.flags = static_cast<std::uint8_t>(m_element.header.flags & ~flag);
}

// For a line this moves the first vertex alone and the others stay. On a circle, whose first and
// last vertices are equal, IsCircle then turns false unless the point is the same.
bool VN_GrRecord::SetOrigin(VN_GrfPoint origin) {
    switch (GetType()) {
        case kTypeLine:
            if (m_element.vertices.empty()) return false;
            m_element.vertices[0] = origin;
            return true;
        case kTypeText:
            m_element.textPart.x = origin.x;
            m_element.textPart.y = origin.y;
            return true;
        case kTypeSymbol:
            m_element.symbol.x = origin.x;
            m_element.symbol.y = origin.y;
            return true;
        case kTypeMarker:
            m_element.marker.x = origin.x;
            m_element.marker.y = origin.y;
            return true;
        default:
            return false;
    }
}

bool VN_GrRecord::GetOrigin(VN_GrfPoint& out) const {
    // By the part present, so that an element read without its header still has an origin.
    if (HasPart(P::kSymbol)) {
        out = {m_element.symbol.x, m_element.symbol.y};
        return true;
    }
    if (HasPart(P::kMarker)) {
        out = {m_element.marker.x, m_element.marker.y};
        return true;
    }
    if (HasPart(P::kText)) {
        out = {m_element.textPart.x, m_element.textPart.y};
        return true;
    }
    // A line without vertices has no origin: the result is false and out keeps its value.
    if ((HasPart(P::kLine) || GetType() == kTypeLine) && !m_element.vertices.empty()) {
        out = m_element.vertices[0];
        return true;
    }
    return false;
}

// The angle needs both marks: the flag in the part makes the encoders write it, the presence bit
// records that the element holds one. Other types are refused before anything changes.
bool VN_GrRecord::SetAngle(double radians) {
    if (GetType() == kTypeText)
        m_element.textPart.textFlags |= kTextAngle;
    else if (GetType() == kTypeSymbol)
        m_element.symbol.symbolFlags |= kSymbolAngle;
    else
        return false;
    m_element.angle = radians;
    m_element.presence |= P::kAngle;
    return true;
}

bool VN_GrRecord::SetText(const char* text) {
    // Text on a line makes it a fence, even when the text is empty or null, because IsFence looks
    // at the string's presence and not at its length.
    if (GetType() == kTypeLine)
        SetFlag(kFlagFence, true);
    else if (GetType() != kTypeText)
        return false;
    m_element.text = text != nullptr ? text : "";
    m_element.presence |= P::kString;
    return true;
}

int VN_GrRecord::GetText(CZEB_String& out) const {
    // A text element has a string even without the presence bit, but a line has one only with it.
    // A return of 0 may mean an empty string or none.
    const bool hasString = GetType() == kTypeText || HasPart(P::kText) ||
                           ((GetType() == kTypeLine || HasPart(P::kLine)) && HasPart(P::kString));
    if (!hasString) {
        out.Empty();
        return 0;
    }
    out = m_element.text;
    return out.GetLength();
}

bool VN_GrRecord::SetVertices(std::span<const VN_GrfPoint> vertices, std::span<const std::uint8_t> listA,
                              std::span<const std::uint8_t> listB) {
    // Refused input leaves the old vertices and lists in place. The limit also matters for the
    // count, which is kept in one byte. Arc entries are not checked here; LineBodySize does that
    // when the line is stored.
    if (GetType() != kTypeLine || vertices.size() > kMaxVertices) return false;
    m_element.line.vertexCount = static_cast<std::uint8_t>(vertices.size());
    m_element.vertices.assign(vertices.begin(), vertices.end());
    StoreList(m_element.listA, listA);
    StoreList(m_element.listB, listB);
    m_element.presence |= P::kVertices | P::kArcLists;
    return true;
}

bool VN_GrRecord::SetSymbolNumber(std::uint16_t number) {
    if (GetType() != kTypeSymbol) return false;
    // The same 16 bits are kept as a signed number: 40000 is held as -25536, and GetSymbolNumber
    // turns it back into 40000.
    m_element.symbol.number = static_cast<std::int16_t>(number);
    return true;
}

std::uint16_t VN_GrRecord::GetSymbolNumber() const {
    // Another type also gives 0, so the result does not tell it from a symbol with number 0.
    return GetType() == kTypeSymbol ? static_cast<std::uint16_t>(m_element.symbol.number) : 0;
}

bool VN_GrRecord::SetSymbolSize(double size) {
    if (GetType() != kTypeSymbol) return false;
    m_element.symbol.size = kernel::TruncateToInt32(size);
    return true;
}

bool VN_GrRecord::SetTextSize(double width, double height) {
    if (GetType() != kTypeText) return false;
    // The stored order is the reverse of the arguments: height is the first size and width the
    // second. Fractions are dropped, so 2.9 becomes 2.
    m_element.textPart.secondSize = static_cast<std::uint32_t>(kernel::TruncateToInt32(width));
    m_element.textPart.firstSize = static_cast<std::uint32_t>(kernel::TruncateToInt32(height));
    return true;
}

bool VN_GrRecord::SetTextFont(std::uint8_t font) {
    if (GetType() != kTypeText) return false;
    m_element.font = font;
    // EncodeTextBody writes the font byte only if this flag is set, so value, flag and presence
    // bit have to change together; space and slant follow the same rule.
    m_element.textPart.textFlags |= kTextFont;
    m_element.presence |= P::kFont;
    return true;
}

bool VN_GrRecord::SetTextSpace(std::uint8_t space) {
    if (GetType() != kTypeText) return false;
    // Held as a signed byte with the same bits, so 200 is kept as -56.
    m_element.space = static_cast<std::int8_t>(space);
    m_element.textPart.textFlags |= kTextSpace;
    m_element.presence |= P::kSpace;
    return true;
}

bool VN_GrRecord::SetTextSlant(std::uint8_t slant) {
    if (GetType() != kTypeText) return false;
    m_element.slant = static_cast<std::int8_t>(slant);
    m_element.textPart.textFlags |= kTextSlant;
    m_element.presence |= P::kSlant;
    return true;
}

bool VN_GrRecord::SetMarkerNumber(std::uint16_t number) {
    if (GetType() != kTypeMarker) return false;
    m_element.marker.number = static_cast<std::int16_t>(number);
    return true;
}

bool VN_GrRecord::IsFence() const {
    // Goes by the string's presence, not by kFlagFence, so setting that flag through SetFlag does
    // not make a fence here.
    return (GetType() == kTypeLine || HasPart(P::kLine)) && HasPart(P::kString);
}

bool VN_GrRecord::IsCircle() const {
    const VN_GrElement& e = m_element;
    // One arc over vertices 0, 1 and 2 that ends where it began, with vertex 1 as its centre. The
    // list must be exactly 2 and its closing 0; the size test comes before the indexing. List B is
    // not considered.
    return e.vertices.size() == 3 && e.listA.size() >= 2 && e.listA[0] == 2 && e.listA[1] == 0 &&
           e.vertices[0] == e.vertices[2];
}

std::uint32_t VN_GrRecord::FieldPrecision() const {
    // The whole part of the logarithm is the number of decimals: a scale of 2500 gives 3.39 and so
    // 3, a scale of 1 gives 0.
    const double digits = std::log10(m_scale);
    if (!(digits > 0.0)) return 0;  // also a NaN, 0 and negative scales
    // Tested before the cast, which is undefined for a value too large for the integer type; an
    // infinite scale ends here too.
    if (digits >= 15.0) return 15;
    return static_cast<std::uint32_t>(digits);
}
