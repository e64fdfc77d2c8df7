// The graphics search's first pass: whether the bytes of a graphics file can hold a hit of a text at
// all, so the text search of a document skips the element walk when they cannot.
#pragma once

#include <cstdint>
#include <span>

#include "TolvanCore/CZEB_Event.h"
#include "VN_Doc/VN_FindFlags.h"

// False only when no element that a search from `offset` with `flags` would examine can match `text`:
// every text and fence name lies in its element's bytes as it is matched. Forward only the bytes from
// `offset` on are read, backward the whole file. True when stopped.
bool VN_GrMayHoldText(std::span<const std::uint8_t> bytes, std::uint32_t offset, const char* text,
                      VN_SearchFlags flags, const CZEB_EventBase& stop);
