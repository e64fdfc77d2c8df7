// VN_Field: the kind table of the field codes, construction, labels and display templates, display text
// and comparisons. The conversions between kinds are in VN_FieldConversions.cpp.
#include "VN_Doc/VN_Field.h"

#include <array>
#include <compare>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "VN_FieldItems.h"

namespace {

using K = VN_FieldKind;
using namespace VN_FieldItems;

constexpr std::array<VN_FieldKind, 69> kFieldKindTable = [] {
    using C = VN_FieldCode;
    std::array<VN_FieldKind, 69> table{};
    // The ten value kinds are also codes: code 2 has kind 2. TakeKindIfUntyped depends on this
    // when it builds a field from nothing but the number of a kind.
    for (std::uint32_t code = 0; code <= 9; ++code)
        table[code] = static_cast<VN_FieldKind>(code);
    auto each = [&table](VN_FieldKind kind, std::initializer_list<VN_FieldCode> codes) {
        for (const VN_FieldCode code : codes)
            table[ToNumber(code)] = kind;
    };
    // Both ends belong to the range, and so does each code numbered between them, even one that is
    // not named here. A code inserted into the middle of a range takes its kind.
    auto range = [&table](VN_FieldKind kind, VN_FieldCode first, VN_FieldCode last) {
        for (std::uint32_t code = ToNumber(first); code <= ToNumber(last); ++code)
            table[code] = kind;
    };
    // For a code set twice the later statement wins, so a line for single codes that refines a
    // range has to stand after that range. A code set nowhere keeps kind 0 from the zero-filled
    // table.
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

// Every alternative sits at the index of its kind.
static_assert(std::variant_size_v<VN_FieldValue> == 10);
// FreshValue uses the number of a kind as the index of the alternative, so moving an alternative
// in the variant would give fields a value of the wrong type.
static_assert(std::is_same_v<std::variant_alternative_t<1, VN_FieldValue>, CZEB_String>);
static_assert(std::is_same_v<std::variant_alternative_t<2, VN_FieldValue>, std::int32_t>);
static_assert(std::is_same_v<std::variant_alternative_t<7, VN_FieldValue>, VN_FieldFlag>);
static_assert(std::is_same_v<std::variant_alternative_t<9, VN_FieldValue>, float>);

// A fresh value of the kind: empty, 0, or the flag 'Y'.
template <std::size_t... Kinds>
VN_FieldValue FreshValue(VN_FieldKind kind, std::index_sequence<Kinds...>) {
    // emplace needs an index known at compile time, but the kind is known only at run time. The
    // fold below tries each index and emplaces the one that equals the kind; a kind that equals
    // none leaves the first alternative.
    VN_FieldValue value;
    ((static_cast<std::size_t>(kind) == Kinds ? static_cast<void>(value.emplace<Kinds>()) : void()), ...);
    return value;
}
VN_FieldValue FreshValue(std::uint32_t code) {
    return FreshValue(VN_KindOfCode(code), std::make_index_sequence<std::variant_size_v<VN_FieldValue>>{});
}

std::string TrimEnd(std::string text, std::string_view set) {
    // For "AB  " the last character kept is at 1, and the text is erased from 2 on. A text made up
    // of nothing but characters of the set has no such position and becomes empty.
    const std::size_t end = text.find_last_not_of(set);
    text.erase(end == std::string::npos ? 0 : end + 1);
    return text;
}
constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";

std::partial_ordering CompareValues(const std::monostate&, const std::monostate&) {
    return std::partial_ordering::equivalent;  // two untyped fields
}
std::partial_ordering CompareValues(const CZEB_String& a, const CZEB_String& b) {
    return a.Compare(b.GetString()) <=> 0;
}
// For floating-point items the result can be unordered, when one of them is NaN. That is why the
// comparisons use partial_ordering throughout.
template <class T>
std::partial_ordering CompareValues(const T& a, const T& b) {
    return a <=> b;
}
template <class T>
std::partial_ordering CompareValues(const std::vector<T>& a, const std::vector<T>& b) {
    // The first differing item decides: {1, 5} comes after {1, 3, 9} because 5 > 3. Only when the
    // shorter list is a prefix of the other do the lengths count, so {1} comes before {1, 0}.
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        const std::partial_ordering order = CompareValues(a[i], b[i]);
        // An unordered result is also != 0, so a NaN ends the comparison here and the items behind
        // it are not looked at.
        if (order != 0) return order;
    }
    return a.size() <=> b.size();
}

}  // namespace

// Codes from 69 up lie outside the table and are answered as Untyped, so a caller may pass a
// number without checking it first.
VN_FieldKind VN_KindOfCode(std::uint32_t code) noexcept {
    return code < kFieldKindTable.size() ? kFieldKindTable[code] : VN_FieldKind::Untyped;
}

// ---- Construction -------------------------------------------------------------------------------------

VN_Field::VN_Field() : m_separator(",") {}

// The code settles the kind here. The value setters later convert what they get into this kind;
// they give the field another one only while it is untyped.
VN_Field::VN_Field(std::uint32_t code) : m_code(code), m_separator(","), m_value(FreshValue(code)) {}

// A constructor has no result: a flag given a text without Y or N stays 'Y'.
#define VN_FIELD_VALUE_CONSTRUCTOR(Type, Setter)                                                     \
    VN_Field::VN_Field(Type value, std::uint32_t code, std::uint32_t index, std::uint32_t precision) \
        : m_code(code),                                                                              \
          m_index(index),                                                                            \
          m_precision(precision),                                                                    \
          m_separator(","),                                                                          \
          m_value(FreshValue(code)) {                                                                \
        (void)Setter(value);                                                                         \
    }
// The initialisers first give the value the kind of the code, then the setter converts the
// argument into it. A double passed with the code Colour is therefore stored as a Long.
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
    // m_text is not copied: GetText fills it anew on each call, so the copy needs nothing from it.
    CopyMembers(other);
}

VN_Field& VN_Field::operator=(const VN_Field& other) {
    if (this != &other) {
        CopyMembers(other);
        // Assignment does replace the buffer behind GetText, so a reference obtained from this
        // field earlier shows the other field's last text afterwards.
        m_text = other.m_text;
    }
    return *this;
}

VN_Field::~VN_Field() = default;

// Both the copy constructor and the assignment go through here, so a member added to the class has
// to be added to this list or copies will lack it.
void VN_Field::CopyMembers(const VN_Field& other) {
    m_code = other.m_code;
    m_index = other.m_index;
    m_precision = other.m_precision;
    m_separator = other.m_separator;
    m_name = other.m_name;
    m_label = other.m_label;
    m_template = other.m_template;
    m_value = other.m_value;
}

// An untyped field is replaced as a whole, not just given a value: code, index, precision,
// separator, name, label and template all become those of a new field. Set them after the first
// value, or on a field that already has a kind.
void VN_Field::TakeKindIfUntyped(VN_FieldKind kind) {
    if (GetKind() == K::Untyped) *this = VN_Field(static_cast<std::uint32_t>(kind));
}

// Success does not say that the field has the kind asked for: a field that already has another one
// keeps it, together with its value.
vn_ret VN_Field::EnsureKind(VN_FieldKind kind) {
    TakeKindIfUntyped(kind);
    return vn_ret::Success;
}

// A new code starts the field over. Value, name, template, separator and index are those of a new
// field afterwards, so the other setters have to be called after this one.
vn_ret VN_Field::SetCode(std::uint32_t code) {
    *this = VN_Field(code);
    return vn_ret::Success;
}

// ---- Names, labels, templates --------------------------------------------------------------------------

void VN_Field::SetListSeparator(const char* separator) {
    // Null keeps the current separator. The empty text is accepted, and list items then follow
    // each other with nothing between them.
    if (separator) m_separator = separator;
}

void VN_Field::SetName(const char* name) {
    if (name) m_name = name;
}

// Index 3 and the name "Colour" give "[3] Colour". The numbered label is built in m_label, so the
// next numbered call overwrites what an earlier reference shows; the plain one refers to m_name
// itself.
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
    // Null or an empty text removes the template. The result is Refused even so, which here means
    // only that no template is set now.
    if (!displayTemplate || !*displayTemplate) {
        m_template.Empty();
        return vn_ret::Refused;
    }
    // A template of white space alone is empty after trimming and counts as no template, although
    // the result is Success.
    m_template = ToZeb(TrimEnd(displayTemplate, kWhiteSpace));
    return vn_ret::Success;
}

const CZEB_String& VN_Field::GetText() {
    (void)Format(m_text, true);  // an untyped field's text is empty
    return m_text;
}

void VN_Field::ApplyDisplayTemplate(CZEB_String& out, const CZEB_String& value) const {
    // An empty value stays empty, so the fixed text of a template, such as a unit, does not appear
    // without a value. A value of blanks is not empty and does get the fixed text.
    if (m_template.IsEmpty() || value.IsEmpty()) {
        out = value;
        return;
    }
    const std::string trimmedValue = TrimEnd(value.GetString(), " ");
    const std::string_view picture = m_template.GetString();
    auto isPlaceholder = [](char c) { return c == '9' || c == 'A' || c == 'a'; };
    std::string text;
    bool quoted = false;
    // The picture is copied character by character. With "999 mm" and the value "12", the first 9
    // puts in "12", the other two add nothing, and " mm" is copied: "12 mm".
    for (std::size_t i = 0; i < picture.size(); ++i) {
        const char c = picture[i];
        if (c == '\'') {
            // The quotes are not shown themselves, and what they enclose is copied as it stands.
            // "'No' 99" with the value 7 gives "No 7"; without quotes the o would become the
            // field's index. An unclosed quote holds to the end.
            quoted = !quoted;
        } else if (quoted) {
            text += c;
        } else if (isPlaceholder(c)) {
            // A run ends at the first character that is no placeholder, and the next run puts in
            // the whole value again: "99.99" with the value 5 gives "5.5".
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
    // Emptied before anything else, so that an untyped field, which returns Failed, leaves an
    // empty text. GetText and CompareTo ignore the result and rely on that.
    out.Empty();
    const bool withTemplate = useTemplate && !m_template.IsEmpty();
    const int precision = static_cast<int>(m_precision);
    // One item of display text, through the template when it applies.
    auto item = [&](const std::string& text) {
        if (!withTemplate) return ToZeb(text);
        CZEB_String shown;
        ApplyDisplayTemplate(shown, ToZeb(text));
        return shown;
    };
    // The template is applied to each item and not to the joined text: "99 m" shows the list 1, 2
    // as "1 m,2 m" with the comma as separator.
    auto joined = [&](const auto& list) {
        CZEB_String text;
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (i) text += m_separator;
            text += item(ToText(list[i], precision));
        }
        return text;
    };
    // Pairs of a size or coordinate field; any other point list shows its numbers one by one.
    auto points = [&](const std::vector<double>& list) {
        // Integer division: a last number without a partner is not shown, so five numbers give two
        // pairs. The texts made of pairs do not go through the template.
        const std::size_t pairs = list.size() / 2;
        auto pair = [&](std::size_t i) {
            return std::pair{ToText(list[2 * i], precision), ToText(list[2 * i + 1], precision)};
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
            // One pair alone is shown as (x, y). Several are numbered from 0, so two pairs read
            // 0(x, y),1(x, y) with the comma as separator.
            const bool single = list.size() == 2;
            for (std::size_t i = 0; i < pairs; ++i) {
                const auto [x, y] = pair(i);
                if (i) text += m_separator.GetString();
                if (!single) text += Decimal(static_cast<std::int32_t>(i));
                text += "(" + x + ", " + y + ")";
            }
        } else {
            return joined(list);
        }
        return ToZeb(text);
    };
    // Overload resolution picks the branch: the one for double lists is no template and so wins
    // over the one for lists in general, which in turn is more specialised than the last. A list
    // type without its own branch is joined item by item.
    return std::visit(Overloaded{[](const std::monostate&) { return vn_ret::Failed; },
                                 [&](const VN_FieldFlag& flag) {
                                     const std::uint32_t c = flag.character;
                                     // SetFlag stores whatever character it is given, so others
                                     // than Y and N can occur here; they are shown as one blank.
                                     out = item(c == 'Y' ? "Y" : c == 'N' ? "N" : " ");
                                     return vn_ret::Success;
                                 },
                                 [&](const std::vector<double>& list) {
                                     out = points(list);
                                     return vn_ret::Success;
                                 },
                                 [&]<class T>(const std::vector<T>& list) {
                                     out = joined(list);
                                     return vn_ret::Success;
                                 },
                                 [&]<class T>(const T& value) {
                                     out = item(ToText(value, precision));
                                     return vn_ret::Success;
                                 }},
                      m_value);
}

// ---- Comparisons ----------------------------------------------------------------------------------------

std::partial_ordering VN_Field::CompareTo(const VN_Field& other) const {
    // Fields of different kinds are ordered by their texts, without template and not by amount.
    // Precision and separator of each field take part, so a Long and a Double of equal amount are
    // equal only if both give the same text.
    if (GetKind() != other.GetKind()) {
        CZEB_String mine, theirs;
        // An untyped field compares as the empty text.
        (void)Format(mine, false);
        (void)other.Format(theirs, false);
        return CompareValues(mine, theirs);
    }
    // The same kind: the same alternative.
    return std::visit(
        [&other](const auto& mine) {
            return CompareValues(mine, std::get<std::decay_t<decltype(mine)>>(other.m_value));
        },
        m_value);
}

// With a NaN in either value, ==, <= and >= can all be false, even for a field compared with
// itself. A false <= therefore does not prove that this field is the greater one.
bool VN_Field::operator==(const VN_Field& other) const {
    return CompareTo(other) == 0;
}
bool VN_Field::operator<=(const VN_Field& other) const {
    return CompareTo(other) <= 0;
}
bool VN_Field::operator>=(const VN_Field& other) const {
    return CompareTo(other) >= 0;
}
