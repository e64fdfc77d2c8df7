// Byte copying between open files and path splitting shared by the save routine and the temporary
// files (inside the core library only).
#pragma once

#include <string>

#include "TolvanCore/CZEB_FileSystem.h"

// Copies every byte of source, from offset 0 to its end, into destination at the same offsets; 0 or an
// errno value.
int CZEB_CopyBytes(CZEB_FileSystem& fs, int source, int destination);

// The folder of a path: what comes before its last '/', "/" for a file in the root, "." for a bare name.
std::string CZEB_FolderOf(const std::string& path);
