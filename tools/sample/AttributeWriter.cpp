// Writes the sample attribute header through VN_AttributeFile (see AttributeWriter.h).
#include "AttributeWriter.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "TolvanCore/CZEB_File_w32.h"
#include "VN_Doc/VN_AttributeFile.h"

namespace tolvan_sample {

vn_ret WriteSampleAttributes(const std::string& atbPath, const CBox& extent) {
    using F = CZEB_File_w32;
    std::remove(atbPath.c_str());
    VN_AttributeFile atb;
    if (const vn_ret rc = atb.Open(atbPath.c_str(), F::kModeWrite | F::kModeCreateAlways);
        rc != vn_ret::Success)
        return rc;
    // Widened to 64 bits before subtracting, as the span of two 32-bit coordinates can overflow 32
    // bits. For x from 0 to 30000 the margin is 1500 and the view runs from -1500 to 31500; a span
    // below 20 gets no margin.
    const std::int64_t marginX = (static_cast<std::int64_t>(extent.x2) - extent.x1) / 20;
    const std::int64_t marginY = (static_cast<std::int64_t>(extent.y2) - extent.y1) / 20;
    // An extent near the 32-bit limits would wrap around once the margin is added, so the view
    // stops at the limit.
    auto held = [](std::int64_t v) {
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
    };
    const CBox view{held(extent.x1 - marginX), held(extent.y1 - marginY), held(extent.x2 + marginX),
                    held(extent.y2 + marginY)};
    if (const vn_ret rc = atb.SetRange(extent); rc != vn_ret::Success) return rc;
    if (const vn_ret rc = atb.SetViewExtents(view); rc != vn_ret::Success) return rc;
    // The result is kept so that the file is closed before either outcome is returned.
    const int committed = atb.Commit();
    atb.Close();
    if (committed == VN_AttributeFile::kCommitted) return vn_ret::Success;
    return committed == VN_AttributeFile::kSeekFailed ? vn_ret::SeekFailed : vn_ret::WriteFailed;
}

}  // namespace tolvan_sample
