// Test helpers of the configuration's support data and profile storage (see
// config_testing/ConfigTestFiles.h).
#include "config_testing/ConfigTestFiles.h"

#include <algorithm>

#include "VN_Doc_testing/DbSchemaBuilder.h"

namespace tolvan_testing {

void WriteSchema(const TempFolder& folder, const std::string& base, std::uint32_t formatId,
                 std::uint32_t fieldFileId) {
    // Each file gets its own builder, because the id goes into the builder's constructor; that is
    // how the two files of a pair can carry different ids.
    folder.Write(base + ".idx", DbSchemaBuilder(formatId).TableFile());
    folder.Write(base + ".fmt", DbSchemaBuilder(fieldFileId).FieldFile());
}

MessageRecorder::MessageRecorder() {
    // The handler holds this recorder's address, which stays valid because copying is deleted.
    SetConfigMessageHandler(
        [this](CConfigMessage message, const std::string& text, const std::string& caption) {
            messages.push_back({message, text, caption});
        });
}

MessageRecorder::~MessageRecorder() {
    // The lambda has to be gone before the messages it writes to; a handler installed earlier is
    // not put back, so recorders should not overlap.
    SetConfigMessageHandler({});
}

size_t MessageRecorder::Count(CConfigMessage message) const {
    return static_cast<size_t>(std::count_if(messages.begin(), messages.end(),
                                             [&](const Shown& s) { return s.message == message; }));
}

}  // namespace tolvan_testing
