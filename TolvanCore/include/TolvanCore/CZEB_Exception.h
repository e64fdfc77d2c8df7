// The core library's exception family: a code and a message, thrown and caught by value.
// A handler for CZEB_Exception also catches the memory, resource and file exceptions.
#pragma once

#include <cstdint>

#include "TolvanCore/CZEB_String.h"

class CZEB_Exception {
  public:
    CZEB_Exception(int32_t code, const CZEB_String& message) : m_code(code), m_message(message) {}

    int32_t GetCode() const { return m_code; }
    const CZEB_String& GetMessage() const { return m_message; }
    void SetMessage(const CZEB_String& message) { m_message = message; }

  private:
    int32_t m_code;
    CZEB_String m_message;  // copies of the exception share the text
};

// Allocation failure: code -2, "Unable to allocate memory.". Constructing it allocates nothing (the
// message is a literal shared by every instance), so it can be thrown when memory is exhausted.
class CZEB_MemoryException : public CZEB_Exception {
  public:
    static constexpr int32_t kCode = -2;
    CZEB_MemoryException();
};

// A system resource (an event, a lock) could not be created: code -3, "Unable to allocate resource.".
class CZEB_ResourceException : public CZEB_Exception {
  public:
    static constexpr int32_t kCode = -3;
    CZEB_ResourceException();
};

// A failed file operation: code -4, the Win32-style error number and the system's text for it.
// The default constructor takes the calling thread's errno, so construct it right after the failing
// call; errno values are translated to the Win32 numbers the rest of the system expects (ENOENT gives
// 2 "The system cannot find the file specified."). A number without text leaves the message empty.
class CZEB_FileException : public CZEB_Exception {
  public:
    static constexpr int32_t kCode = -4;
    CZEB_FileException();                              // from errno
    explicit CZEB_FileException(uint32_t win32Error);  // from a Win32 error number

    uint32_t GetError() const { return m_error; }

  private:
    uint32_t m_error;
};
