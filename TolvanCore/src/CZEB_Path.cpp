// CZEB_Path: splitting and composing paths with both separators, levels, access and key lists.
#include "TolvanCore/CZEB_Path.h"

#include <unistd.h>

#include <cstring>
#include <string>

#include "TolvanCore/CZEB_FileSystem.h"

namespace {

// Both separators are accepted wherever the code scans a path, so mixed text such as "a\b/c"
// splits at each of them.
bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

// Index of the last separator of text[0 .. length), or -1.
int LastSeparator(const char* text, int length) {
    // Scans from the end, so a length of 0 skips the loop and gives -1 without reading text.
    for (int i = length - 1; i >= 0; --i)
        if (IsSeparator(text[i])) return i;
    return -1;
}

// The separator a directory part uses last, '\' when it has none.
char SeparatorOf(const CZEB_String& dir) {
    const int at = LastSeparator(dir.GetString(), dir.GetLength());
    // New separators copy the style already in use: "a/b" gives '/', while "data" has none and
    // gives '\'.
    return at >= 0 ? dir.GetString()[at] : '\\';
}

}  // namespace

CZEB_Path::CZEB_Path(const CZEB_String& drive, const CZEB_String& dir, const CZEB_String& fname,
                     const CZEB_String& ext) {
    Compose(drive, dir, fname, ext);
}

// Cuts the text at three points: after the drive, after the last separator, and before the last
// dot. "C:\data\log.txt" gives "C:", "\data\", "log" and ".txt". The directory keeps its closing
// separator and the extension its dot, so the four parts joined give the text again. A null path
// gives four empty parts.
CZEB_PathParts CZEB_Path::Split(const char* path) {
    CZEB_PathParts parts;
    if (path == nullptr) return parts;
    const int length = static_cast<int>(std::strlen(path));
    int start = 0;
    if (length >= 2 && path[1] == ':') {
        parts.drive = CZEB_String(path, 2);
        start = 2;
    }
    const char* const rest = path + start;
    const int restLength = length - start;
    const int dirEnd = LastSeparator(rest, restLength) + 1;  // 0 when there is no directory
    parts.dir = CZEB_String(rest, dirEnd);
    int dot = -1;
    // The search stops at dirEnd so that a dot in a directory is not taken for an extension:
    // "v1.2\readme" has dirEnd 5, the name "readme" and no extension.
    for (int i = restLength - 1; i >= dirEnd; --i) {
        if (rest[i] == '.') {
            dot = i;
            break;
        }
    }
    const int nameEnd = dot >= 0 ? dot : restLength;
    parts.fname = CZEB_String(rest + dirEnd, nameEnd - dirEnd);
    parts.ext = CZEB_String(rest + nameEnd, restLength - nameEnd);
    return parts;
}

void CZEB_Path::Compose(const CZEB_String& drive, const CZEB_String& dir, const CZEB_String& fname,
                        const CZEB_String& ext) {
    // The extension may come with or without its dot, or with text before it: "txt" and "x.txt"
    // both become ".txt".
    CZEB_String extension(ext);
    const int extDot = extension.Find('.');
    if (extDot >= 0)
        extension = extension.Mid(extDot);
    else if (!extension.IsEmpty())
        extension.Prepend(".");

    CZEB_String name(fname);
    // A given extension replaces what follows the dot in the name: "log.old" with "txt" gives
    // "log.txt". Without an extension the name keeps its dots.
    if (!extension.IsEmpty()) {
        const int nameDot = name.Find('.');
        if (nameDot >= 0) name = name.Left(nameDot);
    }
    const int backslash = name.Find('\\', 1, 1);
    if (backslash >= 0) name = name.Mid(backslash + 1);
    const int slash = name.Find('/', 1, 1);
    if (slash >= 0) name = name.Mid(slash + 1);

    CZEB_String directory(dir);
    // A separator is added only between a directory and a name that both exist, and only when the
    // directory does not end in one. "a/b" and "c" give "a/b/c".
    if (!name.IsEmpty() && !directory.IsEmpty() && !IsSeparator(directory[directory.GetLength() - 1]))
        directory += SeparatorOf(directory);

    CZEB_String result;
    // "C" becomes "C:" and "C:\x" is cut to "C:". A longer text without a colon in second place
    // adds no drive.
    if (drive.GetLength() == 1) {
        result = drive;
        result += ':';
    } else if (drive.GetLength() >= 2 && drive[1] == ':') {
        result = drive.Left(2);
    }
    result += directory;
    result += name;
    result += extension;
    // The object's own text is replaced last, so arguments that refer to this path stay readable
    // while the result is built.
    CZEB_String::operator=(result);
}

// Each getter splits the current text again; no parts are cached, so a setter has nothing else to
// keep in step.
CZEB_String CZEB_Path::GetDrive() const {
    return Split(GetString()).drive;
}
CZEB_String CZEB_Path::GetDir() const {
    return Split(GetString()).dir;
}
CZEB_String CZEB_Path::GetFname() const {
    return Split(GetString()).fname;
}
CZEB_String CZEB_Path::GetExt() const {
    return Split(GetString()).ext;
}

// The setters split the text, swap one part and compose again, so the rules of Compose apply to
// the untouched parts too.
void CZEB_Path::SetDrive(const CZEB_String& drive) {
    const CZEB_PathParts parts = Split(GetString());
    Compose(drive, parts.dir, parts.fname, parts.ext);
}

void CZEB_Path::SetDir(const CZEB_String& dir) {
    const CZEB_PathParts parts = Split(GetString());
    Compose(parts.drive, dir, parts.fname, parts.ext);
}

void CZEB_Path::SetExt(const CZEB_String& ext) {
    const CZEB_PathParts parts = Split(GetString());
    Compose(parts.drive, parts.dir, parts.fname, ext);
}

// An extension inside the new name must be set first, because the split below then picks it up. On
// "a.txt", "new.doc" gives "new.doc", while "b" has no dot and gives "b.txt".
void CZEB_Path::SetFname(const CZEB_String& fname) {
    const int dot = fname.Find('.');
    if (dot >= 0) SetExt(fname.Mid(dot));
    const CZEB_PathParts parts = Split(GetString());
    Compose(parts.drive, parts.dir, fname, parts.ext);
}

// Looks at the directory part alone, so a drive does not make a path rooted: "C:\x" is rooted,
// "C:x" is not.
bool CZEB_Path::IsRooted() const {
    const CZEB_String dir = GetDir();
    return !dir.IsEmpty() && IsSeparator(dir[0]);
}

// "a/b/f" becomes "/a/b/f". A path without a directory takes the default separator, so "f.txt"
// becomes "\f.txt".
void CZEB_Path::MakeRooted() {
    if (IsRooted()) return;
    CZEB_String dir = GetDir();
    const char separator[2] = {SeparatorOf(dir), '\0'};
    dir.Prepend(separator);
    SetDir(dir);
}

// Removes a single leading separator: "/a/b" becomes "a/b", but "//a/b" becomes "/a/b" and is
// still rooted.
void CZEB_Path::MakeRelative() {
    if (!IsRooted()) return;
    SetDir(GetDir().Mid(1));
}

namespace {

// The directory part of path made relative: the text the level walk runs over.
CZEB_String RelativeDir(const CZEB_String& dir) {
    return !dir.IsEmpty() && IsSeparator(dir[0]) ? dir.Mid(1) : dir;
}

// Start and end (the separator's index) of level n of dir, or false when dir has n or fewer levels.
bool FindLevel(const CZEB_String& dir, int level, int* begin, int* end) {
    if (level < 0) return false;
    const char* const text = dir.GetString();
    const int length = dir.GetLength();
    int levelStart = 0;
    int count = 0;
    // A level counts only once a separator closes it: in "a\b\" level 0 is "a" and level 1 is "b".
    // Two separators in a row enclose an empty level.
    for (int i = 0; i < length; ++i) {
        if (!IsSeparator(text[i])) continue;
        if (count == level) {
            *begin = levelStart;
            *end = i;
            return true;
        }
        ++count;
        levelStart = i + 1;
    }
    return false;
}

}  // namespace

// Levels count from 0 after the root: in "C:\a\b\f.txt" level 1 is "b". An empty result means a
// missing level or an empty one.
CZEB_String CZEB_Path::GetDirLevel(int level) const {
    const CZEB_String dir = RelativeDir(GetDir());
    int begin = 0;
    int end = 0;
    if (!FindLevel(dir, level, &begin, &end)) return CZEB_String();
    return dir.Mid(begin, end - begin);
}

void CZEB_Path::RemoveDirLevel(int level) {
    const CZEB_PathParts parts = Split(GetString());
    const bool rooted = !parts.dir.IsEmpty() && IsSeparator(parts.dir[0]);
    CZEB_String dir = RelativeDir(parts.dir);
    int begin = 0;
    int end = 0;
    if (!FindLevel(dir, level, &begin, &end)) return;
    // The level goes together with the separator that closes it: for level 0 of "a\b\", begin is 0
    // and end is 1, which leaves "b\".
    dir = dir.Left(begin) + dir.Mid(end + 1);
    if (rooted) {
        const char root[2] = {parts.dir[0], '\0'};  // the path keeps its own root separator
        dir.Prepend(root);
    }
    Compose(parts.drive, dir, parts.fname, parts.ext);
}

bool CZEB_Path::Access(int mode) const {
    const char* const path = GetString();
    if (path == nullptr) return false;
    // F_OK is 0, so a mode without bits 1 and 2 asks only whether the path exists.
    int how = F_OK;
    if ((mode & 1) != 0) how |= R_OK;
    if ((mode & 2) != 0) how |= W_OK;
    CZEB_FileSystem& fs = CZEB_FileSystem::Current();
    if (fs.Access(path, how) != 0) return false;
    if ((mode & 2) != 0) {
        // A file without any write permission bit is read-only for every user, root included.
        CZEB_FileInfo info;
        if (fs.PathInfo(path, true, info) != 0 || (info.mode & 0222) == 0) return false;
    }
    return true;
}

CZEB_String CZEB_Path::GetCurrentDir() {
    std::string path;  // any length, not only 260 bytes
    if (CZEB_FileSystem::Current().CurrentDirectory(path) != 0) return CZEB_String();
    return CZEB_String(path.c_str());
}

// Turns a '+' separated list into paths resolved against base. With the base directory "\r\",
// "a\x+b" gives "\r\a\x" and "\r\b". An empty item or "." stands for base itself, so an empty list
// still gives one entry.
std::vector<CZEB_String> CZEB_Path::SplitList(const CZEB_Path& base, const CZEB_String& list) {
    std::vector<CZEB_String> entries;
    CZEB_String rest(list);
    // The added '+' closes the last item like the others, so the loop needs no extra step after
    // it.
    rest += '+';
    const CZEB_String baseDir = base.GetDir();
    for (int plus = rest.Find('+'); plus >= 0; plus = rest.Find('+')) {
        const CZEB_PathParts parts = Split(rest.Left(plus).GetString());
        // The drive of an item is left out; only its directory, name and extension are used.
        CZEB_Path entry("", parts.dir, parts.fname, parts.ext);
        if (entry.IsEmpty() || entry == ".") {
            entry = base;
        } else if (entry.IsRelative()) {
            // baseDir is empty or ends in a separator, so the two directories can be joined
            // directly.
            entry.SetDir(baseDir + entry.GetDir());
        }
        entries.push_back(entry);
        rest = rest.Mid(plus + 1);
    }
    return entries;
}
