// The query tests' scratch folder, under the temporary folder.
#include "support/TestFolder.h"

#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

// Makes a uniquely named folder under the system's temporary directory and deletes its tree when
// the object goes.
TestFolder::TestFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tolvan-query-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs a writable buffer, and pattern holds the real
    // name afterwards.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no scratch folder");
    m_dir = pattern;
}

TestFolder::~TestFolder() {
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(m_dir, ignored);
}

std::string TestFolder::ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void TestFolder::WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}
