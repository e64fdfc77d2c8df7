// CZEB_Path: a CZEB_String with path operations: split into drive, directory, file name and extension,
// replace one part, root and unroot, walk the directory part level by level, test access.
//
// Paths here are Windows paths read from drawing sets and property keys, and Linux paths: '\' and '/'
// are both separators everywhere. A drive is a letter and ':' ("D:") at the start, or nothing.
#pragma once

#include <vector>

#include "TolvanCore/CZEB_String.h"

// The four parts of a path as the runtime's _splitpath gives them: drive "D:" or empty; directory up to
// and including the last separator; file name up to the last '.' after it; extension from that '.' on.
struct CZEB_PathParts {
    CZEB_String drive;
    CZEB_String dir;
    CZEB_String fname;
    CZEB_String ext;
};

// Adds no fields and no virtual operations; every operation may throw CZEB_MemoryException.
class CZEB_Path : public CZEB_String {
  public:
    CZEB_Path() = default;
    // Texts convert to paths freely; a path shares the string's text.
    CZEB_Path(const CZEB_String& path) : CZEB_String(path) {}  // NOLINT(google-explicit-constructor)
    CZEB_Path(const char* path) : CZEB_String(path) {}         // NOLINT(google-explicit-constructor)
    CZEB_Path(const CZEB_String& drive, const CZEB_String& dir, const CZEB_String& fname,
              const CZEB_String& ext);
    using CZEB_String::operator=;

    // Splits a NUL-terminated path (null reads as empty).
    static CZEB_PathParts Split(const char* path);

    // Replaces the whole path by the parts, normalised:
    // - an extension containing '.' loses what precedes its first '.'; another non-empty one gets a '.';
    // - with a non-empty extension, the file name is cut at its first '.';
    // - the file name loses everything up to its last separator;
    // - a non-empty directory not ending in a separator gets one when the file name is not empty: the
    //   separator the directory already uses last, or '\' when it has none ('a' + 'x' gives 'a\x',
    //   '/home/u/maps' + 'plan' gives '/home/u/maps/plan');
    // - a one-letter drive gets ':'; a longer one keeps "X:" when ':' is second, else it is dropped.
    void Compose(const CZEB_String& drive, const CZEB_String& dir, const CZEB_String& fname,
                 const CZEB_String& ext);

    CZEB_String GetDrive() const;
    CZEB_String GetDir() const;
    CZEB_String GetFname() const;
    CZEB_String GetExt() const;

    // Each composes the path again from the new part and the three current ones.
    void SetDrive(const CZEB_String& drive);
    void SetDir(const CZEB_String& dir);
    void SetExt(const CZEB_String& ext);
    // A name containing '.' first sets the text from its FIRST '.' as the extension; the path is then
    // composed from the name and the extension the path now has (from its LAST '.'): on 'D:\maps\a.grf'
    // the name 'b.old.txt' gives 'D:\maps\b.txt'.
    void SetFname(const CZEB_String& fname);

    bool IsRooted() const;  // the directory part begins with a separator
    bool IsRelative() const { return !IsRooted(); }
    // A relative path gets a separator in front of its directory part (the one it uses, else '\').
    void MakeRooted();
    void MakeRelative();  // a rooted path loses the first character of its directory part

    // Levels are the names between separators of the directory part, counted after the drive is
    // dropped and the path made relative; the file name is not a level. 'A\B\key': level 0 'A', 1 'B'.
    CZEB_String GetDirLevel(int level) const;  // empty when there are level or fewer levels
    // Removes level's name and the separator after it; drive, file name, extension and rootedness stay.
    // A path with level or fewer levels is left unchanged.
    void RemoveDirLevel(int level);

    // Mode bits 1 read, 2 write; neither tests existence. Write access also requires a write permission
    // bit: a read-only file refuses writes to every user, root included. Asked of
    // CZEB_FileSystem::Current(), by the exact name.
    bool Access(int mode) const;

    // The process's current directory (CZEB_FileSystem::CurrentDirectory); empty when it cannot be read
    // or has no ANSI name.
    static CZEB_String GetCurrentDir();

    // The '+'-separated entries of list, in order. Each is recomposed without drive; an empty entry or
    // '.' becomes base; a relative one gets base's directory part in front. A trailing '+' yields base
    // as the last entry.
    static std::vector<CZEB_String> SplitList(const CZEB_Path& base, const CZEB_String& list);
};
