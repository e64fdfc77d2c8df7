// The time-out value shared by the waits of events and locks.
#pragma once

#include <cstdint>

// A wait in milliseconds with this value never times out (the Win32 INFINITE).
inline constexpr uint32_t CZEB_INFINITE = 0xFFFFFFFFu;
