// The temporary files of the file layer, and the new file of a save, which a process killed at any moment
// must not leave behind for good.
//
// - The new file of a save, beside its target, is unnamed while it is written and gets its name
//   (".ZEB" and six characters) only when it is complete, just before it is renamed over the target. It
//   carries a lock (CZEB_FileSystem::TryLock) from the moment it is made, so its writer is known to be
//   alive while the lock is held. Every save first removes the ".ZEB" files of its folder that no process
//   holds: those of a save that was killed.
// - A temporary file (CZEB_MakeTempFile) is "ZEB" and six characters in the temporary folder.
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
