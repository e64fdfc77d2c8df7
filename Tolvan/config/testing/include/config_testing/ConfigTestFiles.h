// Test helpers of the configuration's support data and profile storage: small schema files in a test's
// folder, and a recorder of the messages shown.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "config/ConfigSupportData.h"
#include "kernel_testing/TempFolder.h"

namespace tolvan_testing {

// Writes "<base>.idx" and "<base>.fmt" into the folder (made first when missing): a schema without tables
// whose files carry formatId (the field file fieldFileId, so that a different value makes a pair that does
// not belong together).
void WriteSchema(const TempFolder& folder, const std::string& base, std::uint32_t formatId,
                 std::uint32_t fieldFileId);
inline void WriteSchema(const TempFolder& folder, const std::string& base, std::uint32_t formatId) {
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

}  // namespace tolvan_testing
