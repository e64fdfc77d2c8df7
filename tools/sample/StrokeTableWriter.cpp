// Encodes stroke drawings as stroke tables.
#include "StrokeTableWriter.h"

#include <algorithm>

#include "kernel/LittleEndian.h"

namespace tolvan_sample {
namespace {

// Steps from the pen to `to`: x by -128..127, y by -64..63 per step; dy carries the pen-up bit.
void Steps(StrokePoint& pen, const StrokePoint& to, bool penUp, std::vector<uint8_t>& out) {
    do {
        const int32_t dx = std::clamp(to.x - pen.x, -128, 127);
        const int32_t dy = std::clamp(to.y - pen.y, -64, 63);
        out.push_back(static_cast<uint8_t>(static_cast<int8_t>(dx)));
        out.push_back(static_cast<uint8_t>(static_cast<int8_t>(2 * dy + (penUp ? 1 : 0))));
        pen.x += dx;
        pen.y += dy;
    } while (pen.x != to.x || pen.y != to.y);
}

}  // namespace

vn_ret EncodeStrokeTable(const std::vector<StrokeDrawing>& drawings, bool countsClosingOffset,
                         std::vector<uint8_t>& out) {
    if (drawings.size() > 65534) return vn_ret::Refused;
    const size_t offsets = drawings.size() + 1;
    out.assign(18 + 2 * offsets, 0);
    kernel::StoreU16(out.data() + 16, static_cast<uint16_t>(countsClosingOffset ? offsets : drawings.size()));
    const auto offsetHere = [&](size_t slot) {
        const size_t offset = out.size() - 16;
        if (offset > 32767) return false;
        kernel::StoreU16(out.data() + 18 + 2 * slot, static_cast<uint16_t>(offset));
        return true;
    };
    for (size_t i = 0; i < drawings.size(); ++i) {
        if (!offsetHere(i)) return vn_ret::Refused;
        const StrokeDrawing& d = drawings[i];
        out.push_back(d.a0);
        out.push_back(d.a1);
        StrokePoint pen;
        bool first = true;
        for (const auto& stroke : d.strokes) {
            if (stroke.size() < 2) continue;
            // The first stroke may start where the pen starts; every other one needs a pen-up step,
            // also one of no length, to end the stroke before it.
            if (!first || stroke[0].x != 0 || stroke[0].y != 0) Steps(pen, stroke[0], true, out);
            first = false;
            for (size_t p = 1; p < stroke.size(); ++p)
                Steps(pen, stroke[p], false, out);
        }
    }
    if (!offsetHere(drawings.size())) return vn_ret::Refused;
    return vn_ret::Success;
}

}  // namespace tolvan_sample
