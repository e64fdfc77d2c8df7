// Fuzz target: path texts read from drawing sets and property keys are hostile. Input: a path, then
// optionally a NUL and a '+'-joined key list. Every operation must finish without a fault.
#include <cstddef>
#include <cstdint>
#include <string>

#include "TolvanCore/CZEB_Path.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t nul = input.find('\0');
    const std::string pathText = input.substr(0, nul);
    const std::string listText = nul == std::string::npos ? std::string() : input.substr(nul + 1);

    const CZEB_Path path(pathText.c_str());
    const CZEB_PathParts parts = CZEB_Path::Split(path.GetString());
    CZEB_Path composed(parts.drive, parts.dir, parts.fname, parts.ext);
    for (int level = -1; level < 6; ++level) {
        (void)path.GetDirLevel(level);
        CZEB_Path shorter(path);
        shorter.RemoveDirLevel(level);
    }
    CZEB_Path rooted(path);
    rooted.MakeRooted();  // not always rooted afterwards: "\:" reads as a drive, as _splitpath reads it
    CZEB_Path relative(path);
    relative.MakeRelative();
    CZEB_Path renamed(path);
    renamed.SetFname(parts.ext);
    renamed.SetExt(parts.fname);
    renamed.SetDrive(parts.dir);
    renamed.SetDir(parts.drive);
    (void)CZEB_Path::SplitList(path, listText.c_str());
    return 0;
}
