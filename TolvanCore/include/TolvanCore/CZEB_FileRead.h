// Reading a whole small file through the file-operation seam, bounded: the one read of the support-file
// name lists, the layer names file and the property bag files, which take a file in one piece.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "TolvanCore/CZEB_FileSystem.h"

// Reads the file path names (exactly as given) from its start to its end, but at most maxBytes, into
// out; the size the file reports only sizes the buffer, so a file that grows or shrinks meanwhile is read
// as far as it goes. Only a regular file is read (the seam refuses a FIFO or device without waiting on
// it). 0, or the Win32 error number of the failure (8 when the buffer cannot be had); out is empty after
// a failure. more (optional) tells whether the file holds bytes past maxBytes.
uint32_t CZEB_ReadFilePrefix(CZEB_FileSystem& fs, const std::string& path, uint64_t maxBytes,
                             std::vector<uint8_t>& out, bool* more = nullptr);
