// VN_KeyValue kinds: key-byte codecs, the _stricmp order of texts and the "contains" tests.
#include "VN_Doc/VN_KeyValue.h"

#include <bit>
#include <cstring>
#include <limits>
#include <string>

#include "kernel/AnsiCase.h"
#include "kernel/NumberText.h"

namespace {

// Length of a key text: up to its NUL, never past length bytes.
uint32_t KeyTextLength(const uint8_t* key, uint32_t length) {
    // A null key counts as an empty text, whatever length comes with it.
    if (!key) return 0;
    // A six-byte key holding "AB", a NUL and three more bytes has length 2; without a NUL the full
    // length counts.
    const void* nul = std::memchr(key, 0, length);
    return nul ? static_cast<uint32_t>(static_cast<const uint8_t*>(nul) - key) : length;
}

// First position of needle in haystack ignoring case, or -1. An empty haystack contains nothing; an
// empty needle is found at the start of any other haystack.
int64_t FindNoCase(const char* hay, uint32_t hayLength, const char* needle, uint32_t needleLength) {
    if (hayLength == 0) return -1;
    if (needleLength == 0) return 0;
    if (needleLength > hayLength) return -1;
    // Both lengths are at least 1 here, so needle[0] exists, and a null key, which KeyTextLength
    // measures as 0, has already returned.
    const unsigned char first = kernel::AnsiToLower(static_cast<unsigned char>(needle[0]));
    for (uint32_t i = 0; i + needleLength <= hayLength; ++i) {
        if (kernel::AnsiToLower(static_cast<unsigned char>(hay[i])) != first) continue;
        uint32_t j = 1;
        while (j < needleLength && kernel::AnsiToLower(static_cast<unsigned char>(hay[i + j])) ==
                                       kernel::AnsiToLower(static_cast<unsigned char>(needle[j])))
            ++j;
        // A partial match restarts one position on: "aab" in "aaab" fails at 0 after two
        // characters and is found at 1.
        if (j == needleLength) return i;
    }
    return -1;
}

bool TextContains(const std::string& hay, const std::string& needle) {
    return FindNoCase(hay.data(), static_cast<uint32_t>(hay.size()), needle.data(),
                      static_cast<uint32_t>(needle.size())) >= 0;
}

// The number texts that "contains" compares. A short 0 is "0" like every other number, so that
// "containing 0" does not match every record.
template <typename T>
std::string NumberText(T v) {
    // Reals are compared as texts of seven significant digits, so two doubles that differ only
    // beyond the seventh digit look the same to "contains".
    if constexpr (std::is_floating_point_v<T>) {
        return kernel::_gcvt(static_cast<double>(v), 7);
    } else {
        return kernel::_ltoa(static_cast<int32_t>(v), 10);
    }
}

// Maps each number type to the unsigned type of equal width, which std::bit_cast requires and
// which keeps the byte shifts free of sign effects.
template <typename T>
struct UnsignedOf;
template <>
struct UnsignedOf<int32_t> {
    using type = uint32_t;
};
template <>
struct UnsignedOf<int16_t> {
    using type = uint16_t;
};
template <>
struct UnsignedOf<double> {
    using type = uint64_t;
};
template <>
struct UnsignedOf<float> {
    using type = uint32_t;
};

}  // namespace

// ---- base ----

int VN_KeyValue::SetFieldLength(uint32_t) {
    // The base ignores the length and returns 0; VN_StringValue stores it and returns 1.
    return 0;
}

// The operator reads "key OP value", but the helpers are asked from the value's side, so each one
// is mirrored. With the value "north", VN_OpContaining accepts the key "Northern" because
// IsContainedIn finds the value inside the key. Swapping a pair reverses the search.
bool VN_KeyValue::Compare(const uint8_t* key, uint32_t length) const {
    switch (m_operator) {
        case VN_OpAll:
            return true;
        case VN_OpEqual:
            return Equals(key, length);
        case VN_OpNotEqual:
            return NotEquals(key, length);
        case VN_OpLessOrEqual:
            return GreaterOrEqual(key, length);
        case VN_OpLess:
            return Greater(key, length);
        case VN_OpGreaterOrEqual:
            return LessOrEqual(key, length);
        case VN_OpGreater:
            return Less(key, length);
        case VN_OpContainedIn:
            return Contains(key, length);
        case VN_OpContaining:
            return IsContainedIn(key, length);
        case VN_OpBeginsWith:
            return IsPrefixOf(key, length);
        // An unknown operator matches no key.
        default:
            return false;
    }
}

// ---- text ----

VN_StringValue::VN_StringValue(const char* text) : VN_KeyValue(VN_KeyString) {
    SetText(text);
}

void VN_StringValue::SetText(const char* text) {
    if (!text) text = "";
    // Longer text is cut to leave room for the NUL, and strnlen reads no further than that limit.
    // m_length leaves the NUL out.
    const size_t n = strnlen(text, kCapacity - 1);
    std::memcpy(m_text.data(), text, n);
    m_text[n] = '\0';
    m_length = static_cast<uint32_t>(n);
}

void VN_StringValue::SetNull() {
    // A null text is one kNull character with length 1, distinct from the empty text of length 0
    // that SetText(nullptr) gives.
    m_text[0] = kNull;
    m_text[1] = '\0';
    m_length = 1;
}

int VN_StringValue::SetFieldLength(uint32_t length) {
    // This is the width of the field, kept apart from m_length; the text already held is not cut
    // to it.
    m_fieldLength = length;
    return 1;
}

void VN_StringValue::SetData(const uint8_t* key, uint32_t length) {
    uint32_t n = KeyTextLength(key, length);
    if (n > kCapacity - 1) n = kCapacity - 1;
    // The copy is skipped for an empty text, since key may then be null and memcpy must not be
    // given a null pointer.
    if (n) std::memcpy(m_text.data(), key, n);
    m_text[n] = '\0';
    m_length = n;
}

// VN_IndexKey places keys and chooses children by CompareKeys, so a changed order would make keys
// in existing trees unreachable. "abc" against "ABCD" is equal over three characters, then gives
// -1 for being shorter.
int VN_StringValue::CompareKeys(const uint8_t* a, uint32_t aLength, const uint8_t* b,
                                uint32_t bLength) const {
    const uint32_t na = KeyTextLength(a, aLength);
    const uint32_t nb = KeyTextLength(b, bLength);
    const uint32_t common = na < nb ? na : nb;
    // No NUL lies within the common length, so _strnicmp compares exactly those bytes.
    const int r =
        common ? kernel::_strnicmp(reinterpret_cast<const char*>(a), reinterpret_cast<const char*>(b), common)
               : 0;
    if (r != 0) return r < 0 ? -1 : 1;
    return na < nb ? -1 : (nb < na ? 1 : 0);  // a proper prefix orders first
}

bool VN_StringValue::Contains(const uint8_t* key, uint32_t length) const {
    // The value is the haystack here. An empty key is found in any value that is not empty.
    return FindNoCase(m_text.data(), m_length, reinterpret_cast<const char*>(key),
                      KeyTextLength(key, length)) >= 0;
}

bool VN_StringValue::IsContainedIn(const uint8_t* key, uint32_t length) const {
    return FindNoCase(reinterpret_cast<const char*>(key), KeyTextLength(key, length), m_text.data(),
                      m_length) >= 0;
}

bool VN_StringValue::IsPrefixOf(const uint8_t* key, uint32_t length) const {
    // FindNoCase reports the first position, so a prefix gives 0 even if the text occurs again
    // later. An empty value is a prefix of every key except an empty one.
    return FindNoCase(reinterpret_cast<const char*>(key), KeyTextLength(key, length), m_text.data(),
                      m_length) == 0;
}

// ---- numbers ----

template <typename T, uint32_t Kind>
T VN_NumberValue<T, Kind>::Decode(const uint8_t* key, uint32_t length) {
    using U = typename UnsignedOf<T>::type;
    U bits = 0;
    // Keys are read low byte first on any host: 34 12 gives 0x1234. Bytes beyond the type's size
    // are ignored, and missing high bytes count as zero, so FF FF read as a long is 65535, not -1.
    // A null key gives 0.
    const uint32_t n = key ? (length < sizeof(T) ? length : static_cast<uint32_t>(sizeof(T))) : 0;
    for (uint32_t i = 0; i < n; ++i)
        bits = static_cast<U>(bits | static_cast<U>(U(key[i]) << (8 * i)));
    if constexpr (std::is_floating_point_v<T>) {
        return std::bit_cast<T>(bits);
    } else {
        return static_cast<T>(bits);
    }
}

template <typename T, uint32_t Kind>
void VN_NumberValue<T, Kind>::Encode() {
    // Drops the cached text. Encode has to follow each change of m_value, or Text() and m_bytes
    // would still show the old number.
    m_text.clear();
    using U = typename UnsignedOf<T>::type;
    U bits;
    if constexpr (std::is_floating_point_v<T>) {
        bits = std::bit_cast<U>(m_value);
    } else {
        // The conversion keeps the two's complement bits: a short of -2 becomes 0xFFFE and is
        // stored as FE FF, which Decode turns back into -2.
        bits = static_cast<U>(m_value);
    }
    for (size_t i = 0; i < sizeof(T); ++i)
        m_bytes[i] = static_cast<uint8_t>(bits >> (8 * i));
}

// For reals, min() is a tiny positive number, unlike the most negative value it gives for
// integers, so lowest() is no substitute.
template <typename T, uint32_t Kind>
void VN_NumberValue<T, Kind>::SetNull() {
    // 0x80000000, 0x8000, and for the reals the smallest normal value (2^-1022, 2^-126).
    SetValue(std::numeric_limits<T>::min());
}

template <typename T, uint32_t Kind>
const std::string& VN_NumberValue<T, Kind>::Text() const {
    // The text is made on first use and kept, so testing many keys converts the value once. A
    // number's text has at least one digit, so empty can stand for "not made yet".
    if (m_text.empty()) m_text = NumberText(m_value);
    return m_text;
}

template <typename T, uint32_t Kind>
bool VN_NumberValue<T, Kind>::Contains(const uint8_t* key, uint32_t length) const {
    // Works on decimal digits, not on size: a value of 1234 contains the key 23.
    return TextContains(Text(), NumberText(Decode(key, length)));
}

template <typename T, uint32_t Kind>
bool VN_NumberValue<T, Kind>::IsContainedIn(const uint8_t* key, uint32_t length) const {
    // The reverse test, behind VN_OpContaining: a value of 23 accepts the keys 1234, 230 and -23.
    return TextContains(NumberText(Decode(key, length)), Text());
}

// The member templates are defined in this source file, so these instantiations are what other
// sources link against. A further number type also needs an UnsignedOf entry and a case in
// VN_MakeKeyValue.
template class VN_NumberValue<int32_t, VN_KeyLong>;
template class VN_NumberValue<int16_t, VN_KeyShort>;
template class VN_NumberValue<double, VN_KeyDouble>;
template class VN_NumberValue<float, VN_KeyFloat>;

std::unique_ptr<VN_KeyValue> VN_MakeKeyValue(uint32_t kind) {
    switch (kind) {
        case VN_KeyLong:
            return std::make_unique<VN_LongValue>();
        case VN_KeyShort:
            return std::make_unique<VN_ShortValue>();
        case VN_KeyDouble:
            return std::make_unique<VN_DoubleValue>();
        case VN_KeyFloat:
            return std::make_unique<VN_FloatValue>();
        case VN_KeyString:
            return std::make_unique<VN_StringValue>();
        default:
            // A kind without a case gives null, so callers must test the result before using it.
            return nullptr;
    }
}
