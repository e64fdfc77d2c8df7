// Path splitting and making, the buffer rewrites, full paths and the case-insensitive file lookup.
#include "TolvanCore/CZEB_FilePaths.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "CZEB_CaseTables.h"

namespace {

// Splits, joins and rewrites paths as text, and looks paths up in a file system. The functions
// that strip or replace a part split the path into four pieces and rejoin the ones they keep
// through CZEB_MakePath. The buffer versions wrap them: the caller's text is read, the result is
// built in a separate string, and it is written back only when it fits. CZEB_FullPath works on the
// text alone, while the canonical path, folder making and case-insensitive lookup query the
// CZEB_FileSystem they are given.
bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

// The buffer's text when a NUL lies within capacity.
bool ReadBuffer(const char* buffer, size_t capacity, std::string_view& text) {
    if (buffer == nullptr || capacity == 0) return false;
    const void* const end = std::memchr(buffer, '\0', capacity);
    if (end == nullptr) return false;
    text = std::string_view(buffer, static_cast<size_t>(static_cast<const char*>(end) - buffer));
    return true;
}

// Nothing is written unless the text and its NUL both fit, so a failed call leaves the buffer as
// it was: capacity 4 takes "abc" but refuses "abcd".
bool WriteBuffer(char* buffer, size_t capacity, const std::string& text) {
    if (text.size() + 1 > capacity) return false;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return true;
}

// Applies a rewrite to a buffer: read, rewrite into a new string, write back when it fits.
template <typename Rewrite>
bool RewriteBuffer(char* path, size_t capacity, Rewrite rewrite) {
    std::string_view text;
    if (!ReadBuffer(path, capacity, text)) return false;
    // The view still points into path here, so the rewrite must return a string of its own before
    // WriteBuffer overwrites those bytes.
    return WriteBuffer(path, capacity, rewrite(text));
}

// The parts of a path as _splitpath gives them.
struct Parts {
    std::string drive;
    std::string dir;
    std::string fname;
    std::string ext;
};

// A null string becomes an empty one, since a std::string must not be built from a null pointer.
std::string Text(const CZEB_String& text) {
    const char* const bytes = text.GetString();
    return bytes != nullptr ? bytes : "";
}

Parts Split(std::string_view path) {
    // A string_view need not end in a NUL, hence the copy before c_str().
    const CZEB_PathParts parts = CZEB_Path::Split(std::string(path).c_str());
    return Parts{Text(parts.drive), Text(parts.dir), Text(parts.fname), Text(parts.ext)};
}

// An empty base stands for a relative start and must not gain a leading '/'; a base ending in '/',
// such as the root, gets no second one.
std::string JoinLevel(const std::string& base, const std::string& name) {
    if (base.empty()) return name;
    if (base.back() == '/') return base + name;
    return base + '/' + name;
}

}  // namespace

std::string CZEB_MakePath(std::string_view drive, std::string_view dir, std::string_view fname,
                          std::string_view ext) {
    std::string path;
    path.reserve(drive.size() + dir.size() + fname.size() + ext.size() + 3);
    if (!drive.empty()) {
        // Only the first character counts, so "C" and "C:" both give "C:".
        path += drive[0];
        path += ':';
    }
    if (!dir.empty()) {
        path += dir;
        if (!IsSeparator(dir.back())) {
            // The added separator follows the directory's own style: "a\b" gets a backslash, while
            // "a/b", a mix of both, or a plain "a" gets '/'.
            const bool backslashOnly =
                dir.find('/') == std::string_view::npos && dir.find('\\') != std::string_view::npos;
            path += backslashOnly ? '\\' : '/';
        }
    }
    path += fname;
    if (!ext.empty()) {
        if (ext[0] != '.') path += '.';
        path += ext;
    }
    return path;
}

std::string CZEB_StripDirectory(std::string_view path) {
    const Parts parts = Split(path);
    return CZEB_MakePath({}, {}, parts.fname, parts.ext);
}

std::string CZEB_StripFileName(std::string_view path) {
    const Parts parts = Split(path);
    return CZEB_MakePath(parts.drive, parts.dir, {}, {});
}

std::string CZEB_StripExtension(std::string_view path) {
    const Parts parts = Split(path);
    return CZEB_MakePath(parts.drive, parts.dir, parts.fname, {});
}

// Only the drive and directory of other are used. With _splitpath's rules a last name without a
// separator after it is a file name, so "/x/y" contributes "/x/" and "/x/y/" contributes all of
// it.
std::string CZEB_ReplaceDirectory(std::string_view path, std::string_view other) {
    const Parts parts = Split(path);
    const Parts place = Split(other);
    return CZEB_MakePath(place.drive, place.dir, parts.fname, parts.ext);
}

std::string CZEB_SetExtension(std::string_view path, std::string_view ext) {
    const Parts parts = Split(path);
    return CZEB_MakePath(parts.drive, parts.dir, parts.fname, ext);
}

std::string CZEB_AbbreviatePath(std::string_view source) {
    const Parts parts = Split(source);
    // The directory up to and including its second separator: a rooted directory keeps its first level,
    // a relative one its first two.
    size_t separators = 0;
    // For "/home/user/docs/a.txt" the directory is "/home/user/docs/"; its second separator is at
    // index 5, so prefixEnd becomes 6 and the result is "/home/.../a.txt".
    size_t prefixEnd = parts.dir.size();
    for (size_t i = 0; i < parts.dir.size(); ++i) {
        if (IsSeparator(parts.dir[i]) && ++separators == 2) {
            prefixEnd = i + 1;
            break;
        }
    }
    // With fewer than two separators, or nothing after the second, there is no level to leave out
    // and the source comes back unchanged.
    if (prefixEnd >= parts.dir.size()) return std::string(source);
    std::string path(parts.drive);
    path += parts.dir.substr(0, prefixEnd);
    path += "...";
    path += parts.dir[prefixEnd - 1];  // the separator the path itself uses
    path += parts.fname;
    path += parts.ext;
    return path;
}

bool StripDirectory(char* path, size_t capacity) {
    return RewriteBuffer(path, capacity, [](std::string_view text) { return CZEB_StripDirectory(text); });
}

bool StripFileName(char* path, size_t capacity) {
    return RewriteBuffer(path, capacity, [](std::string_view text) { return CZEB_StripFileName(text); });
}

bool StripExtension(char* path, size_t capacity) {
    return RewriteBuffer(path, capacity, [](std::string_view text) { return CZEB_StripExtension(text); });
}

bool ReplaceDirectory(char* path, const char* other, size_t capacity) {
    if (other == nullptr) return false;
    return RewriteBuffer(path, capacity,
                         [other](std::string_view text) { return CZEB_ReplaceDirectory(text, other); });
}

bool SetExtension(char* path, const char* ext, size_t capacity) {
    if (ext == nullptr) return false;
    return RewriteBuffer(path, capacity,
                         [ext](std::string_view text) { return CZEB_SetExtension(text, ext); });
}

bool AbbreviatePath(char* destination, const char* source, size_t capacity) {
    if (destination == nullptr || source == nullptr) return false;
    // The result is complete before destination is touched, and it can be longer than the source:
    // "/a/b/c" becomes "/a/.../c".
    return WriteBuffer(destination, capacity, CZEB_AbbreviatePath(source));
}

std::string CZEB_FullPath(std::string_view path) {
    if (path.empty()) return std::string();
    std::string absolute;
    if (path[0] != '/') {
        absolute = CZEB_Path::GetCurrentDir().GetString();
        if (absolute.empty()) return std::string();
        absolute += '/';
    }
    absolute += path;

    // Lexical normalisation: the levels kept so far, '..' dropping the last one (never above the root).
    std::vector<std::string_view> levels;
    // The levels are views into absolute, which must therefore stay unchanged until normal is
    // built.
    const std::string_view text(absolute);
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('/', at);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view level = text.substr(at, end - at);
        // Symbolic links are not consulted: "/a/./b/../c/" keeps a, drops b again and ends as
        // "/a/c/".
        if (level == "..") {
            if (!levels.empty()) levels.pop_back();
        } else if (!level.empty() && level != ".") {
            levels.push_back(level);
        }
        at = end + 1;
    }
    std::string normal;
    for (const std::string_view level : levels) {
        normal += '/';
        normal += level;
    }
    // A path whose levels all cancel out, such as "/a/..", is the root and takes no further slash;
    // elsewhere a trailing slash is kept.
    if (normal.empty())
        normal = "/";
    else if (text.back() == '/')
        normal += '/';
    return normal;
}

std::string CZEB_CanonicalPath(std::string_view path, CZEB_FileSystem& fs) {
    if (path.empty()) return std::string();
    std::string resolved;
    if (fs.RealPath(std::string(path), resolved) == 0) return resolved;
    // Any failure to resolve, such as a path that does not exist, falls back to the lexical form,
    // in which links stay unresolved.
    return CZEB_FullPath(path);
}

bool CZEB_MakeFolders(std::string_view path, CZEB_FileSystem& fs) {
    if (path.empty()) return false;
    // The search starts at 1 so that a leading '/' does not yield an empty level; "a/b/c" creates
    // "a", "a/b" and "a/b/c" in turn.
    for (size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
        const std::string level(path.substr(0, end));
        if (const int error = fs.CreateDirectory(level, 0777); error != 0 && error != EEXIST) return false;
        if (end == std::string_view::npos) break;
    }
    CZEB_FileInfo info;
    // EEXIST is also what a plain file at that path reports, so only this check proves that a
    // folder is there.
    return fs.PathInfo(std::string(path), true, info) == 0 && info.IsDirectory();
}

bool CZEB_SameNameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The bytes are cast to unsigned char below because a negative char would index before the
    // table.
    const unsigned char(&upper)[256] = CZEB_CaseTables::Upper();
    for (size_t i = 0; i < a.size(); ++i)
        if (upper[static_cast<unsigned char>(a[i])] != upper[static_cast<unsigned char>(b[i])]) return false;
    return true;
}

std::string FindFileCaseInsensitive(std::string_view path, CZEB_FileSystem& fs) {
    if (path.empty()) return std::string();
    CZEB_FileInfo info;
    const std::string exact(path);
    if (fs.PathInfo(exact, true, info) == 0) return exact;

    std::string slashed = exact;
    // Done only after the exact lookup, so a name that really contains a backslash is still found
    // as given.
    std::replace(slashed.begin(), slashed.end(), '\\', '/');

    std::string resolved = slashed[0] == '/' ? "/" : "";
    std::vector<std::string> names;
    size_t at = 0;
    while (at <= slashed.size()) {
        size_t end = slashed.find('/', at);
        if (end == std::string::npos) end = slashed.size();
        const std::string level = slashed.substr(at, end - at);
        at = end + 1;
        if (level.empty()) continue;
        const std::string candidate = JoinLevel(resolved, level);
        // A level that exists as spelled wins over other spellings. "." and ".." are taken as they
        // are, because a directory listing need not contain them.
        if (level == "." || level == ".." || fs.PathInfo(candidate, true, info) == 0) {
            resolved = candidate;
            continue;
        }
        if (fs.ListDirectory(resolved.empty() ? "." : resolved, names) != 0) return std::string();
        // Among several matches the smallest in byte order is chosen, so the result does not
        // depend on listing order: "readme" finds "README" before "Readme".
        const std::string* match = nullptr;
        for (const std::string& name : names)
            if (CZEB_SameNameIgnoringCase(name, level) && (match == nullptr || name < *match)) match = &name;
        if (match == nullptr) return std::string();
        resolved = JoinLevel(resolved, *match);
    }
    if (resolved.empty()) return std::string();
    // The trailing slash dropped by the level walk is put back, so that the final lookup again
    // asks for a folder.
    if (slashed.back() == '/' && resolved.back() != '/') resolved += '/';
    return fs.PathInfo(resolved, true, info) == 0 ? resolved : std::string();
}
