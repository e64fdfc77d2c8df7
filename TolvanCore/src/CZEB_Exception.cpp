// The fixed codes and messages of the core exceptions.
#include "TolvanCore/CZEB_Exception.h"

#include <cerrno>

#include "TolvanCore/CZEB_Win32Error.h"

namespace {

// Throwing on an exhausted allocator must not allocate: every instance shares this one text, made at
// start-up. (Thrown even earlier, from another file's static initialiser, the still zero-filled string is
// a null handle and the copy reads as an empty message; nothing breaks.)
const CZEB_String kMemoryMessage("Unable to allocate memory.");

}  // namespace

CZEB_MemoryException::CZEB_MemoryException() : CZEB_Exception(kCode, kMemoryMessage) {}

CZEB_ResourceException::CZEB_ResourceException() : CZEB_Exception(kCode, "Unable to allocate resource.") {}

CZEB_FileException::CZEB_FileException() : CZEB_FileException(CZEB_Win32ErrorFromErrno(errno)) {}

CZEB_FileException::CZEB_FileException(uint32_t win32Error)
    : CZEB_Exception(kCode, CZEB_Win32ErrorText(win32Error)), m_error(win32Error) {}
