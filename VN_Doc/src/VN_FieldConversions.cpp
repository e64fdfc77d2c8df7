// VN_Field's setters and getters: a value of one type converted into the field's kind, and the field's value
// converted into the type asked for. A scalar counts as a list of one item.
#include <span>
#include <type_traits>

#include "VN_Doc/VN_Field.h"
#include "VN_FieldItems.h"

namespace {

using K = VN_FieldKind;
using namespace VN_FieldItems;

// The flag a setter's items give: a text's first of "YyNn" (0 for none); a number nonzero, or a list's
// first number equal to 1.
char FlagFrom(std::span<const char* const> items, bool) {
    // front() needs an item: SetText, which passes this item type, hands over exactly one, and
    // never a null pointer.
    return FlagFromText(items.front());
}
char FlagFrom(std::span<const CZEB_String> items, bool) {
    // The span comes from a caller's list and may be empty, so the item is fetched through FirstOf
    // and not with front().
    return FlagFromText(FirstOf(items).GetString());
}
template <class Number>
char FlagFrom(std::span<const Number> items, bool list) {
    // The single number 5 gives Y because it is not 0, but the list {5} gives N because its first
    // number is not 1. The list {1, 0} gives Y.
    const Number first = FirstOf(items);
    return FlagOf(list ? first == Number{1} : first != Number{0});
}

// The items as one text, the separator between them.
template <class Item>
CZEB_String Joined(std::span<const Item> items, const CZEB_String& separator, int precision) {
    // A single item needs no separator and is converted directly. An empty list passes through the
    // loop below without a step and gives the empty text.
    if (items.size() == 1) return Convert<CZEB_String>(items.front(), precision);
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i) text += separator.GetString();
        text += ToText(items[i], precision);
    }
    return ToZeb(text);
}

}  // namespace

// ---- Setters ----------------------------------------------------------------------------------------------

template <class Item>
vn_ret VN_Field::Assign(std::span<const Item> items, bool list) {
    // The field keeps its kind and the items are converted into it. An untyped field has no
    // alternative to convert into and fails, which is why each setter calls TakeKindIfUntyped
    // first.
    const int precision = static_cast<int>(m_precision);
    return std::visit(Overloaded{[](std::monostate&) { return vn_ret::Failed; },
                                 [&](CZEB_String& text) {
                                     // A text is copied into the field's own buffer, not through a
                                     // temporary string: one allocation fewer on the records' decode path.
                                     if constexpr (std::is_same_v<Item, const char*>)
                                         text = items.front();
                                     else
                                         text = Joined(items, m_separator, precision);
                                     return vn_ret::Success;
                                 },
                                 [&](VN_FieldFlag& flag) {
                                     const char c = FlagFrom(items, list);
                                     // A text without any of the four letters, such as "12",
                                     // leaves the flag as it was.
                                     if (!c) return vn_ret::Refused;
                                     flag.character = static_cast<unsigned char>(c);
                                     return vn_ret::Success;
                                 },
                                 [&]<class T>(std::vector<T>& target) {
                                     // Only a list of the same type replaces the target;
                                     // everything else is appended. On a LongList holding {1, 2},
                                     // SetLongList({3}) leaves {3}, while SetLong(3) and
                                     // SetPointList({3.0}) both leave {1, 2, 3}.
                                     if constexpr (std::is_same_v<T, Item>) {
                                         if (list) {
                                             target.assign(items.begin(), items.end());
                                             return vn_ret::Success;
                                         }
                                     }
                                     // On a point list each single number is appended by itself,
                                     // so two SetDouble calls add one coordinate pair.
                                     for (const Item& item : items)
                                         target.push_back(Convert<T>(item, precision));
                                     return vn_ret::Success;
                                 },
                                 [&]<class T>(T& target) {
                                     // A scalar field takes the first item and drops the rest: the
                                     // list {7, 8} stored in a Long field leaves 7.
                                     target = Convert<T>(FirstOf(items), precision);
                                     return vn_ret::Success;
                                 }},
                      m_value);
}

vn_ret VN_Field::SetText(const char* text) {
    // Null counts as the empty text: a String field is emptied, and a Flag field answers Refused
    // because the text has no Y or N.
    if (!text) text = "";
    TakeKindIfUntyped(K::String);
    const char* const items[] = {text};
    return Assign(std::span<const char* const>(items), false);
}

vn_ret VN_Field::SetLong(std::int32_t value) {
    TakeKindIfUntyped(K::Long);
    // The value is passed as a span of one item that is valid only during the call. The false
    // marks it as a single value: a 5 then sets a flag to Y and is appended to a list.
    return Assign(std::span<const std::int32_t>(&value, 1), false);
}

vn_ret VN_Field::SetDouble(double value) {
    TakeKindIfUntyped(K::Double);
    return Assign(std::span<const double>(&value, 1), false);
}

vn_ret VN_Field::SetStringList(const std::vector<CZEB_String>& value) {
    TakeKindIfUntyped(K::StringList);
    // The true marks the items as a list, which decides two things in Assign: a target list of the
    // same type is replaced, and a number counts as Y only when it is 1.
    return Assign(std::span<const CZEB_String>(value), true);
}

vn_ret VN_Field::SetLongList(const std::vector<std::int32_t>& value) {
    TakeKindIfUntyped(K::LongList);
    return Assign(std::span<const std::int32_t>(value), true);
}

vn_ret VN_Field::SetPointList(const std::vector<double>& value) {
    TakeKindIfUntyped(K::PointList);
    // The count of numbers is not checked. For a coordinate code Format shows whole pairs only, so
    // three numbers appear as one pair.
    return Assign(std::span<const double>(value), true);
}

vn_ret VN_Field::SetShort(std::int16_t value) {
    TakeKindIfUntyped(K::Short);
    std::int16_t* const own = std::get_if<std::int16_t>(&m_value);
    // Widening to 32 bits loses nothing, so the conversion for Long serves every other kind. The
    // field has a kind by now, and SetLong does not change it.
    if (own == nullptr) return SetLong(value);
    *own = value;
    return vn_ret::Success;
}

vn_ret VN_Field::SetFloat(float value) {
    TakeKindIfUntyped(K::Float);
    float* const own = std::get_if<float>(&m_value);
    // The float is widened before it is converted, so its rounding can become visible: 0.1f stored
    // in a Double field is 0.10000000149, not 0.1.
    if (own == nullptr) return SetDouble(value);
    *own = value;
    return vn_ret::Success;
}

vn_ret VN_Field::SetFlag(char flag) {
    TakeKindIfUntyped(K::Flag);
    VN_FieldFlag* const own = std::get_if<VN_FieldFlag>(&m_value);
    // In a field of another kind the flag becomes a number: Y is 1, everything else, a small y
    // included, is 0. A String field thus receives the text of that number and not the letter.
    if (own == nullptr) return SetLong(flag == 'Y' ? 1 : 0);
    own->character = static_cast<unsigned char>(flag);
    return vn_ret::Success;
}

// ---- Getters ----------------------------------------------------------------------------------------------

template <class Number>
vn_ret VN_Field::GetNumber(Number& out) const {
    // A list answers with its first number. A list of texts is refused, though a single text is
    // converted. On Failed and Refused out keeps its old value, so the caller has to look at the
    // result.
    return std::visit(Overloaded{[](const std::monostate&) { return vn_ret::Failed; },
                                 [](const std::vector<CZEB_String>&) { return vn_ret::Refused; },
                                 [&]<class T>(const std::vector<T>& list) {
                                     out = Convert<Number>(FirstOf(std::span<const T>(list)), 0);
                                     return vn_ret::Success;
                                 },
                                 [&]<class T>(const T& value) {
                                     out = Convert<Number>(value, 0);
                                     return vn_ret::Success;
                                 }},
                      m_value);
}

// Appends each item; a list of the same type replaces out.
template <class Number>
vn_ret VN_Field::GetNumberList(std::vector<Number>& out) const {
    // With out holding {9}, a LongList {1, 2} read as longs leaves {1, 2}, but read as doubles
    // leaves {9, 1, 2}. Pass an empty vector to get the same contents either way.
    return std::visit(Overloaded{[](const std::monostate&) { return vn_ret::Failed; },
                                 [&]<class T>(const std::vector<T>& list) {
                                     if constexpr (std::is_same_v<T, Number>) {
                                         out = list;
                                     } else {
                                         for (const T& item : list)
                                             out.push_back(Convert<Number>(item, 0));
                                     }
                                     return vn_ret::Success;
                                 },
                                 [&]<class T>(const T& value) {
                                     // A single value is appended even when it has the type asked
                                     // for: a Long 5 turns {9} into {9, 5}.
                                     out.push_back(Convert<Number>(value, 0));
                                     return vn_ret::Success;
                                 }},
                      m_value);
}

vn_ret VN_Field::GetLong(std::int32_t& out) const {
    return GetNumber(out);
}

vn_ret VN_Field::GetDouble(double& out) const {
    return GetNumber(out);
}

vn_ret VN_Field::GetShort(std::int16_t& out) const {
    if (const std::int16_t* own = std::get_if<std::int16_t>(&m_value)) {
        out = *own;
        return vn_ret::Success;
    }
    std::int32_t value = 0;
    const vn_ret rc = GetLong(value);
    // A number too large for 16 bits is not refused: the call still returns Success, with a value
    // that differs from the stored one.
    if (rc == vn_ret::Success) out = Low16(value);
    return rc;
}

vn_ret VN_Field::GetFloat(float& out) const {
    if (const float* own = std::get_if<float>(&m_value)) {
        out = *own;
        return vn_ret::Success;
    }
    double value = 0.0;
    const vn_ret rc = GetDouble(value);
    // Narrowing may round: the Long 16777217 is exact as a double but comes out as the float
    // 16777216.
    if (rc == vn_ret::Success) out = static_cast<float>(value);
    return rc;
}

vn_ret VN_Field::GetFlag(char& out) const {
    if (const VN_FieldFlag* own = std::get_if<VN_FieldFlag>(&m_value)) {
        out = static_cast<char>(own->character);
        return vn_ret::Success;
    }
    std::int32_t value = 0;
    // Whatever the reason, the result is Refused, also for an untyped field, for which GetLong
    // returns Failed.
    if (GetLong(value) != vn_ret::Success) return vn_ret::Refused;
    // Only 1 reads as Y. A Long field holding 5 reads as N, although SetLong(5) on a Flag field
    // stores Y.
    out = FlagOf(value == 1);
    return vn_ret::Success;
}

vn_ret VN_Field::GetStringList(std::vector<CZEB_String>& out) const {
    const int precision = static_cast<int>(m_precision);
    // Collected apart from out, which is replaced only on success. Unlike the number lists, this
    // getter never appends to what the caller already has.
    std::vector<CZEB_String> items;
    const vn_ret rc = std::visit(Overloaded{[](const std::monostate&) { return vn_ret::Failed; },
                                            [&]<class T>(const std::vector<T>& list) {
                                                items.reserve(list.size());
                                                for (const T& item : list)
                                                    items.push_back(Convert<CZEB_String>(item, precision));
                                                return vn_ret::Success;
                                            },
                                            [&]<class T>(const T& value) {
                                                items.push_back(Convert<CZEB_String>(value, precision));
                                                return vn_ret::Success;
                                            }},
                                 m_value);
    if (rc == vn_ret::Success) out = std::move(items);
    return rc;
}

vn_ret VN_Field::GetLongList(std::vector<std::int32_t>& out) const {
    return GetNumberList(out);
}

vn_ret VN_Field::GetPointList(std::vector<double>& out) const {
    return GetNumberList(out);
}
