// A private folder for one test, fuzz run or benchmark, removed with everything in it when it goes; the
// ground floor of the shared test support, so every layer's tests make their scratch files the same way.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tolvan_testing {

// Contract:
// - The folder is new and empty: "<prefix>-XXXXXX" (mkdtemp) under $TMPDIR, else /tmp. The constructor
//   throws std::runtime_error when it cannot make it, which fails the calling test with the reason.
// - With Tmpdir::Inside, $TMPDIR names the folder's "tmp" subfolder while the object lives, so the
//   working copies and temporaries the code under test makes land where the test can list them; the
//   destructor puts back the value before (or none).
// - The destructor gives the owner back every permission on the folders below (a test may have made one
//   read-only) and removes the whole tree, unless Keep() was called; it never throws.
// - Names are relative to the folder and may hold '/'. Not for use by several threads at once.
class TempFolder {
  public:
    enum class Tmpdir { Unchanged, Inside };

    explicit TempFolder(std::string_view prefix = "tolvan-test", Tmpdir tmpdir = Tmpdir::Unchanged);
    explicit TempFolder(Tmpdir tmpdir) : TempFolder("tolvan-test", tmpdir) {}
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder itself, without a trailing '/'.
    const std::string& Path() const { return m_path; }
    // The path of a name inside the folder (nothing is made).
    std::string Path(std::string_view name) const;
    std::string operator/(std::string_view name) const { return Path(name); }
    // The folder $TMPDIR names under Tmpdir::Inside: Path("tmp").
    std::string TmpdirPath() const { return Path("tmp"); }

    // Writes the whole file (its folders made first); returns its path. Throws when it cannot.
    std::string Write(std::string_view name, std::span<const std::uint8_t> bytes) const;
    std::string Write(std::string_view name, std::string_view bytes) const;
    std::string Write(std::string_view name, std::initializer_list<std::uint8_t> bytes) const;
    // The file's bytes; empty when it is missing.
    std::vector<std::uint8_t> Read(std::string_view name) const;
    // Makes the folder (and those above it); returns its path.
    std::string MakeFolder(std::string_view name) const;
    // Leaves the folder and what it holds in place when the object goes (what a failing test leaves for
    // a person to look at); returns its path.
    const std::string& Keep() {
        m_kept = true;
        return m_path;
    }

    // The names in a subfolder ("" for the folder itself), sorted: every entry, or regular files only.
    std::vector<std::string> List(std::string_view sub = "") const;
    std::vector<std::string> Files(std::string_view sub = "") const;

  private:
    std::string m_path;
    bool m_redirected = false;
    bool m_kept = false;
    bool m_hadTmpdir = false;
    std::string m_previousTmpdir;
};

// One folder for the whole process, made at the first call (named by that call's prefix) and removed at
// a normal exit: the scratch space of a fuzz run or a benchmark, whose entry points run many times.
const TempFolder& ProcessTempFolder(std::string_view prefix = "tolvan");

}  // namespace tolvan_testing
