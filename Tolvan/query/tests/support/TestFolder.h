// A scratch folder for the query layer's tests, removed with everything in it when the test ends, and
// whole-file helpers.
#pragma once

#include <filesystem>
#include <string>

class TestFolder {
  public:
    TestFolder();
    ~TestFolder();
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    std::string Path(const std::string& name) const { return (m_dir / name).string(); }
    const std::filesystem::path& Dir() const { return m_dir; }

    static std::string ReadBytes(const std::string& path);
    static void WriteBytes(const std::string& path, const std::string& bytes);

  private:
    std::filesystem::path m_dir;
};
