// CNameList: reads a text file of names, one per line, cut into pieces of 255 characters and trimmed.
#include "vn_support/CNameList.h"

#include <string_view>

#include "SupportFiles.h"

namespace {

// A name list beyond this is no list of names: the rest of such a file is not read.
constexpr uint64_t kMaxNameFileBytes = uint64_t{16} << 20;
constexpr uint8_t kCtrlZ = 0x1A;

bool IsTrimmed(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

vn_ret CNameList::Load(const char* path) {
    if (path == nullptr) return vn_ret::Refused;
    FreeNames();
    std::vector<uint8_t> text;
    if (vn_support::ReadFilePrefix(path, kMaxNameFileBytes, text) != vn_ret::Success)
        return vn_ret::OpenFailed;
    return LoadFromText(text);
}

vn_ret CNameList::LoadFromText(std::span<const uint8_t> text) {
    FreeNames();
    size_t end = 0;
    while (end < text.size() && text[end] != kCtrlZ)
        ++end;
    const std::string_view all(reinterpret_cast<const char*>(text.data()), end);
    size_t start = 0;
    while (start < all.size()) {
        size_t lineEnd = all.find('\n', start);
        const bool lastLine = lineEnd == std::string_view::npos;
        if (lastLine) lineEnd = all.size();
        std::string_view line = all.substr(start, lineEnd - start);
        // A line longer than a piece gives several names; a line of exactly 255 gives one.
        do {
            const std::string_view piece = line.substr(0, kMaxNameLength);
            AddLine(piece);
            line.remove_prefix(piece.size());
        } while (!line.empty());
        start = lineEnd + 1;
    }
    return vn_ret::Success;
}

void CNameList::AddLine(std::string_view line) {
    // A name is a C string: a NUL inside the line ends it.
    line = line.substr(0, line.find('\0'));
    while (!line.empty() && IsTrimmed(line.front()))
        line.remove_prefix(1);
    while (!line.empty() && IsTrimmed(line.back()))
        line.remove_suffix(1);
    try {
        m_names.emplace_back(line.empty() ? std::string_view(kEmptyName) : line);
    } catch (const std::bad_alloc&) {
        // A name that cannot be copied is left out.
    }
}

const char* CNameList::GetName(size_t index) const {
    return index < m_names.size() ? m_names[index].c_str() : nullptr;
}
