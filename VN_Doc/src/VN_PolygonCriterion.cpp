// VN_PolygonCriterion: lists the named fences of a drawing's name index.
#include "VN_Doc/VN_PolygonCriterion.h"

#include <algorithm>
#include <string>

#include "VN_Doc/VN_KeyValue.h"

namespace {
constexpr std::uint32_t kTextCode = 1;  // a field of the string kind
}  // namespace

VN_PolygonCriterion::VN_PolygonCriterion() {
    // "Not equal to" walks every child of every node; the entry visit below tests nothing.
    VN_StringValue blank(" ");
    blank.SetOperator(VN_OpNotEqual);
    VN_ValueList values;
    values.Add(blank);
    SetValues(values);
}

vn_ret VN_PolygonCriterion::VisitEntry(const VN_IndexEntry& entry) {
    // The key is the name with its NUL; a key without NUL ends at its length.
    const char* key = reinterpret_cast<const char*>(entry.key);
    const std::size_t length =
        key == nullptr ? 0 : static_cast<std::size_t>(std::find(key, key + entry.keyLength, '\0') - key);
    const std::string name(key == nullptr ? "" : key, length);
    VN_Field field(name.c_str(), kTextCode);
    field.SetIndex(entry.pointer);
    m_polygons.push_back(std::move(field));
    return vn_ret::Success;
}
