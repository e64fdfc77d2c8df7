// The sample set's index file (".idx", ".dbi"): a B-tree index file made by the system's own
// VN_IndexFile, holding the name index of the drawing's named fences (its district polygons).
#pragma once

#include <cstdint>
#include <string>

#include "VN_Doc/VN_Result.h"

namespace tolvan_sample {

// Writes a fresh index file at idxPath (replacing one there) whose name index maps each named fence of
// the graphics file at grfPath to its Gr#; names (optional) receives their number. Success, the
// graphics file's open code, or the index file's code.
vn_ret WriteSampleIndex(const std::string& grfPath, const std::string& idxPath,
                        std::uint32_t* names = nullptr);

}  // namespace tolvan_sample
