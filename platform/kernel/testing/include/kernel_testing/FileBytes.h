// Whole-file reads and writes and the stat probes that tests, fuzz targets and benchmarks use to lay
// fixtures on disk and to look at what the code under test left there. Paths are used as given.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tolvan_testing {

// Creates or truncates the file and writes the bytes; throws std::runtime_error when it cannot.
void WriteFileBytes(const std::string& path, std::span<const std::uint8_t> bytes);
void WriteFileBytes(const std::string& path, std::string_view bytes);
// Overwrites the bytes at offset of an existing file (growing it when they reach past its end); throws
// when the file cannot be opened or written.
void PatchFileBytes(const std::string& path, std::uint64_t offset, std::span<const std::uint8_t> bytes);
// The whole file; empty when it is missing or unreadable.
std::vector<std::uint8_t> ReadFileBytes(const std::string& path);
std::string ReadFileText(const std::string& path);

// lstat succeeds: the name exists, whatever it is (a dangling link too).
bool FileExists(const std::string& path);
// st_size, or ~0 when stat fails.
std::uint64_t FileSizeOnDisk(const std::string& path);
// The permission bits (07777), or 0 when stat fails.
std::uint32_t PermissionsOf(const std::string& path);
// The inode number, or 0 when stat fails: the same number after a call means the same file.
ino_t InodeOf(const std::string& path);

}  // namespace tolvan_testing
