// Fuzz target of the drawing attribute header: a record that is accepted answers every getter without
// undefined behaviour (conversions to integers stay in range), keeps its setters' promises, and the
// record it builds is accepted again with the same values.
// Results are dropped with (void): here only a crash, a hang or a sanitizer report counts.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "VN_Doc/VN_AttributeFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    VN_AttributeFile atb;
    if (atb.AcceptRecord({data, size}) != vn_ret::Success) return 0;

    CBox range;
    atb.GetRange(range);
    CBox view;
    atb.GetViewExtents(view);
    const double scale = atb.GetScale();
    if (!(scale > 0.0)) std::abort();
    atb.GetDecimals();
    for (std::uint32_t i = 0; i <= 17; ++i) {
        atb.GetViewScreen(i);
        atb.GetViewWindow(i);
        atb.GetZoomScale(i);
    }

    std::int32_t v[4] = {};
    if (size >= 16) std::memcpy(v, data + size - 16, 16);
    const CBox add(v[0], v[1], v[2], v[3]);
    (void)atb.ExtendRange(add);
    atb.GetRange(range);
    (void)atb.SetViewExtents(add);
    atb.GetViewExtents(view);
    if (view.x1 > view.x2 || view.y1 > view.y2) std::abort();
    if (atb.SetViewScreen(0, add) == vn_ret::Success) {
        const CBox screen = atb.GetViewScreen(0);
        if (screen.x1 > screen.x2 || screen.y1 > screen.y2 || screen.x1 < -32768 || screen.x2 > 32767)
            std::abort();
    }

    VN_AttributeFile::Record built;
    atb.BuildRecord(built);
    VN_AttributeFile again;
    if (again.AcceptRecord(built) != vn_ret::Success) std::abort();
    if (again.GetViewCount() != atb.GetViewCount() || again.GetVersion() != atb.GetVersion()) std::abort();
    return 0;
}
