// Test helpers of the configuration's support data and profile storage.
#include "ConfigTestFiles.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>

namespace config_test {

TempFolder::TempFolder() {
    std::random_device random;
    // The random suffix keeps the folders of separate instances apart, so tests can reuse the same
    // file names.
    m_dir = std::filesystem::temp_directory_path() / ("config_test_" + std::to_string(random()));
    std::filesystem::create_directories(m_dir);
}

TempFolder::~TempFolder() {
    // The error_code overload reports a failed removal instead of throwing, since an exception
    // leaving a destructor would end the test program.
    std::error_code ignored;
    std::filesystem::remove_all(m_dir, ignored);
}

std::string TempFolder::Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    const std::string path = Path(name);
    // An output stream does not create folders, so a name such as "a/b.idx" needs its parent "a"
    // made first.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

std::vector<uint8_t> TempFolder::Read(const std::string& name) const {
    // A file that cannot be opened reads as an empty vector, just like an empty file.
    std::ifstream in(Path(name), std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string TempFolder::MakeFolder(const std::string& name) const {
    std::filesystem::create_directories(Path(name));
    return Path(name);
}

void WriteSchema(const TempFolder& folder, const std::string& base, uint32_t formatId, uint32_t fieldFileId) {
    const auto header = [](uint32_t id) {
        std::vector<uint8_t> bytes(32, 0);
        // Stores the id lowest byte first: 0x01020304 becomes 04 03 02 01 in bytes 0 to 3.
        for (int i = 0; i < 4; ++i)
            bytes[i] = static_cast<uint8_t>(id >> (8 * i));
        bytes[6] = 0x40;
        bytes[7] = 0x40;
        return bytes;
    };
    folder.Write(base + ".idx", header(formatId));
    folder.Write(base + ".fmt", header(fieldFileId));
}

MessageRecorder::MessageRecorder() {
    // The handler captures this, so the recorder must stay at one address while installed; copying
    // is deleted.
    SetConfigMessageHandler(
        [this](CConfigMessage message, const std::string& text, const std::string& caption) {
            messages.push_back({message, text, caption});
        });
}

MessageRecorder::~MessageRecorder() {
    // Replaces the capturing handler before messages is destroyed; a handler set before the
    // recorder is not restored.
    SetConfigMessageHandler({});
}

size_t MessageRecorder::Count(CConfigMessage message) const {
    return static_cast<size_t>(std::count_if(messages.begin(), messages.end(),
                                             [&](const Shown& s) { return s.message == message; }));
}

}  // namespace config_test
