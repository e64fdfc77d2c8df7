// CZEB_ErrorRecord and the program-wide error stack theErrorStack, serialised by one mutex.
#include "TolvanCore/CZEB_ErrorStack.h"

#include <string_view>
#include <utility>

CZEB_ErrorRecord::CZEB_ErrorRecord(CZEB_ErrorId id, const char* data, uint32_t severity, uint32_t returnCode,
                                   uint32_t extra, uint32_t line, const char* module)
    : m_id(id),
      m_extra(extra),
      m_returnCode(returnCode),
      m_line(line),
      m_severity(severity),
      // A longer path keeps its first 259 characters, as a fixed buffer of 260 bytes keeps them.
      m_module(module != nullptr ? std::string_view(module).substr(0, kModuleSize - 1) : std::string_view()),
      m_data(data != nullptr ? data : "") {}

// ---- the stack ----

constinit CZEB_ErrorStack theErrorStack;

void CZEB_ErrorStack::Push(CZEB_ErrorId id, const char* data, uint32_t severity, uint32_t returnCode,
                           uint32_t extra, uint32_t line, const char* module) {
    CZEB_ErrorRecord record(id, data, severity, returnCode, extra, line,
                            module);  // allocates outside the lock
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_records.push_back(std::move(record));
}

void CZEB_ErrorStack::ClearErrors() {
    std::vector<CZEB_ErrorRecord> released;  // freed after the lock is dropped
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        released.swap(m_records);
    }
}

size_t CZEB_ErrorStack::GetErrorCount() const {
    const std::lock_guard<std::mutex> lock(m_mutex);
    size_t count = 0;
    for (const CZEB_ErrorRecord& record : m_records)
        if (record.GetId() != CZEB_ErrorId::None) ++count;
    return count;
}

size_t CZEB_ErrorStack::GetSize() const {
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_records.size();
}

std::vector<CZEB_ErrorRecord> CZEB_ErrorStack::Snapshot() const {
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_records;
}
