// The sample set's redline overlays: overlay file sets of the system's own kind (signature element,
// record file header, attribute header) made through VN_Document as a map view's overlay list makes
// them, holding a few redline shapes over the drawing.
#pragma once

#include <cstdint>
#include <string>

#include "VN_Doc/VN_Result.h"
#include "vn_device/CBox.h"

namespace tolvan_sample {

struct OverlayReport {
    std::uint32_t elements = 0;  // redline elements appended after the signature
    CBox range;                  // the attribute header's range afterwards (stored coordinates)
};

// Writes the overlay whose graphics file is grfPath (its companions beside it; files of those names are
// replaced), with redlines inside `extent`: variant 0 marks a block (outline, rectangle, note), variant 1
// a cable fault (circle, freehand line, marker, note). Deterministic for seed and variant. Success, or
// the first failing open, write or save code.
vn_ret WriteSampleOverlay(const std::string& grfPath, const CBox& extent, std::uint64_t seed,
                          std::uint32_t variant, OverlayReport* report = nullptr);

}  // namespace tolvan_sample
