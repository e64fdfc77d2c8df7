// Case tables of Windows-1252 and the runtime's case-insensitive comparison built on them.
#include "kernel/AnsiCase.h"

#include <array>

namespace kernel {
namespace {

using ByteMap = std::array<unsigned char, 256>;

// The lower-case partner of every upper-case letter of the page; all other bytes map to themselves.
constexpr ByteMap BuildLower() {
    ByteMap map{};
    for (std::size_t b = 0; b < 256; ++b)
        map[b] = static_cast<unsigned char>(b);
    for (std::size_t b = 'A'; b <= 'Z'; ++b)
        map[b] = static_cast<unsigned char>(b + 0x20);
    // Stops at DE because DF, the sharp s, has no capital here: adding 20 would wrongly pair it
    // with FF, which belongs to 9F below.
    for (std::size_t b = 0xC0; b <= 0xDE; ++b) {
        if (b != 0xD7) map[b] = static_cast<unsigned char>(b + 0x20);  // D7 is the multiplication sign
    }
    map[0x8A] = 0x9A;  // S caron
    map[0x8C] = 0x9C;  // OE
    map[0x8E] = 0x9E;  // Z caron
    map[0x9F] = 0xFF;  // Y diaeresis
    return map;
}

// Turns each pair around: 'A' maps to 'a' in `lower`, so 'a' gets 'A' here, while 'A' keeps
// itself. This needs every lower-case byte to have a single capital; with two, the higher byte
// would win.
constexpr ByteMap Invert(const ByteMap& lower) {
    ByteMap map{};
    for (std::size_t b = 0; b < 256; ++b)
        map[b] = static_cast<unsigned char>(b);
    for (std::size_t b = 0; b < 256; ++b) {
        if (lower[b] != b) map[lower[b]] = static_cast<unsigned char>(b);
    }
    return map;
}

constexpr ByteMap kLower = BuildLower();
constexpr ByteMap kUpper = Invert(kLower);

void Apply(const ByteMap& map, char* text) {
    if (text == nullptr) return;
    // The cast matters where char is signed: E9 would otherwise be a negative index.
    for (; *text != '\0'; ++text)
        *text = static_cast<char>(map[static_cast<unsigned char>(*text)]);
}

// Goes by size, so text after an embedded NUL is converted too.
void Apply(const ByteMap& map, std::string& text) {
    for (char& c : text)
        c = static_cast<char>(map[static_cast<unsigned char>(c)]);
}

}  // namespace

unsigned char AnsiToUpper(unsigned char c) {
    return kUpper[c];
}
unsigned char AnsiToLower(unsigned char c) {
    return kLower[c];
}

void AnsiMakeUpper(char* text) {
    Apply(kUpper, text);
}
void AnsiMakeLower(char* text) {
    Apply(kLower, text);
}
void AnsiMakeUpper(std::string& text) {
    Apply(kUpper, text);
}
void AnsiMakeLower(std::string& text) {
    Apply(kLower, text);
}

int _strnicmp(const char* a, const char* b, std::size_t count) {
    // Null sorts before any string, even an empty one, and equals another null; this holds even
    // for a count of 0.
    if (a == nullptr || b == nullptr) return (a == nullptr ? 0 : 1) - (b == nullptr ? 0 : 1);
    for (std::size_t i = 0; i < count; ++i) {
        const int left = kLower[static_cast<unsigned char>(a[i])];
        const int right = kLower[static_cast<unsigned char>(b[i])];
        // Equal zeros mean both strings ended together, so nothing past the terminators is read.
        // Lower-case values decide the order: '_' (5F) sorts before 'A', compared as 61.
        if (left != right || left == 0) return left - right;
    }
    return 0;
}

int _stricmp(const char* a, const char* b) {
    // The largest size_t serves as no limit, leaving the terminator or a difference to end the
    // loop.
    return _strnicmp(a, b, static_cast<std::size_t>(-1));
}

}  // namespace kernel
