// Structured exceptions: the fault exception and the per-thread translator install.
//
// Linux raises no structured exceptions: every read of mapped or loaded bytes is bounds-checked, so
// damaged bytes give the reader's error code instead of a fault. The class and the per-thread install
// remain so that each thread states, first thing, that it runs drawing-data code, and so that a reader
// that detects a fault condition itself (a mapped file truncated under it) can raise the same exception
// its callers already catch around their work on mapped data.
#pragma once

#include <cstdint>

// Fault codes a raiser may give (the Win32 values, kept for the error texts).
inline constexpr uint32_t kCZEB_SE_AccessViolation = 0xC0000005u;
inline constexpr uint32_t kCZEB_SE_InPageError = 0xC0000006u;  // mapped bytes no longer backed by the file

// Not related to CZEB_Exception: handlers catch it on its own.
class CZEB_SE_Exception {
  public:
    explicit CZEB_SE_Exception(uint32_t code, const void* details = nullptr)
        : m_code(code), m_details(details) {}

    uint32_t GetCode() const { return m_code; }
    // Raiser-owned details of the fault (null when none); valid only while the raiser's frame is live.
    const void* GetDetails() const { return m_details; }

  private:
    uint32_t m_code;
    const void* m_details;
};

// Marks the calling thread as having installed the translator; each thread installs its own.
void InstallSETranslator();
// Whether the calling thread has called InstallSETranslator.
bool IsSETranslatorInstalled();
// The translator: throws CZEB_SE_Exception holding code and details.
[[noreturn]] void SETranslator(uint32_t code, const void* details);
