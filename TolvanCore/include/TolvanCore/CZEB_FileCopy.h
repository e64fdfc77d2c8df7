// Copying a file the way a save must: the target ends up either as it was or as the complete copy, never
// half-written. One routine serves every commit of a temporary working copy and every file copy.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "TolvanCore/CZEB_FileSystem.h"
#include "TolvanCore/CZEB_TempFiles.h"

enum class CZEB_CopyDurability {
    Durable,  // the copy and its name are synced to the disk before success is reported
    Scratch,  // no syncs: for temporary working copies, which a crash may lose
};

// Whether this process may replace the content of the existing file path: it must be readable and
// writable, and carry at least one write permission bit. A file without any is read-only for every user,
// root included, as a file with the read-only attribute was. 0, 5 for a read-only file, or the Win32
// error number of the failed test.
uint32_t CZEB_CheckReadWrite(CZEB_FileSystem& fs, const std::string& path);

// Copies the whole content of the open file sourceFd (from offset 0 to its end; the descriptor's own
// offset is not used) over target:
//  1. an existing target must be a regular file that passes CZEB_CheckReadWrite: a read-only target is
//     refused (error 5), although the rename below would replace it;
//  2. the bytes go to a new file in target's folder (see CZEB_TempFiles.h: unnamed while it is written,
//     then ".ZEB" and six characters), which takes the existing target's permission bits and, where the
//     system allows, its owner and group (best effort: some file systems keep neither); a new target gets
//     0666 less the umask. What killed saves left in the folder is removed first;
//  3. the new file is synced, named, closed and renamed over target, then the folder is synced.
// A symbolic link as target is followed: the file it points to is replaced.
// Returns 0 or the Win32 error number of the first failure. A failure up to and including the rename
// removes the new file and leaves target untouched; a failure of the final folder sync is reported
// although target already holds the copy.
uint32_t CZEB_SaveFileCopy(CZEB_FileSystem& fs, int sourceFd, const std::string& target,
                           CZEB_CopyDurability durability = CZEB_CopyDurability::Durable);

// The same with the content given in memory.
uint32_t CZEB_SaveBytes(CZEB_FileSystem& fs, std::span<const uint8_t> bytes, const std::string& target,
                        CZEB_CopyDurability durability = CZEB_CopyDurability::Durable);

// The same from the file named source, which is opened for reading for the copy (error 2 when missing).
uint32_t CZEB_CopyFile(const std::string& source, const std::string& target,
                       CZEB_CopyDurability durability = CZEB_CopyDurability::Durable,
                       CZEB_FileSystem& fs = CZEB_FileSystem::Current());
