// The program-wide error stack: records that the data and configuration layers push when an operation
// fails, shown (then cleared) by the layer that owns the user's action.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

// An error identifier: selects the message of the error dialog. A type of its own, so that it cannot be
// mixed up with a result code. Layers name their identifiers as constants of this type (values outside
// the list below are written CZEB_ErrorId{23}). 0 marks a context record not counted as an error.
enum class CZEB_ErrorId : uint32_t {
    None = 0,
    // Pushed by CZEB_File_w32, with the file's name as data text.
    FileOpen = 3,
    FileClose = 4,  // close or delete
    FileMap = 5,
    FileFlush = 6,  // flush or unmap
    FileRead = 7,
    FileWrite = 8,
    FileSeek = 9,
};

constexpr uint32_t ToNumber(CZEB_ErrorId id) {
    return static_cast<uint32_t>(id);
}

// Severity of a record: 1 is a warning, any other value an error.
inline constexpr uint32_t kCZEB_SeverityWarning = 1;
inline constexpr uint32_t kCZEB_SeverityError = 2;

// One logged failure. Owns a copy of its data text ("" when the pusher gave none) and of its module path;
// a copy of the record has copies of both.
class CZEB_ErrorRecord {
  public:
    static constexpr size_t kModuleSize = 260;  // module path bytes, NUL included

    CZEB_ErrorRecord(CZEB_ErrorId id, const char* data, uint32_t severity, uint32_t returnCode,
                     uint32_t extra, uint32_t line, const char* module);

    CZEB_ErrorId GetId() const { return m_id; }
    uint32_t GetExtra() const { return m_extra; }  // stored and copied, never shown
    uint32_t GetReturnCode() const { return m_returnCode; }
    uint32_t GetLine() const { return m_line; }
    uint32_t GetSeverity() const { return m_severity; }
    bool IsWarning() const { return m_severity == kCZEB_SeverityWarning; }
    const char* GetModule() const { return m_module.c_str(); }  // at most 259 characters
    const char* GetData() const { return m_data.c_str(); }      // fills the message's "%s"

  private:
    CZEB_ErrorId m_id;
    uint32_t m_extra;
    uint32_t m_returnCode;
    uint32_t m_line;
    uint32_t m_severity;
    std::string m_module;
    std::string m_data;
};

// An ordered sequence of records, oldest first. Push, ClearErrors, GetErrorCount and Snapshot are
// serialised by one mutex: worker threads (renders, scans, finds) push while the user-interface thread
// clears and reads. Readers take a Snapshot (a copy) and show that.
class CZEB_ErrorStack {
  public:
    constexpr CZEB_ErrorStack() = default;
    CZEB_ErrorStack(const CZEB_ErrorStack&) = delete;
    CZEB_ErrorStack& operator=(const CZEB_ErrorStack&) = delete;

    // Appends a record. line and module default to the caller's source position; a layer whose records
    // name a fixed module (such as "File_w32") passes it. An allocation failure throws std::bad_alloc and
    // leaves the records that were there.
    void Push(CZEB_ErrorId id, const char* data, uint32_t severity, uint32_t returnCode = 0,
              uint32_t extra = 0, uint32_t line = __builtin_LINE(), const char* module = __builtin_FILE());
    void ClearErrors();
    size_t GetErrorCount() const;  // records whose id is not None
    size_t GetSize() const;        // all records
    std::vector<CZEB_ErrorRecord> Snapshot() const;

  private:
    mutable std::mutex m_mutex;
    std::vector<CZEB_ErrorRecord> m_records;
};

// The one stack of the program; constant-initialised, so it can be pushed from any static constructor.
extern CZEB_ErrorStack theErrorStack;

// Shorthands for theErrorStack.
inline void ClearErrors() {
    theErrorStack.ClearErrors();
}
inline size_t GetErrorCount() {
    return theErrorStack.GetErrorCount();
}
