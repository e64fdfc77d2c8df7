// Path helpers of the file layer: making a path the way the Windows runtime does (splitting is
// CZEB_Path::Split), the six functions that rewrite a path kept in a character buffer, the full path of a
// file, and the lookup that finds a file whose name differs only in case (sets copied from Windows say
// PLAN.GRF beside plan.atb).
//
// Both '\' and '/' separate directories everywhere here: paths read from files may use either.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "TolvanCore/CZEB_FileSystem.h"
#include "TolvanCore/CZEB_Path.h"

// The path buffer size the stored formats and callers use, NUL included.
inline constexpr size_t ZEB_MAX_PATH = 260;

// The inverse of CZEB_Path::Split, as the runtime's _makepath: drive (its first character and ':'), dir (a
// separator appended when it lacks one: '\' when dir uses '\' only, else '/'), fname, and ext (a '.' put in
// front when it lacks one).
std::string CZEB_MakePath(std::string_view drive, std::string_view dir, std::string_view fname,
                          std::string_view ext);

// The rewrites, returning the new path. A null text reads as empty.
std::string CZEB_StripDirectory(std::string_view path);  // fname + ext
std::string CZEB_StripFileName(std::string_view path);   // drive + dir
std::string CZEB_StripExtension(std::string_view path);  // drive + dir + fname
// other's drive and dir with path's fname and ext.
std::string CZEB_ReplaceDirectory(std::string_view path, std::string_view other);
// The extension replaced by ext ("atb" and ".atb" alike); an empty ext removes it.
std::string CZEB_SetExtension(std::string_view path, std::string_view ext);
// For display: the directory cut after its second separator (a rooted one keeps its first level, a
// relative one its first two), "..." and a separator in the place of the rest, then fname + ext
// ("D:\maps\north\2001\a.grf" gives "D:\maps\...\a.grf"); a path with nothing to cut stays whole.
std::string CZEB_AbbreviatePath(std::string_view source);

inline std::string CZEB_StripDirectory(const char* path) {
    return CZEB_StripDirectory(std::string_view(path != nullptr ? path : ""));
}
inline std::string CZEB_StripFileName(const char* path) {
    return CZEB_StripFileName(std::string_view(path != nullptr ? path : ""));
}
inline std::string CZEB_StripExtension(const char* path) {
    return CZEB_StripExtension(std::string_view(path != nullptr ? path : ""));
}
inline std::string CZEB_ReplaceDirectory(const char* path, const char* other) {
    return CZEB_ReplaceDirectory(std::string_view(path != nullptr ? path : ""),
                                 std::string_view(other != nullptr ? other : ""));
}
inline std::string CZEB_SetExtension(const char* path, const char* ext) {
    return CZEB_SetExtension(std::string_view(path != nullptr ? path : ""),
                             std::string_view(ext != nullptr ? ext : ""));
}
inline std::string CZEB_AbbreviatePath(const char* source) {
    return CZEB_AbbreviatePath(std::string_view(source != nullptr ? source : ""));
}

// The same rewrites on a character buffer of capacity bytes (the callers' 260-byte path buffers). The
// buffer must hold a NUL within capacity. True when the result (NUL included) fits; otherwise, and for a
// null or unterminated buffer, false and the buffer is left as it was.
bool StripDirectory(char* path, size_t capacity = ZEB_MAX_PATH);
bool StripFileName(char* path, size_t capacity = ZEB_MAX_PATH);
bool StripExtension(char* path, size_t capacity = ZEB_MAX_PATH);
bool ReplaceDirectory(char* path, const char* other, size_t capacity = ZEB_MAX_PATH);
bool SetExtension(char* path, const char* ext, size_t capacity = ZEB_MAX_PATH);
// destination receives the abbreviated source; the two may be the same buffer.
bool AbbreviatePath(char* destination, const char* source, size_t capacity = ZEB_MAX_PATH);

// The absolute, lexically normal form of path ('.' and '..' levels and doubled '/' removed; links are not
// resolved); a relative path is taken from the current directory. Empty for an empty path or when the
// current directory cannot be read.
std::string CZEB_FullPath(std::string_view path);

// The form by which two names of one file compare equal, exactly (Linux names are case-sensitive): the
// resolved path (links, '.' and '..' followed) when it names something that exists, else CZEB_FullPath.
// Empty for an empty path.
std::string CZEB_CanonicalPath(std::string_view path, CZEB_FileSystem& fs = CZEB_FileSystem::Current());

// Makes the folder path and every missing folder above it ('/' separates levels). True when path is a
// folder afterwards.
bool CZEB_MakeFolders(std::string_view path, CZEB_FileSystem& fs = CZEB_FileSystem::Current());

// Names equal when upper-cased with the ANSI (Windows-1252) table, never the process locale.
bool CZEB_SameNameIgnoringCase(std::string_view a, std::string_view b);

// The path of an existing file or folder that path names when case is ignored: path itself when it
// exists; otherwise path with every '\' read as '/' and each level that does not exist as written
// replaced by a name of its folder that matches it ignoring case (the first in byte order when several
// do). Empty when there is none. Every file class opens by name through this lookup.
std::string FindFileCaseInsensitive(std::string_view path, CZEB_FileSystem& fs = CZEB_FileSystem::Current());
inline std::string FindFileCaseInsensitive(const char* path,
                                           CZEB_FileSystem& fs = CZEB_FileSystem::Current()) {
    return FindFileCaseInsensitive(std::string_view(path != nullptr ? path : ""), fs);
}
