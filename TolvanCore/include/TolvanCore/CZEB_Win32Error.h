// Win32-style error numbers on Linux: the numbers the error texts and callers know, derived from errno.
#pragma once

#include <cstdint>

#include "TolvanCore/CZEB_String.h"

// The Win32 error number for an errno value (ENOENT gives 2, EACCES 5, ENOSPC 112, ...). A value
// without Win32 counterpart gives 0x20000000 | errno, in the range Win32 leaves to applications.
uint32_t CZEB_Win32ErrorFromErrno(int errnoValue);

// The system's English text for a Win32 error number, without a trailing line break; for an
// application-range number made from errno, the C library's text for that errno; empty when unknown.
CZEB_String CZEB_Win32ErrorText(uint32_t win32Error);
