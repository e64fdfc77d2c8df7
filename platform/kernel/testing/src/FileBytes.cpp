// Whole-file reads and writes and stat probes of the tests (see kernel_testing/FileBytes.h).
#include "kernel_testing/FileBytes.h"

#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace tolvan_testing {

void WriteFileBytes(const std::string& path, std::span<const std::uint8_t> bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing before the check flushes the buffered bytes, so a write that fails only at that
    // point still throws. A failed open is caught below as well, since the stream keeps its error
    // state.
    out.close();
    if (!out) throw std::runtime_error("cannot write " + path);
}

void WriteFileBytes(const std::string& path, std::string_view bytes) {
    WriteFileBytes(path, std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

void PatchFileBytes(const std::string& path, std::uint64_t offset, std::span<const std::uint8_t> bytes) {
    // Opening for both input and output, without trunc, keeps the existing contents and fails when
    // the file is missing instead of creating it.
    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    if (!file) throw std::runtime_error("cannot open " + path + " to patch it");
    file.seekp(static_cast<std::streamoff>(offset));
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    file.close();
    if (!file) throw std::runtime_error("cannot patch " + path);
}

std::vector<std::uint8_t> ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Stream buffer iterators take every byte as it is, white space included. When the open fails,
    // the first iterator already equals the end, which gives the empty result.
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string ReadFileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool FileExists(const std::string& path) {
    struct stat st {};
    // lstat looks at the link itself, while the probes below use stat and follow it. A dangling
    // link therefore exists here but has size ~0.
    return ::lstat(path.c_str(), &st) == 0;
}

std::uint64_t FileSizeOnDisk(const std::string& path) {
    struct stat st {};
    // The failure value is ~0 and not 0, so an empty file can be told from a missing one.
    return ::stat(path.c_str(), &st) == 0 ? static_cast<std::uint64_t>(st.st_size) : ~std::uint64_t{0};
}

std::uint32_t PermissionsOf(const std::string& path) {
    struct stat st {};
    // The mask drops the file type bits: a regular file's 0100644 becomes 0644.
    return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

ino_t InodeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

}  // namespace tolvan_testing
