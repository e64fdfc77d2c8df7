// The flag words of the text searches: VN_FindFlags of the document's search, VN_SearchFlags of the graphics
// file's and the record file's own searches. Two types, so a word of one set never reaches the other.
#pragma once

#include <cstdint>
#include <type_traits>

// A flag set: an enum class whose enumerators are bits. Such a type enables the operators below.
template <class Flags>
struct VN_IsFlagSet : std::false_type {};

template <class Flags>
concept VN_FlagSet = VN_IsFlagSet<Flags>::value;

template <VN_FlagSet Flags>
constexpr Flags operator|(Flags a, Flags b) noexcept {
    using Word = std::underlying_type_t<Flags>;
    return static_cast<Flags>(static_cast<Word>(a) | static_cast<Word>(b));
}
template <VN_FlagSet Flags>
constexpr Flags operator&(Flags a, Flags b) noexcept {
    using Word = std::underlying_type_t<Flags>;
    return static_cast<Flags>(static_cast<Word>(a) & static_cast<Word>(b));
}
template <VN_FlagSet Flags>
constexpr Flags& operator|=(Flags& a, Flags b) noexcept {
    return a = a | b;
}
// True when every bit of `wanted` is set in `flags`.
template <VN_FlagSet Flags>
constexpr bool VN_Has(Flags flags, Flags wanted) noexcept {
    return (flags & wanted) == wanted;
}
template <VN_FlagSet Flags>
constexpr std::underlying_type_t<Flags> ToNumber(Flags flags) noexcept {
    return static_cast<std::underlying_type_t<Flags>>(flags);
}

// VN_Document::FindText: what to search and how.
enum class VN_FindFlags : std::uint32_t {
    None = 0,
    Graphics = 16,  // the graphics file's texts and fence names
    Records = 32,   // the records' fields; ignored for a standalone graphics file
    Restart = 64,   // from the start (backward: the end) instead of after the last hit
    Backward = 128,
    WholeWord = 0x100,
    MatchCase = 0x200,
};
template <>
struct VN_IsFlagSet<VN_FindFlags> : std::true_type {};

// VN_GraphicsFile::FindText and VN_NgfFile::Search. One of Forward and Backward is given.
enum class VN_SearchFlags : std::uint32_t {
    None = 0,
    Forward = 1,
    Backward = 2,
    WholeWord = 4,
    MatchCase = 8,
    Continue = 16,  // graphics only: a forward search from 0 steps over the element at 0
};
template <>
struct VN_IsFlagSet<VN_SearchFlags> : std::true_type {};
