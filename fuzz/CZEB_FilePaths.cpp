// Fuzz target: the path rewrites run on paths read from drawing sets and configurations. Input: one byte
// choosing the buffer capacity, the path, then optionally a NUL and the other path or extension. Each
// buffer rewrite must either give the value form's result or leave the buffer untouched, and never write
// past the capacity.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "TolvanCore/CZEB_FilePaths.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const size_t capacity = 1 + data[0];
    const std::string input(reinterpret_cast<const char*>(data + 1), size - 1);
    const size_t nul = input.find('\0');
    const std::string path = input.substr(0, nul);
    const std::string other = nul == std::string::npos ? std::string() : input.substr(nul + 1);
    const std::string otherText = other.substr(0, other.find('\0'));

    const std::string stripped = CZEB_StripExtension(path);
    Check(stripped.size() <= path.size() + 3);
    Check(CZEB_StripDirectory(path).size() <= path.size() + 1);
    Check(CZEB_StripFileName(path).size() <= path.size() + 2);
    (void)CZEB_ReplaceDirectory(path, otherText);
    (void)CZEB_SetExtension(path, otherText);
    const std::string abbreviated = CZEB_AbbreviatePath(path);
    Check(abbreviated.size() <= path.size() + 4);
    (void)CZEB_MakePath(path, otherText, path, otherText);

    // Buffer forms agree with the value forms on the text the buffer holds.
    auto agree = [&](auto valueForm, auto bufferForm) {
        std::vector<char> buffer(capacity);
        const size_t copied = std::min(path.size(), capacity - 1);
        std::memcpy(buffer.data(), path.data(), copied);
        buffer[copied] = '\0';
        const std::vector<char> before = buffer;
        const std::string expected = valueForm(std::string(buffer.data()));
        if (bufferForm(buffer.data(), capacity)) {
            Check(expected == buffer.data());
        } else {
            Check(buffer == before);
            Check(expected.size() + 1 > capacity);
        }
    };
    agree([](const std::string& p) { return CZEB_StripExtension(p); },
          [](char* b, size_t c) { return StripExtension(b, c); });
    agree([](const std::string& p) { return CZEB_StripDirectory(p); },
          [](char* b, size_t c) { return StripDirectory(b, c); });
    agree([](const std::string& p) { return CZEB_StripFileName(p); },
          [](char* b, size_t c) { return StripFileName(b, c); });
    agree([&](const std::string& p) { return CZEB_ReplaceDirectory(p, otherText); },
          [&](char* b, size_t c) { return ReplaceDirectory(b, otherText.c_str(), c); });
    agree([&](const std::string& p) { return CZEB_SetExtension(p, otherText); },
          [&](char* b, size_t c) { return SetExtension(b, otherText.c_str(), c); });
    agree([](const std::string& p) { return CZEB_AbbreviatePath(p); },
          [](char* b, size_t c) { return AbbreviatePath(b, b, c); });

    // A buffer without a NUL is refused untouched.
    std::vector<char> unterminated(capacity, 'x');
    Check(!StripExtension(unterminated.data(), capacity));
    Check(unterminated == std::vector<char>(capacity, 'x'));
    return 0;
}
