// The temporary files of the file layer, made so that a process killed at any moment leaves nothing
// behind that the next one does not remove.
//
// - A working copy (CZEB_File_w32, CZEB_MappedFile) has no name at all: an unnamed file in the temporary
//   folder, gone with its descriptor.
// - The new file of a save, beside its target, is unnamed while it is written and gets its name
//   (".ZEB" and six characters) only when it is complete, just before it is renamed over the target. It
//   carries a lock (CZEB_FileSystem::TryLock) from the moment it is made, so its writer is known to be
//   alive while the lock is held. Every save first removes the ".ZEB" files of its folder that no process
//   holds: those of a save that was killed.
// - A named temporary file (CZEB_MakeTempFile) is "ZEB", the tag of the making process's session in that
//   folder, '-' and six characters. The session's lock file, "ZEB-" and the tag, is made locked and held
//   until the process ends. The first temporary a process makes or copies into a folder removes the
//   files of every session whose lock nobody holds.
// Only regular files of the process's own user are ever removed, and only through their own name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "TolvanCore/CZEB_FileSystem.h"

// The temporary folder (CZEB_FileSystem::TemporaryFolder); empty when it has no ANSI name.
std::string CZEB_TempDirectory(CZEB_FileSystem& fs = CZEB_FileSystem::Current());

// Creates a new empty named file, readable and writable by its owner only, in the temporary folder, and
// puts its full name into path. The caller removes it. 0 or the Win32 error number.
uint32_t CZEB_MakeTempFile(CZEB_FileSystem& fs, std::string& path);

// The same into a character buffer of capacity bytes (through CZEB_FileSystem::Current()); false when the
// file cannot be made or its name does not fit (the file is then removed again).
bool CZEB_MakeTempFileName(char* buffer, size_t capacity);

// A new working copy in the temporary folder, open for reading and writing in fd and readable by its
// owner only: the content of the regular file source, or empty when source is empty. It has no name, so
// closing fd is all it takes to remove it. 0 or the Win32 error number (fd stays -1).
uint32_t CZEB_MakeWorkingCopy(CZEB_FileSystem& fs, const std::string& source, int& fd);

// The new file of a save in the folder of pathTemplate (which ends in "XXXXXX"), open for reading and
// writing in fd and locked: unnamed where the file system can make one (named false, pathTemplate
// unchanged), else made under a unique name from pathTemplate (named true). 0 or an errno value.
int CZEB_CreateSaveFile(CZEB_FileSystem& fs, std::string& pathTemplate, uint32_t mode, int& fd, bool& named);

// Names an unnamed save file from pathTemplate. Where the file system cannot link it, its content is
// copied into a new named, locked file, which then replaces fd (the unnamed one is closed). 0 or an
// errno value; fd stays the unnamed file on failure.
int CZEB_NameSaveFile(CZEB_FileSystem& fs, int& fd, std::string& pathTemplate);

// Removes the ".ZEB" files of saves in folder whose writer is gone (no process holds their lock).
void CZEB_SweepAbandonedSaves(CZEB_FileSystem& fs, const std::string& folder);
