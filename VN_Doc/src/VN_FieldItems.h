// The conversions of one item of a field value (a scalar, or one item of a list) into another item type,
// shared by VN_Field's setters, getters and display text. Internal to VN_Doc.
#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <type_traits>

#include "VN_Doc/VN_Field.h"
#include "kernel/Arithmetic.h"
#include "kernel/NumberText.h"

namespace VN_FieldItems {

// One visitor out of several lambdas.
template <class... Lambdas>
struct Overloaded : Lambdas... {
    using Lambdas::operator()...;
};
template <class... Lambdas>
Overloaded(Lambdas...) -> Overloaded<Lambdas...>;

inline CZEB_String ToZeb(const std::string& text) {
    return CZEB_String(text.c_str(), static_cast<int>(text.size()));
}
inline std::string Decimal(std::int32_t value) {
    return kernel::_ltoa(value, 10);
}
inline std::int16_t Low16(std::int32_t value) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
}
inline char FlagOf(bool yes) {
    return yes ? 'Y' : 'N';
}
// The first of "YyNn" in a text as 'Y' or 'N'; 0 when none occurs.
inline char FlagFromText(const char* text) {
    const char* hit = std::strpbrk(text, "YyNn");
    if (!hit) return 0;
    return (*hit == 'Y' || *hit == 'y') ? 'Y' : 'N';
}

// Items: texts (const char*, CZEB_String), numbers (std::int32_t, double, std::int16_t, float) and flags.
// Texts become numbers through the kernel's atol and atof, doubles become integers truncated toward zero,
// a flag is 1 for 'Y' and 0 otherwise.
inline std::int32_t ToLong(const char* text) {
    return kernel::atol(text);
}
inline std::int32_t ToLong(const CZEB_String& text) {
    return kernel::atol(text.GetString());
}
inline std::int32_t ToLong(std::int32_t value) {
    return value;
}
inline std::int32_t ToLong(std::int16_t value) {
    return value;
}
inline std::int32_t ToLong(double value) {
    return kernel::TruncateToInt32(value);
}
inline std::int32_t ToLong(float value) {
    return kernel::TruncateToInt32(value);
}
inline std::int32_t ToLong(VN_FieldFlag flag) {
    return flag.character == 'Y' ? 1 : 0;
}

inline double ToDouble(const char* text) {
    return kernel::atof(text);
}
inline double ToDouble(const CZEB_String& text) {
    return kernel::atof(text.GetString());
}
template <class Number>
requires std::is_arithmetic_v<Number>
double ToDouble(Number value) {
    return static_cast<double>(value);
}
inline double ToDouble(VN_FieldFlag flag) {
    return flag.character == 'Y' ? 1.0 : 0.0;
}

// Numbers in decimal, doubles and floats with "%.*lf" at the precision, a flag as "Y" or "N".
inline std::string ToText(const char* text, int) {
    return text;
}
inline std::string ToText(const CZEB_String& text, int) {
    return text.GetString();
}
inline std::string ToText(std::int32_t value, int) {
    return Decimal(value);
}
inline std::string ToText(std::int16_t value, int) {
    return Decimal(value);
}
inline std::string ToText(double value, int precision) {
    return kernel::FormatFixed(value, precision);
}
inline std::string ToText(float value, int precision) {
    return kernel::FormatFixed(value, precision);
}
inline std::string ToText(VN_FieldFlag flag, int) {
    return flag.character == 'Y' ? "Y" : "N";
}

// An item as a value of type Target (an alternative's scalar type or a list's item type).
template <class Target, class Item>
Target Convert(const Item& item, int precision) {
    if constexpr (std::is_same_v<Target, std::int32_t>) {
        return ToLong(item);
    } else if constexpr (std::is_same_v<Target, double>) {
        return ToDouble(item);
    } else if constexpr (std::is_same_v<Target, std::int16_t>) {
        return Low16(ToLong(item));
    } else if constexpr (std::is_same_v<Target, float>) {
        return static_cast<float>(ToDouble(item));
    } else {
        static_assert(std::is_same_v<Target, CZEB_String>);
        if constexpr (std::is_same_v<Item, CZEB_String> || std::is_same_v<Item, const char*>)
            return CZEB_String(item);
        else
            return ToZeb(ToText(item, precision));
    }
}

// The first item, or the empty text or 0 of an empty list (never a read past the end).
template <class Item>
Item FirstOf(std::span<const Item> items) {
    return items.empty() ? Item{} : items.front();
}

}  // namespace VN_FieldItems
