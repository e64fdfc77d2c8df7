// A private folder for one test (see kernel_testing/TempFolder.h).
#include "kernel_testing/TempFolder.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "kernel_testing/FileBytes.h"

namespace tolvan_testing {

namespace fs = std::filesystem;

namespace {

std::string TemporaryBase() {
    // An empty TMPDIR counts as unset; otherwise the folder would be made directly under '/'.
    const char* const folder = std::getenv("TMPDIR");
    return folder != nullptr && *folder != '\0' ? folder : "/tmp";
}

// Gives the owner every permission on the folder and the folders below it, so that removal can enter
// and empty them all. Links are not followed.
void MakeRemovable(const fs::path& folder) {
    std::error_code ignored;
    // The permissions must come first, because a folder its owner cannot read or enter could not
    // be listed below. Errors go to the error code, so a folder that cannot be changed or listed
    // does not throw out of the destructor.
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ignored);
    // is_directory follows links, hence the separate link test: without it, a link to a folder
    // outside would have that folder's permissions changed.
    for (fs::directory_iterator it(folder, ignored), end; it != end; it.increment(ignored))
        if (it->is_directory(ignored) && !it->is_symlink(ignored)) MakeRemovable(it->path());
}

std::vector<std::string> Names(const std::string& folder, bool filesOnly) {
    std::vector<std::string> names;
    // This form of the iterator throws when the folder is missing, so a mistyped name does not
    // pass for an empty list. Directory order is unspecified, hence the sort.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        if (!filesOnly || entry.is_regular_file()) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TempFolder::TempFolder(std::string_view prefix, Tmpdir tmpdir) {
    std::string pattern = TemporaryBase() + "/" + std::string(prefix) + "-XXXXXX";
    // mkdtemp replaces the X's in place, so pattern holds the real folder name afterwards.
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a temporary folder like " + pattern);
    m_path = pattern;
    if (tmpdir == Tmpdir::Inside) {
        // m_path must be set by now, since MakeFolder builds its path from it.
        MakeFolder("tmp");
        if (const char* const previous = std::getenv("TMPDIR")) {
            m_hadTmpdir = true;
            // The value is copied because the setenv below may invalidate the pointer from getenv.
            // A variable that was set but empty still counts as had, and is put back empty.
            m_previousTmpdir = previous;
        }
        ::setenv("TMPDIR", TmpdirPath().c_str(), 1);
        m_redirected = true;
    }
}

TempFolder::~TempFolder() {
    // The variable is restored before the check for a kept folder, so Keep() preserves the files
    // but not the redirection.
    if (m_redirected) {
        if (m_hadTmpdir)
            ::setenv("TMPDIR", m_previousTmpdir.c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }
    if (m_kept) return;
    MakeRemovable(m_path);
    std::error_code ignored;
    fs::remove_all(m_path, ignored);
}

std::string TempFolder::Path(std::string_view name) const {
    // An empty name gives the folder itself with no trailing '/', which is what List("") and
    // Files("") rely on.
    return name.empty() ? m_path : m_path + "/" + std::string(name);
}

std::string TempFolder::Write(std::string_view name, std::span<const std::uint8_t> bytes) const {
    const std::string path = Path(name);
    // Only the parents are made here: for "a/b/c.bin" that is a and a/b. Folders that already
    // exist are no error.
    fs::create_directories(fs::path(path).parent_path());
    WriteFileBytes(path, bytes);
    return path;
}

std::string TempFolder::Write(std::string_view name, std::string_view bytes) const {
    return Write(name, std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

std::string TempFolder::Write(std::string_view name, std::initializer_list<std::uint8_t> bytes) const {
    return Write(name, std::span(bytes.begin(), bytes.size()));
}

std::vector<std::uint8_t> TempFolder::Read(std::string_view name) const {
    return ReadFileBytes(Path(name));
}

std::string TempFolder::MakeFolder(std::string_view name) const {
    const std::string path = Path(name);
    fs::create_directories(path);
    return path;
}

std::vector<std::string> TempFolder::List(std::string_view sub) const {
    return Names(Path(sub), false);
}

std::vector<std::string> TempFolder::Files(std::string_view sub) const {
    return Names(Path(sub), true);
}

const TempFolder& ProcessTempFolder(std::string_view prefix) {
    // The static is built once, by the first call, so the prefix of a later call has no effect.
    // Its destructor removes the folder at a normal exit.
    static const TempFolder folder(prefix);
    return folder;
}

}  // namespace tolvan_testing
