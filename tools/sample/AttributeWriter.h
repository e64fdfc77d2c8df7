// The sample set's drawing attribute header (".atb"), written by the system's own VN_AttributeFile: the
// default record with the drawing's range and a first view of the whole drawing.
#pragma once

#include <string>

#include "VN_Doc/VN_Result.h"
#include "vn_device/CBox.h"

namespace tolvan_sample {

// Writes a fresh header for a drawing whose elements lie in `extent` (stored coordinates) at the scale
// of 100 stored units per drawing unit; the saved view shows the extent with a margin of a twentieth.
// Success, or the attribute file's code (18 when the record cannot be written).
vn_ret WriteSampleAttributes(const std::string& atbPath, const CBox& extent);

}  // namespace tolvan_sample
