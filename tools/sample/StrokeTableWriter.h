// Writers of the sample set's stroke tables (line styles, quick symbols, stroke fonts): strokes in the
// definition's own units turned into the pen steps and offsets the readers decode.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "VN_Doc/VN_Result.h"

namespace tolvan_sample {

struct StrokePoint {
    int32_t x = 0;
    int32_t y = 0;
};

// One drawing of a table: attribute bytes and polylines. The pen starts at (0, 0); each polyline is
// reached with pen-up steps and drawn with pen-down steps, long moves split into several steps.
struct StrokeDrawing {
    uint8_t a0 = 0;  // pattern length, glyph advance, or a quick symbol's origin x (as a signed byte)
    uint8_t a1 = 0;  // a quick symbol's origin y
    std::vector<std::vector<StrokePoint>> strokes;
};

// The bytes of a table of these drawings. countsClosingOffset: the count at byte 16 counts the offset
// that closes the last entry too (fonts); otherwise it counts the entries (line styles, quick symbols),
// and the closing offset follows uncounted. Refused when an offset would not fit its signed 16 bits
// (the table must stay under 32 KB) or there are more than 65534 drawings.
vn_ret EncodeStrokeTable(const std::vector<StrokeDrawing>& drawings, bool countsClosingOffset,
                         std::vector<uint8_t>& out);

}  // namespace tolvan_sample
