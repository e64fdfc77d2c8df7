// VN_Field: the kind table of the field codes, the conversions between kinds, display text and
// comparisons. Number text goes through the kernel's locale-independent atol/atof and "%.*lf".
#include "VN_Doc/VN_Field.h"

#include <array>
#include <compare>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>

#include "kernel/Arithmetic.h"
#include "kernel/NumberText.h"

namespace {

using K = VN_FieldKind;

constexpr std::array<VN_FieldKind, 69> kFieldKindTable = [] {
    using C = VN_FieldCode;
    std::array<VN_FieldKind, 69> table{};
    for (std::uint32_t code = 0; code <= 9; ++code)
        table[code] = static_cast<VN_FieldKind>(code);
    auto each = [&table](VN_FieldKind kind, std::initializer_list<VN_FieldCode> codes) {
        for (const VN_FieldCode code : codes)
            table[ToNumber(code)] = kind;
    };
    auto range = [&table](VN_FieldKind kind, VN_FieldCode first, VN_FieldCode last) {
        for (std::uint32_t code = ToNumber(first); code <= ToNumber(last); ++code)
            table[code] = kind;
    };
    each(K::Long, {C::RecordNgr, C::RecordType, C::ShownNumber, C::Parent, C::Child, C::ElementLink});
    each(K::Flag, {C::HasExtraBlock});
    each(K::LongList, {C::ParentList, C::ChildList, C::ElementLinkList});
    range(K::Flag, C::DeleteFlag, C::UnusedFlag27);
    each(K::LongList, {C::VisibilityBits});
    range(K::Long, C::Colour, C::GroupTopGr);
    range(K::Flag, C::GroupDeleteFlag, C::GroupAppendFlag);
    each(K::Double, {C::SymbolSize, C::SymbolAngle, C::TextAngle, C::TextSlant, C::TextSpace, C::LineLength});
    each(K::Long, {C::SymbolNumber, C::TextFont, C::MarkerNumber, C::LineXHatch, C::LineXHatchStyle,
                   C::LineVertexCount});
    each(K::PointList,
         {C::SymbolCoordinate, C::TextSize, C::TextCoordinate, C::MarkerCoordinate, C::LineVertices});
    each(K::String, {C::Text, C::FenceName});
    each(K::LongList, {C::LineCompressionType});
    each(K::Flag, {C::LineEllipseEncoded, C::LineSplineEncoded});
    return table;
}();

CZEB_String ToZeb(const std::string& text) {
    return CZEB_String(text.c_str(), static_cast<int>(text.size()));
}
std::string Decimal(std::int32_t value) {
    return kernel::_ltoa(value, 10);
}
std::int32_t Truncate(double value) {
    return kernel::TruncateToInt32(value);
}
std::int16_t Low16(std::int32_t value) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
}
char FlagOf(bool yes) {
    return yes ? 'Y' : 'N';
}

// The first of "YyNn" in a text as 'Y' or 'N'; 0 when none occurs.
char FlagFromText(const char* text) {
    const char* hit = std::strpbrk(text, "YyNn");
    if (!hit) return 0;
    return (*hit == 'Y' || *hit == 'y') ? 'Y' : 'N';
}

// The first item of a list, or 0 for an empty one (never a read past the end).
template <class T>
T FirstOf(const std::vector<T>& list) {
    return list.empty() ? T{} : list.front();
}
const char* FirstText(const std::vector<CZEB_String>& list) {
    return list.empty() ? "" : list.front().GetString();
}

std::string TrimEnd(std::string text, std::string_view set) {
    const std::size_t end = text.find_last_not_of(set);
    text.erase(end == std::string::npos ? 0 : end + 1);
    return text;
}
constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";

template <class T>
std::partial_ordering CompareValues(const T& a, const T& b) {
    return a <=> b;
}
std::partial_ordering CompareValues(const CZEB_String& a, const CZEB_String& b) {
    return a.Compare(b.GetString()) <=> 0;
}
template <class T>
std::partial_ordering CompareLists(const std::vector<T>& a, const std::vector<T>& b) {
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        const std::partial_ordering order = CompareValues(a[i], b[i]);
        if (order != 0) return order;
    }
    return a.size() <=> b.size();
}

}  // namespace

VN_FieldKind VN_KindOfCode(std::uint32_t code) noexcept {
    return code < kFieldKindTable.size() ? kFieldKindTable[code] : VN_FieldKind::Untyped;
}

// ---- Construction -------------------------------------------------------------------------------------

VN_Field::VN_Field() : m_separator(",") {}

VN_Field::VN_Field(std::uint32_t code) : m_code(code), m_separator(",") {}

#define VN_FIELD_VALUE_CONSTRUCTOR(Type, Setter)                                                     \
    VN_Field::VN_Field(Type value, std::uint32_t code, std::uint32_t index, std::uint32_t precision) \
        : m_code(code), m_index(index), m_precision(precision), m_separator(",") {                   \
        Setter(value);                                                                               \
    }
VN_FIELD_VALUE_CONSTRUCTOR(const char*, SetText)
VN_FIELD_VALUE_CONSTRUCTOR(std::int32_t, SetLong)
VN_FIELD_VALUE_CONSTRUCTOR(double, SetDouble)
VN_FIELD_VALUE_CONSTRUCTOR(const std::vector<CZEB_String>&, SetStringList)
VN_FIELD_VALUE_CONSTRUCTOR(const std::vector<std::int32_t>&, SetLongList)
VN_FIELD_VALUE_CONSTRUCTOR(const std::vector<double>&, SetPointList)
VN_FIELD_VALUE_CONSTRUCTOR(std::int16_t, SetShort)
VN_FIELD_VALUE_CONSTRUCTOR(float, SetFloat)
VN_FIELD_VALUE_CONSTRUCTOR(char, SetFlag)
#undef VN_FIELD_VALUE_CONSTRUCTOR

VN_Field::VN_Field(const VN_Field& other) {
    CopyMembers(other);
}

VN_Field& VN_Field::operator=(const VN_Field& other) {
    if (this != &other) {
        CopyMembers(other);
        m_text = other.m_text;
    }
    return *this;
}

VN_Field::~VN_Field() = default;

void VN_Field::CopyMembers(const VN_Field& other) {
    m_code = other.m_code;
    m_index = other.m_index;
    m_precision = other.m_precision;
    m_separator = other.m_separator;
    m_name = other.m_name;
    m_label = other.m_label;
    m_template = other.m_template;
    m_string = other.m_string;
    m_long = other.m_long;
    m_double = other.m_double;
    m_stringList = other.m_stringList;
    m_longList = other.m_longList;
    m_pointList = other.m_pointList;
    m_short = other.m_short;
    m_float = other.m_float;
    m_flag = other.m_flag;
}

// ---- Names, labels, templates --------------------------------------------------------------------------

void VN_Field::SetListSeparator(const char* separator) {
    if (separator) m_separator = separator;
}

void VN_Field::SetName(const char* name) {
    if (name) m_name = name;
}

const CZEB_String& VN_Field::GetLabel(bool numbered) {
    if (!numbered) return m_name;
    std::string label = "[";  // appended piece by piece: g++ 12 warns falsely on "[" + std::string
    label += Decimal(static_cast<std::int32_t>(m_index));
    label += "] ";
    label += m_name.GetString();
    m_label = ToZeb(label);
    return m_label;
}

vn_ret VN_Field::SetDisplayTemplate(const char* displayTemplate) {
    if (!displayTemplate || !*displayTemplate) {
        m_template.Empty();
        return vn_ret::Refused;
    }
    m_template = ToZeb(TrimEnd(displayTemplate, kWhiteSpace));
    return vn_ret::Success;
}

const CZEB_String& VN_Field::GetText() {
    Format(m_text, true);
    return m_text;
}

void VN_Field::ApplyDisplayTemplate(CZEB_String& out, const CZEB_String& value) const {
    if (m_template.IsEmpty() || value.IsEmpty()) {
        out = value;
        return;
    }
    const std::string trimmedValue = TrimEnd(value.GetString(), " ");
    const std::string_view picture = m_template.GetString();
    auto isPlaceholder = [](char c) { return c == '9' || c == 'A' || c == 'a'; };
    std::string text;
    bool quoted = false;
    for (std::size_t i = 0; i < picture.size(); ++i) {
        const char c = picture[i];
        if (c == '\'') {
            quoted = !quoted;
        } else if (quoted) {
            text += c;
        } else if (isPlaceholder(c)) {
            if (i == 0 || !isPlaceholder(picture[i - 1])) text += trimmedValue;  // once per run
        } else if (c == 'O' || c == 'o') {
            text += Decimal(static_cast<std::int32_t>(m_index));
        } else {
            text += c;
        }
    }
    out = ToZeb(TrimEnd(std::move(text), kWhiteSpace));
}

// ---- Display text ----------------------------------------------------------------------------------------

vn_ret VN_Field::Format(CZEB_String& out, bool useTemplate) const {
    out.Empty();
    const bool withTemplate = useTemplate && !m_template.IsEmpty();
    const int precision = static_cast<int>(m_precision);
    auto fixed = [precision](double v) { return kernel::FormatFixed(v, precision); };
    // One item of display text, through the template when it applies.
    auto item = [&](const std::string& text) {
        if (!withTemplate) return ToZeb(text);
        CZEB_String shown;
        ApplyDisplayTemplate(shown, ToZeb(text));
        return shown;
    };
    auto joined = [&](std::size_t count, auto itemText) {
        CZEB_String text;
        for (std::size_t i = 0; i < count; ++i) {
            if (i) text += m_separator;
            text += item(itemText(i));
        }
        return text;
    };

    switch (GetKind()) {
        case K::String:
            out = item(m_string.GetString());
            break;
        case K::Long:
            out = item(Decimal(m_long));
            break;
        case K::Double:
            out = item(fixed(m_double));
            break;
        case K::Flag:
            out = item(m_flag == 'Y' ? "Y" : m_flag == 'N' ? "N" : " ");
            break;
        case K::Short:
            out = item(Decimal(m_short));
            break;
        case K::Float:
            out = item(fixed(m_float));
            break;
        case K::StringList:
            out = joined(m_stringList.size(),
                         [&](std::size_t i) { return std::string(m_stringList[i].GetString()); });
            break;
        case K::LongList:
            out = joined(m_longList.size(), [&](std::size_t i) { return Decimal(m_longList[i]); });
            break;
        case K::PointList: {
            const std::size_t pairs = m_pointList.size() / 2;
            auto pair = [&](std::size_t i) {
                return std::pair{fixed(m_pointList[2 * i]), fixed(m_pointList[2 * i + 1])};
            };
            std::string text;
            if (HasCode(VN_FieldCode::TextSize)) {
                for (std::size_t i = 0; i < pairs; ++i) {
                    const auto [w, h] = pair(i);
                    if (i) text += m_separator.GetString();
                    text += "width=" + w + ", height=" + h;
                }
            } else if (HasCode(VN_FieldCode::SymbolCoordinate) || HasCode(VN_FieldCode::TextCoordinate) ||
                       HasCode(VN_FieldCode::MarkerCoordinate) || HasCode(VN_FieldCode::LineVertices)) {
                const bool single = m_pointList.size() == 2;
                for (std::size_t i = 0; i < pairs; ++i) {
                    const auto [x, y] = pair(i);
                    if (i) text += m_separator.GetString();
                    if (!single) text += Decimal(static_cast<std::int32_t>(i));
                    text += "(" + x + ", " + y + ")";
                }
            } else {
                out = joined(m_pointList.size(), [&](std::size_t i) { return fixed(m_pointList[i]); });
                break;
            }
            out = ToZeb(text);
            break;
        }
        default:
            return vn_ret::Failed;
    }
    return vn_ret::Success;
}

// ---- Kind changes
// ---------------------------------------------------------------------------------------------

vn_ret VN_Field::EnsureKind(VN_FieldKind kind) {
    if (GetKind() == K::Untyped) *this = VN_Field(static_cast<std::uint32_t>(kind));
    return vn_ret::Success;
}

vn_ret VN_Field::SetCode(std::uint32_t code) {
    *this = VN_Field(code);
    return vn_ret::Success;
}

// ---- Setters
// ----------------------------------------------------------------------------------------------------

vn_ret VN_Field::SetText(const char* text) {
    if (!text) text = "";
    EnsureKind(K::String);
    switch (GetKind()) {
        case K::String:
            m_string = text;
            break;
        case K::Long:
            m_long = kernel::atol(text);
            break;
        case K::Double:
            m_double = kernel::atof(text);
            break;
        case K::StringList:
            m_stringList.emplace_back(text);
            break;
        case K::LongList:
            m_longList.push_back(kernel::atol(text));
            break;
        case K::PointList:
            m_pointList.push_back(kernel::atof(text));
            break;
        case K::Flag: {
            const char flag = FlagFromText(text);
            if (!flag) return vn_ret::Refused;
            m_flag = static_cast<unsigned char>(flag);
            break;
        }
        case K::Short:
            m_short = Low16(kernel::atoi(text));
            break;
        case K::Float:
            m_float = static_cast<float>(kernel::atof(text));
            break;
        default:
            return vn_ret::Failed;
    }
    return vn_ret::Success;
}

vn_ret VN_Field::SetLong(std::int32_t value) {
    EnsureKind(K::Long);
    switch (GetKind()) {
        case K::String:
            m_string = ToZeb(Decimal(value));
            break;
        case K::Long:
            m_long = value;
            break;
        case K::Double:
            m_double = value;
            break;
        case K::StringList:
            m_stringList.push_back(ToZeb(Decimal(value)));
            break;
        case K::LongList:
            m_longList.push_back(value);
            break;
        case K::PointList:
            m_pointList.push_back(value);
            break;
        case K::Flag:
            m_flag = static_cast<unsigned char>(FlagOf(value != 0));
            break;
        case K::Short:
            m_short = Low16(value);
            break;
        case K::Float:
            m_float = static_cast<float>(value);
            break;
        default:
            return vn_ret::Failed;
    }
    return vn_ret::Success;
}

vn_ret VN_Field::SetDouble(double value) {
    EnsureKind(K::Double);
    switch (GetKind()) {
        case K::String:
            m_string = kernel::FormatFixed(value, static_cast<int>(m_precision)).c_str();
            break;
        case K::Long:
            m_long = Truncate(value);
            break;
        case K::Double:
            m_double = value;
            break;
        case K::StringList:
            m_stringList.emplace_back(kernel::FormatFixed(value, static_cast<int>(m_precision)).c_str());
            break;
        case K::LongList:
            m_longList.push_back(Truncate(value));
            break;
        case K::PointList:
            m_pointList.push_back(value);
            break;
        case K::Flag:
            m_flag = static_cast<unsigned char>(FlagOf(value != 0.0));
            break;
        case K::Short:
            m_short = Low16(Truncate(value));
            break;
        case K::Float:
            m_float = static_cast<float>(value);
            break;
        default:
            return vn_ret::Failed;
    }
    return vn_ret::Success;
}

vn_ret VN_Field::SetStringList(const std::vector<CZEB_String>& value) {
    EnsureKind(K::StringList);
    switch (GetKind()) {
        case K::String: {
            CZEB_String text;
            for (std::size_t i = 0; i < value.size(); ++i) {
                if (i) text += m_separator;
                text += value[i];
            }
            m_string = text;
            break;
        }
        case K::Long:
            m_long = kernel::atol(FirstText(value));
            break;
        case K::Double:
            m_double = kernel::atof(FirstText(value));
            break;
        case K::StringList:
            m_stringList = value;
            break;
        case K::LongList:
            for (const auto& item : value)
                m_longList.push_back(kernel::atol(item.GetString()));
            break;
        case K::PointList:
            for (const auto& item : value)
                m_pointList.push_back(kernel::atof(item.GetString()));
            break;
        case K::Flag: {
            const char flag = FlagFromText(FirstText(value));
            if (!flag) return vn_ret::Refused;
            m_flag = static_cast<unsigned char>(flag);
            break;
        }
        case K::Short:
            m_short = Low16(kernel::atoi(FirstText(value)));
            break;
        case K::Float:
            m_float = static_cast<float>(kernel::atof(FirstText(value)));
            break;
        default:
            return vn_ret::Failed;
    }
    return vn_ret::Success;
}

vn_ret VN_Field::SetLongList(const std::vector<std::int32_t>& value) {
    EnsureKind(K::LongList);
    switch (GetKind()) {
        case K::String: {
            std::string text;
            for (std::size_t i = 0; i < value.size(); ++i) {
                if (i) text += m_separator.GetString();
                text += Decimal(value[i]);
            }
            m_string = ToZeb(text);
            break;
        }
        case K::Long:
            m_long = FirstOf(value);
            break;
        case K::Double:
            m_double = FirstOf(value);
            break;
        case K::StringList:
            for (const std::int32_t item : value)
                m_stringList.push_back(ToZeb(Decimal(item)));
            break;
        case K::LongList:
            m_longList = value;
            break;
        case K::PointList:
            for (const std::int32_t item : value)
                m_pointList.push_back(item);
            break;
        case K::Flag:
            m_flag = static_cast<unsigned char>(FlagOf(FirstOf(value) == 1));
            break;
        case K::Short:
            m_short = Low16(FirstOf(value));
            break;
        case K::Float:
            m_float = static_cast<float>(FirstOf(value));
            break;
        default:
            return vn_ret::Failed;
    }
    return vn_ret::Success;
}

vn_ret VN_Field::SetPointList(const std::vector<double>& value) {
    EnsureKind(K::PointList);
    const int precision = static_cast<int>(m_precision);
    switch (GetKind()) {
        case K::String: {
            std::string text;
            for (std::size_t i = 0; i < value.size(); ++i) {
                if (i) text += m_separator.GetString();
                text += kernel::FormatFixed(value[i], precision);
            }
            m_string = ToZeb(text);
            break;
        }
        case K::Long:
            m_long = Truncate(FirstOf(value));
            break;
        case K::Double:
            m_double = FirstOf(value);
            break;
        case K::StringList:
            for (const double item : value)
                m_stringList.emplace_back(kernel::FormatFixed(item, precision).c_str());
            break;
        case K::LongList:
            for (const double item : value)
                m_longList.push_back(Truncate(item));
            break;
        case K::PointList:
            m_pointList = value;
            break;
        case K::Flag:
            m_flag = static_cast<unsigned char>(FlagOf(FirstOf(value) == 1.0));
            break;
        case K::Short:
            m_short = Low16(Truncate(FirstOf(value)));
            break;
        case K::Float:
            m_float = static_cast<float>(FirstOf(value));
            break;
        default:
            return vn_ret::Failed;
    }
    return vn_ret::Success;
}

vn_ret VN_Field::SetShort(std::int16_t value) {
    EnsureKind(K::Short);
    if (GetKind() != K::Short) return SetLong(value);
    m_short = value;
    return vn_ret::Success;
}

vn_ret VN_Field::SetFloat(float value) {
    EnsureKind(K::Float);
    if (GetKind() != K::Float) return SetDouble(value);
    m_float = value;
    return vn_ret::Success;
}

vn_ret VN_Field::SetFlag(char flag) {
    EnsureKind(K::Flag);
    if (GetKind() != K::Flag) return SetLong(flag == 'Y' ? 1 : 0);
    m_flag = static_cast<unsigned char>(flag);
    return vn_ret::Success;
}

// ---- Getters
// ---------------------------------------------------------------------------------------------------

vn_ret VN_Field::GetLong(std::int32_t& out) const {
    switch (GetKind()) {
        case K::String:
            out = kernel::atol(m_string.GetString());
            break;
        case K::Long:
            out = m_long;
            break;
        case K::Double:
            out = Truncate(m_double);
            break;
        case K::StringList:
            return vn_ret::Refused;
        case K::LongList:
            out = FirstOf(m_longList);
            break;
        case K::PointList:
            out = Truncate(FirstOf(m_pointList));
            break;
        case K::Flag:
            out = m_flag == 'Y' ? 1 : 0;
            break;
        case K::Short:
            out = m_short;
            break;
        case K::Float:
            out = Truncate(m_float);
            break;
        default:
            return vn_ret::Failed;
    }
    return vn_ret::Success;
}

vn_ret VN_Field::GetDouble(double& out) const {
    switch (GetKind()) {
        case K::String:
            out = kernel::atof(m_string.GetString());
            break;
        case K::Long:
            out = m_long;
            break;
        case K::Double:
            out = m_double;
            break;
        case K::StringList:
            return vn_ret::Refused;
        case K::LongList:
            out = FirstOf(m_longList);
            break;
        case K::PointList:
            out = FirstOf(m_pointList);
            break;
        case K::Flag:
            out = m_flag == 'Y' ? 1.0 : 0.0;
            break;
        case K::Short:
            out = m_short;
            break;
        case K::Float:
            out = m_float;
            break;
        default:
            return vn_ret::Failed;
    }
    return vn_ret::Success;
}

vn_ret VN_Field::GetShort(std::int16_t& out) const {
    if (GetKind() == K::Short) {
        out = m_short;
        return vn_ret::Success;
    }
    std::int32_t value = 0;
    const vn_ret rc = GetLong(value);
    if (rc == vn_ret::Success) out = Low16(value);
    return rc;
}

vn_ret VN_Field::GetFloat(float& out) const {
    if (GetKind() == K::Float) {
        out = m_float;
        return vn_ret::Success;
    }
    double value = 0.0;
    const vn_ret rc = GetDouble(value);
    if (rc == vn_ret::Success) out = static_cast<float>(value);
    return rc;
}

vn_ret VN_Field::GetFlag(char& out) const {
    if (GetKind() == K::Flag) {
        out = static_cast<char>(m_flag);
        return vn_ret::Success;
    }
    std::int32_t value = 0;
    if (GetLong(value) != vn_ret::Success) return vn_ret::Refused;
    out = FlagOf(value == 1);
    return vn_ret::Success;
}

vn_ret VN_Field::GetStringList(std::vector<CZEB_String>& out) const {
    const int precision = static_cast<int>(m_precision);
    std::vector<CZEB_String> items;
    switch (GetKind()) {
        case K::String:
            items.push_back(m_string);
            break;
        case K::Long:
            items.push_back(ToZeb(Decimal(m_long)));
            break;
        case K::Double:
            items.emplace_back(kernel::FormatFixed(m_double, precision).c_str());
            break;
        case K::StringList:
            items = m_stringList;
            break;
        case K::LongList:
            for (const std::int32_t item : m_longList)
                items.push_back(ToZeb(Decimal(item)));
            break;
        case K::PointList:
            for (const double item : m_pointList)
                items.emplace_back(kernel::FormatFixed(item, precision).c_str());
            break;
        case K::Flag:
            items.emplace_back(m_flag == 'Y' ? "Y" : "N");
            break;
        case K::Short:
            items.push_back(ToZeb(Decimal(m_short)));
            break;
        case K::Float:
            items.emplace_back(kernel::FormatFixed(m_float, precision).c_str());
            break;
        default:
            return vn_ret::Failed;
    }
    out = std::move(items);
    return vn_ret::Success;
}

vn_ret VN_Field::GetLongList(std::vector<std::int32_t>& out) const {
    switch (GetKind()) {
        case K::String:
            out.push_back(kernel::atol(m_string.GetString()));
            break;
        case K::Long:
            out.push_back(m_long);
            break;
        case K::Double:
            out.push_back(Truncate(m_double));
            break;
        case K::StringList:
            for (const auto& item : m_stringList)
                out.push_back(kernel::atol(item.GetString()));
            break;
        case K::LongList:
            out = m_longList;
            break;
        case K::PointList:
            for (const double item : m_pointList)
                out.push_back(Truncate(item));
            break;
        case K::Flag:
            out.push_back(m_flag == 'Y' ? 1 : 0);
            break;
        case K::Short:
            out.push_back(m_short);
            break;
        case K::Float:
            out.push_back(Truncate(m_float));
            break;
        default:
            return vn_ret::Failed;
    }
    return vn_ret::Success;
}

vn_ret VN_Field::GetPointList(std::vector<double>& out) const {
    switch (GetKind()) {
        case K::String:
            out.push_back(kernel::atof(m_string.GetString()));
            break;
        case K::Long:
            out.push_back(m_long);
            break;
        case K::Double:
            out.push_back(m_double);
            break;
        case K::StringList:
            for (const auto& item : m_stringList)
                out.push_back(kernel::atof(item.GetString()));
            break;
        case K::LongList:
            for (const std::int32_t item : m_longList)
                out.push_back(item);
            break;
        case K::PointList:
            out = m_pointList;
            break;
        case K::Flag:
            out.push_back(m_flag == 'Y' ? 1.0 : 0.0);
            break;
        case K::Short:
            out.push_back(m_short);
            break;
        case K::Float:
            out.push_back(m_float);
            break;
        default:
            return vn_ret::Failed;
    }
    return vn_ret::Success;
}

// ---- Comparisons
// ------------------------------------------------------------------------------------------------

std::partial_ordering VN_Field::CompareTo(const VN_Field& other) const {
    const VN_FieldKind kind = GetKind();
    if (kind != other.GetKind()) {
        CZEB_String mine, theirs;
        Format(mine, false);
        other.Format(theirs, false);
        return CompareValues(mine, theirs);
    }
    switch (kind) {
        case K::String:
            return CompareValues(m_string, other.m_string);
        case K::Long:
            return CompareValues(m_long, other.m_long);
        case K::Double:
            return CompareValues(m_double, other.m_double);
        case K::StringList:
            return CompareLists(m_stringList, other.m_stringList);
        case K::LongList:
            return CompareLists(m_longList, other.m_longList);
        case K::PointList:
            return CompareLists(m_pointList, other.m_pointList);
        case K::Flag:
            return CompareValues(m_flag, other.m_flag);
        case K::Short:
            return CompareValues(m_short, other.m_short);
        case K::Float:
            return CompareValues(m_float, other.m_float);
        default:
            return std::partial_ordering::equivalent;  // two untyped fields
    }
}

bool VN_Field::operator==(const VN_Field& other) const {
    return CompareTo(other) == 0;
}
bool VN_Field::operator<=(const VN_Field& other) const {
    return CompareTo(other) <= 0;
}
bool VN_Field::operator>=(const VN_Field& other) const {
    return CompareTo(other) >= 0;
}
