// Converts Hershey fonts, or the built-in glyph set, into stroke fonts.
#include "StrokeFontWriter.h"

#include <array>
#include <cctype>
#include <cstdlib>
#include <sstream>

namespace tolvan_sample {
namespace {

// Produces glyphs from either Hershey text or a small built-in table, and passes a finished set on
// to the stroke table encoder. Both sources end in the same form: an advance width and a list of
// polylines with y growing upward from the baseline. A glyph carries no character code; its
// position in the vector, code - 32, is what identifies it, so neither source may skip or reorder
// entries.
constexpr int kScale = 2;      // glyph units per Hershey unit
// With '[' = 'R' + 9 a point lands on y = 0; 'F' = 'R' - 12 gives (9 + 12) * 2 = 42.
constexpr int kBaseline = 9;   // Hershey y of the baseline (y grows downward there)
constexpr size_t kCodes = 96;  // characters 32 to 127

// One glyph of the built-in set on a grid of 5 by 7 points (x 0-4, y 0-6, y up), 8 units apart:
// polylines of points "xy" separated by blanks, polylines separated by '|'.
struct GridGlyph {
    char code;
    const char* strokes;
};

// Codes must lie in 32 to 127, as code - 32 is used as an index unchecked. For '1', "15 26 20"
// runs from (1,5) over (2,6) down to (2,0), and "10 30" is the foot. Characters not listed stay
// blank, except small letters, which borrow the capitals.
constexpr GridGlyph kGridGlyphs[] = {
    {'0', "00 40 46 06 00 | 00 46"},
    {'1', "15 26 20 | 10 30"},
    {'2', "05 16 36 45 44 00 40"},
    {'3', "05 16 36 45 44 33 13 | 33 42 41 30 10 01"},
    {'4', "30 36 02 42"},
    {'5', "46 06 03 33 42 41 30 00"},
    {'6', "45 36 16 05 01 10 30 41 42 33 03"},
    {'7', "06 46 10"},
    {'8', "13 04 05 16 36 45 44 33 13 02 01 10 30 41 42 33"},
    {'9', "01 10 30 41 45 36 16 05 04 13 43"},
    {'A', "00 26 40 | 12 32"},
    {'B', "00 06 36 45 44 33 03 | 33 42 41 30 00"},
    {'C', "45 36 16 05 01 10 30 41"},
    {'D', "00 06 26 44 42 20 00"},
    {'E', "40 00 06 46 | 03 33"},
    {'F', "00 06 46 | 03 33"},
    {'G', "45 36 16 05 01 10 30 41 43 23"},
    {'H', "00 06 | 40 46 | 03 43"},
    {'I', "10 30 | 20 26 | 16 36"},
    {'J', "01 10 30 41 46"},
    {'K', "00 06 | 46 03 40"},
    {'L', "06 00 40"},
    {'M', "00 06 23 46 40"},
    {'N', "00 06 40 46"},
    {'O', "01 05 16 36 45 41 30 10 01"},
    {'P', "00 06 36 45 44 33 03"},
    {'Q', "01 05 16 36 45 41 30 10 01 | 22 40"},
    {'R', "00 06 36 45 44 33 03 | 23 40"},
    {'S', "45 36 16 05 04 13 33 42 41 30 10 01"},
    {'T', "06 46 | 26 20"},
    {'U', "06 01 10 30 41 46"},
    {'V', "06 20 46"},
    {'W', "06 10 23 30 46"},
    {'X', "00 46 | 06 40"},
    {'Y', "06 23 46 | 23 20"},
    {'Z', "06 46 00 40"},
    {'.', "20 21"},
    {',', "21 20 11"},
    {'-', "13 33"},
    {'+', "13 33 | 22 24"},
    {'/', "00 46"},
    {':', "21 22 | 24 25"},
    {'(', "36 24 22 30"},
    {')', "16 24 22 10"},
    {'#', "10 16 | 30 36 | 02 42 | 04 44"},
    {'=', "02 42 | 04 44"},
    {'\'', "25 26"},
};

constexpr int kGridStep = 8;
// The widest grid glyph is 4 * 8 = 32 units, which leaves 16 before the next character.
constexpr uint8_t kGridAdvance = 48;

// Two adjacent digits make one point, so "46" becomes (32, 48); blanks are passed over. The first
// stroke is opened before the loop because back() needs one to exist.
StrokeDrawing GridDrawing(const char* strokes) {
    StrokeDrawing d;
    d.a0 = kGridAdvance;
    d.strokes.emplace_back();
    for (const char* p = strokes; *p != '\0'; ++p) {
        if (*p == '|') {
            d.strokes.emplace_back();
        } else if (std::isdigit(static_cast<unsigned char>(p[0])) &&
                   std::isdigit(static_cast<unsigned char>(p[1]))) {
            d.strokes.back().push_back({(p[0] - '0') * kGridStep, (p[1] - '0') * kGridStep});
            ++p;
        }
    }
    return d;
}

}  // namespace

// Records are taken in file order as characters 32, 33 and so on; the number in their first five
// columns is ignored. Reading stops after 96 glyphs, and fewer are accepted, but none gives false.
// After a failure the vector may still hold the glyphs read before it.
bool ParseHersheyFont(const std::string& text, StrokeGlyphs& glyphs) {
    glyphs.clear();
    std::istringstream lines(text);
    std::string line;
    while (glyphs.size() < kCodes && std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find_first_not_of(' ') == std::string::npos) continue;
        // Eight columns of prefix and the first coordinate pair are the least a record can have.
        if (line.size() < 10) return false;
        // The count includes the leading pair of side bearings, so a count of 1 is a glyph without
        // strokes, such as a space. Text that is not a number gives 0 and is refused.
        const int pairs = std::atoi(line.substr(5, 3).c_str());
        if (pairs < 1) return false;
        std::string coords = line.substr(8);
        // A long record goes on over the following lines.
        while (coords.size() < static_cast<size_t>(2 * pairs) && std::getline(lines, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            coords += line;
        }
        if (coords.size() < static_cast<size_t>(2 * pairs)) return false;
        // Coordinates are letters relative to 'R': "JZ" gives left -8 and right 8, so the advance
        // is 16 * 2 = 32.
        const int left = coords[0] - 'R';
        const int right = coords[1] - 'R';
        // The advance is stored in one byte, which limits the width to 127 Hershey units.
        if (right < left || (right - left) * kScale > 255) return false;
        StrokeDrawing glyph;
        glyph.a0 = static_cast<uint8_t>((right - left) * kScale);
        glyph.strokes.emplace_back();
        for (int i = 1; i < pairs; ++i) {
            const char cx = coords[2 * i];
            const char cy = coords[2 * i + 1];
            // A blank followed by 'R' is the pen-up mark, not a point, and starts a new polyline.
            if (cx == ' ' && cy == 'R') {
                glyph.strokes.emplace_back();
                continue;
            }
            // Subtracting left moves the left bearing to x = 0: with left -8, 'R' becomes x = 16.
            glyph.strokes.back().push_back({(cx - 'R' - left) * kScale, (kBaseline - (cy - 'R')) * kScale});
        }
        glyphs.push_back(std::move(glyph));
    }
    return !glyphs.empty();
}

// Every slot first gets the standard advance, so characters without a drawing still take up room
// as blanks.
StrokeGlyphs BuiltInGlyphs() {
    StrokeGlyphs glyphs(kCodes);
    for (StrokeDrawing& glyph : glyphs)
        glyph.a0 = kGridAdvance;
    for (const GridGlyph& g : kGridGlyphs)
        glyphs[static_cast<size_t>(g.code - 32)] = GridDrawing(g.strokes);
    // Runs after the capitals are in place, since it copies them: 'a' fills slot 65 from slot 33.
    for (char c = 'a'; c <= 'z'; ++c)
        glyphs[static_cast<size_t>(c - 32)] = glyphs[static_cast<size_t>(c - 'a' + 'A' - 32)];
    return glyphs;
}

// The encoder's result is returned unchanged; the glyphs must already be in code order.
vn_ret EncodeFont(const StrokeGlyphs& glyphs, std::vector<uint8_t>& out) {
    return EncodeStrokeTable(glyphs, true, out);
}

}  // namespace tolvan_sample
