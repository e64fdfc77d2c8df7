// CZEB_ErrorRecord and the program-wide error stack theErrorStack, serialised by one mutex.
#include "TolvanCore/CZEB_ErrorStack.h"

#include <cstring>
#include <utility>

namespace {

char* DuplicateData(const char* data) {
    const size_t length = data != nullptr ? std::strlen(data) : 0;
    char* const copy = new char[length + 1];
    if (length > 0) std::memcpy(copy, data, length);
    copy[length] = '\0';
    return copy;
}

}  // namespace

CZEB_ErrorRecord::CZEB_ErrorRecord(CZEB_ErrorId id, const char* data, uint32_t severity, uint32_t returnCode,
                                   uint32_t extra, uint32_t line, const char* module)
    : m_id(id),
      m_extra(extra),
      m_returnCode(returnCode),
      m_line(line),
      m_severity(severity),
      m_module{},
      m_data(DuplicateData(data)) {
    if (module != nullptr) {
        // A bounded copy; the last byte stays NUL, so a longer path keeps its first 259 characters.
        std::strncpy(m_module, module, kModuleSize - 1);
        m_module[kModuleSize - 1] = '\0';
    }
}

CZEB_ErrorRecord::CZEB_ErrorRecord(const CZEB_ErrorRecord& other)
    : m_id(other.m_id),
      m_extra(other.m_extra),
      m_returnCode(other.m_returnCode),
      m_line(other.m_line),
      m_severity(other.m_severity),
      m_module{},
      m_data(DuplicateData(other.m_data)) {
    std::memcpy(m_module, other.m_module, kModuleSize);
}

CZEB_ErrorRecord::CZEB_ErrorRecord(CZEB_ErrorRecord&& other) noexcept
    : m_id(other.m_id),
      m_extra(other.m_extra),
      m_returnCode(other.m_returnCode),
      m_line(other.m_line),
      m_severity(other.m_severity),
      m_module{},
      m_data(std::exchange(other.m_data, nullptr)) {
    std::memcpy(m_module, other.m_module, kModuleSize);
}

CZEB_ErrorRecord& CZEB_ErrorRecord::operator=(const CZEB_ErrorRecord& other) {
    if (this != &other) {
        CZEB_ErrorRecord copy(other);
        *this = std::move(copy);
    }
    return *this;
}

CZEB_ErrorRecord& CZEB_ErrorRecord::operator=(CZEB_ErrorRecord&& other) noexcept {
    if (this != &other) {
        m_id = other.m_id;
        m_extra = other.m_extra;
        m_returnCode = other.m_returnCode;
        m_line = other.m_line;
        m_severity = other.m_severity;
        std::memcpy(m_module, other.m_module, kModuleSize);
        std::swap(m_data, other.m_data);
    }
    return *this;
}

CZEB_ErrorRecord::~CZEB_ErrorRecord() {
    delete[] m_data;
}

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
