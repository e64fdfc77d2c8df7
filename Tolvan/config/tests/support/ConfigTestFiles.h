// Test helpers of the configuration's support data and profile storage: a private temporary folder,
// small schema files, and a recorder of the messages shown.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "config/ConfigSupportData.h"

namespace config_test {

// A folder under the temporary folder, removed with its content at destruction.
class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string Path(const std::string& name) const { return (m_dir / name).string(); }
    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) const;
    std::vector<uint8_t> Read(const std::string& name) const;
    std::string MakeFolder(const std::string& name) const;

  private:
    std::filesystem::path m_dir;
};

// Writes "<base>.idx" and "<base>.fmt", a schema without tables whose two files carry formatId (the
// field file gets fieldFileId, so a different value makes a pair that does not belong together).
void WriteSchema(const TempFolder& folder, const std::string& base, uint32_t formatId, uint32_t fieldFileId);
inline void WriteSchema(const TempFolder& folder, const std::string& base, uint32_t formatId) {
    WriteSchema(folder, base, formatId, formatId);
}

// Installs itself as the message handler for its lifetime and keeps what it was handed.
class MessageRecorder {
  public:
    MessageRecorder();
    ~MessageRecorder();
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    size_t Count(CConfigMessage message) const;
    size_t Total() const { return messages.size(); }

    struct Shown {
        CConfigMessage message;
        std::string text;
        std::string caption;
    };
    std::vector<Shown> messages;
};

}  // namespace config_test
