// The sample set's stroke fonts: converted from the Hershey fonts of Debian's hershey-fonts-data (".jhf",
// read when the set is generated), or drawn from a small built-in glyph set when those are not installed.
#pragma once

#include <string>
#include <vector>

#include "StrokeTableWriter.h"

namespace tolvan_sample {

// Where hershey-fonts-data installs its fonts.
inline constexpr const char* kHersheyFontDir = "/usr/share/hershey-fonts";

// The glyphs of character codes 32 to 127, in glyph units: baseline at y = 0, y up, capitals 42 high
// (the device maps 52 units to the text size), the pen starting at the glyph's left edge; a0 is the
// advance.
using StrokeGlyphs = std::vector<StrokeDrawing>;

// Parses a Hershey font file in its ".jhf" text form: one glyph per record (5 digits of number, 3 of
// vertex count, then that many coordinate pairs of letters, 'R' being 0; the first pair gives the
// glyph's left and right edge, " R" lifts the pen; a long record continues on the next lines). The
// file's records in order are the characters 32, 33, ...; at most 96 are taken. False when the text
// holds no glyph or a malformed record.
bool ParseHersheyFont(const std::string& text, StrokeGlyphs& glyphs);

// The built-in glyphs: capitals, digits and a few signs (small letters draw as capitals); other codes
// are blank glyphs of the standard advance.
StrokeGlyphs BuiltInGlyphs();

// The font file's bytes: entry j is code 32 + j, and the count includes the closing offset.
vn_ret EncodeFont(const StrokeGlyphs& glyphs, std::vector<uint8_t>& out);

}  // namespace tolvan_sample
