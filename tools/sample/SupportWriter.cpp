// Writes the sample set's support files: fonts, line styles, quick symbols, the symbol library and the
// layer names file.
#include "SupportWriter.h"

#include <cmath>
#include <filesystem>
#include <initializer_list>
#include <vector>

#include "SampleFiles.h"
#include "TolvanCore/CZEB_FileRead.h"
#include "VN_Doc/VN_GrRecord.h"
#include "VN_Doc/VN_GraphicsFile.h"
#include "VN_Doc/VN_LayerHandler.h"
#include "config/ConfigSupportData.h"
#include "kernel/LittleEndian.h"

namespace tolvan_sample {
namespace {

using Polyline = std::vector<StrokePoint>;

// The codec's plain yes or no becomes a vn_ret here, so that every writer below can hand its
// result straight back to its caller.
vn_ret WriteBytes(const std::string& path, std::span<const uint8_t> bytes) {
    return WriteWholeFile(path, bytes) ? vn_ret::Success : vn_ret::WriteFailed;
}

// The characters go out as the bytes they are: no terminating zero is added, and line ends stay as
// the caller spelled them.
vn_ret WriteText(const std::string& path, const std::string& text) {
    return WriteBytes(path, {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
}

// ---- Fonts ----

struct SampleFont {
    // The list name and the file name must stay the same word, in capitals and in lower case,
    // because fonts.idx holds only the list name and nothing else written here ties it to its
    // file.
    const char* listName;  // as the font list names it (Windows data spell names in capitals)
    const char* file;      // the file written
    const char* hershey;   // the Hershey font it is converted from
};

// The order is the order of the lines in fonts.idx and so the font numbers: a device that has
// defined the list finds ROMAN as font 0, FUTURA as 1 and SCRIPT as 2.
constexpr SampleFont kFonts[] = {
    {"ROMAN", "roman.fnt", "rowmans.jhf"},
    {"FUTURA", "futura.fnt", "futural.jhf"},
    {"SCRIPT", "script.fnt", "scripts.jhf"},
};

// A Hershey font is a few hundred kilobytes; anything beyond this is no font.
constexpr uint64_t kMaxHersheyBytes = uint64_t{16} << 20;

// A failed read and a text that does not parse both give false. The caller then overwrites glyphs
// with the built-in set, so whatever a failed parse left in it does not matter.
bool ReadHershey(const std::string& path, StrokeGlyphs& glyphs) {
    std::vector<uint8_t> bytes;
    if (CZEB_ReadFilePrefix(CZEB_FileSystem::Current(), path, kMaxHersheyBytes, bytes) != 0) return false;
    return ParseHersheyFont(std::string(bytes.begin(), bytes.end()), glyphs);
}

// ---- Line styles: one period of each pattern, L units along x ----

StrokeDrawing Pattern(uint8_t length, std::vector<std::pair<int32_t, int32_t>> dashes) {
    // The gaps are not stored as such: they are what the dashes leave free up to length, which is
    // a byte and so at most 255. Pattern(24, {{0, 12}, {16, 17}}) is a dash of 12, a gap of 4, a
    // dot of 1 and a gap of 7 before the period repeats. Its table entry is the attribute bytes
    // 24, 0 and the steps (12, 0), (4, 1), (1, 0), the odd second byte being the pen-up move over
    // the gap.
    StrokeDrawing d;
    d.a0 = length;
    for (const auto& [from, to] : dashes)
        d.strokes.push_back({{from, 0}, {to, 0}});
    return d;
}

// ---- Quick symbols: 64 units square, origin at the centre ----

Polyline RegularPolygon(int32_t cx, int32_t cy, int32_t radius, int sides, double turn = 0.0) {
    Polyline p;
    // The loop makes sides + 1 points, and i % sides sends the last one through the same
    // arithmetic as the first, so the outline closes on exactly the same rounded point. sides must
    // be above 0. For centre (32, 32), radius 24 and 12 sides, the points begin (56, 32), (53, 44)
    // and end at (56, 32) again.
    for (int i = 0; i <= sides; ++i) {
        const double a = turn + 2.0 * M_PI * (i % sides) / sides;
        p.push_back({cx + static_cast<int32_t>(std::lround(radius * std::cos(a))),
                     cy + static_cast<int32_t>(std::lround(radius * std::sin(a)))});
    }
    return p;
}

StrokeDrawing QuickSymbol(std::vector<Polyline> strokes) {
    StrokeDrawing d;
    // The strokes keep coordinates of 0 to 64; the two attribute bytes name (32, 32) as the
    // origin, which puts the symbol's centre on the point where it is placed.
    d.a0 = 32;
    d.a1 = 32;
    d.strokes = std::move(strokes);
    return d;
}

// ---- The symbol library: each symbol 1000 units square, origin at its centre ----

struct LibrarySymbol {
    // The number links the two files of the library: it stands in the index entry and is also the
    // fcode of each element drawn for the symbol.
    uint16_t number;
    const char* name;
    std::vector<Polyline> strokes;
};

// The pole's octagon is turned by an eighth of pi so that it stands on a flat side. Its first
// corner is 500 + 370, 500 + 153, or (870, 653), so the right side lies at x = 870 and the arm of
// the cross, ending at 900, reaches 30 units past it.
std::vector<LibrarySymbol> LibrarySymbols() {
    return {
        {kSymbolPole,
         "POLE",
         {RegularPolygon(500, 500, 400, 8, M_PI / 8), {{500, 100}, {500, 900}}, {{100, 500}, {900, 500}}}},
        {kSymbolTransformer,
         "TRANSFORMER",
         {RegularPolygon(350, 500, 250, 16), RegularPolygon(650, 500, 250, 16)}},
        {kSymbolSwitch,
         "SWITCH",
         {{{0, 500}, {350, 500}}, {{350, 500}, {800, 750}}, {{700, 500}, {1000, 500}}}},
        {kSymbolCustomer,
         "CUSTOMER",
         {{{200, 100}, {800, 100}, {800, 600}, {200, 600}, {200, 100}},
          {{150, 550}, {500, 900}, {850, 550}}}},
    };
}

// The 80-byte index entry: number at 4, name at 8 (20 bytes), origin at 28, range at 36.
void AppendIndexEntry(std::vector<uint8_t>& out, const LibrarySymbol& symbol) {
    // The entry is addressed by offset and the pointers are taken after the resize, which may move
    // the buffer. The resize also zeroes the 80 bytes, so fields not set here and the tail of a
    // short name read as zero. A name of 20 characters or more fills its field with no zero after
    // it.
    const size_t at = out.size();
    out.resize(at + 80, 0);
    kernel::StoreU32(out.data() + at + 4, symbol.number);
    for (size_t i = 0; symbol.name[i] != '\0' && i < 20; ++i)
        out[at + 8 + i] = static_cast<uint8_t>(symbol.name[i]);
    // Origin x and y, then the range as two corners, (0, 0) and (1000, 1000): six values of 4
    // bytes, from byte 28 to byte 51 of the entry.
    const uint32_t values[] = {500, 500, 0, 0, 1000, 1000};
    for (size_t i = 0; i < 6; ++i)
        kernel::StoreU32(out.data() + at + 28 + 4 * i, values[i]);
}

// Appends one polyline as one graphic element; grf changes only on success, since the record is
// first encoded into a buffer of its own.
vn_ret AppendLine(std::vector<uint8_t>& grf, int16_t fcode, const Polyline& stroke) {
    std::vector<VN_GrfPoint> vertices;
    for (const StrokePoint& p : stroke)
        vertices.push_back({p.x, p.y});
    VN_GrRecord record(1);
    record.SetFcode(fcode);
    record.SetColor(1);
    record.SetVisibility(0xFF);
    if (!record.SetVertices(vertices)) return vn_ret::Refused;
    std::vector<uint8_t> bytes;
    // The element's position is the size of the file so far, that is, the byte where this record
    // will begin. It has to be taken before the insert; the first element is at 0, because nothing
    // precedes the elements in this file.
    const auto gr = static_cast<uint32_t>(grf.size());
    if (const vn_ret rc = VN_GraphicsFile::EncodeRecord(record.GetElement(), gr, false, bytes);
        rc != vn_ret::Success)
        return rc;
    grf.insert(grf.end(), bytes.begin(), bytes.end());
    return vn_ret::Success;
}

// ---- Layer names: the network's levels and fcodes ----

void NameLayers(VN_LayerHandler& levels, VN_LayerHandler& fcodes) {
    // Level and fcode numbers are separate ranges, so the same object is named twice: a pole is on
    // level 30 and has fcode 400. The numbers have to match those the network's elements carry, or
    // the names attach to nothing.
    const std::pair<int16_t, const char*> levelNames[] = {
        {2, "Streets"},    {10, "LV Cables"},     {11, "MV Cables"},
        {12, "Ducts"},     {13, "Service Drops"}, {20, "Manholes"},
        {30, "Poles"},     {31, "Transformers"},  {32, "Transformer Labels"},
        {40, "Customers"}, {41, "House Numbers"}};
    for (const auto& [number, name] : levelNames)
        levels.SetName(number, name);
    levels.AddTheme("Electric");
    // The theme takes the cables, service drops, poles, transformers and transformer labels;
    // ducts, manholes, customers and house numbers stay outside it. Themes are set up for levels
    // only, fcodes get names alone.
    for (const int16_t n : std::initializer_list<int16_t>{10, 11, 13, 30, 31, 32})
        levels.AddThemeLayer("Electric", n);
    levels.AddTheme("Streets");
    levels.AddThemeLayer("Streets", 2);
    levels.SetDefaultTheme("Electric", 1);
    const std::pair<int16_t, const char*> fcodeNames[] = {
        {110, "Street Name"}, {200, "LV Cable"},     {210, "MV Cable"},    {220, "Duct"},
        {300, "Manhole"},     {400, "Pole"},         {410, "Transformer"}, {411, "Transformer Label"},
        {500, "Customer"},    {501, "House Number"}, {510, "Service Drop"}};
    for (const auto& [number, name] : fcodeNames)
        fcodes.SetName(number, name);
}

}  // namespace

vn_ret WriteSupportFiles(const SupportOptions& options, SupportFileSet* files, std::string* error) {
    const std::filesystem::path dir(options.outDir);
    SupportFileSet set;
    std::string failed;
    // The message is built from failed, captured by reference, so failed must hold the current
    // path before anything that can return through here. write and writeText set it themselves;
    // the encoding steps that run before them need it set by hand.
    const auto fail = [&](vn_ret rc) {
        if (error != nullptr) *error = "cannot write " + failed;
        return rc;
    };
    const auto write = [&](const std::string& name, const std::vector<uint8_t>& bytes) {
        failed = (dir / name).string();
        return WriteBytes(failed, bytes);
    };
    const auto writeText = [&](const std::string& name, const std::string& text) {
        failed = (dir / name).string();
        return WriteText(failed, text);
    };

    // Fonts: the list names them in capitals; the files are in lower case.
    std::string list;
    // Starts true and is cleared by the first font that falls back, so true means that all three
    // were converted. Each font falls back by itself: one unreadable file does not stop the others
    // from being converted.
    set.hersheyFonts = true;
    for (const SampleFont& font : kFonts) {
        StrokeGlyphs glyphs;
        if (!ReadHershey((std::filesystem::path(options.hersheyDir) / font.hershey).string(), glyphs)) {
            glyphs = BuiltInGlyphs();
            set.hersheyFonts = false;
        }
        std::vector<uint8_t> bytes;
        failed = (dir / font.file).string();
        if (const vn_ret rc = EncodeFont(glyphs, bytes); rc != vn_ret::Success) return fail(rc);
        if (const vn_ret rc = write(font.file, bytes); rc != vn_ret::Success) return fail(rc);
        list += std::string(font.listName) + "\r\n";
    }
    if (const vn_ret rc = writeText("fonts.idx", list); rc != vn_ret::Success) return fail(rc);
    set.fontList = (dir / "fonts.idx").string();

    // Line styles 2-5; style 1 is solid.
    const std::vector<StrokeDrawing> patterns = {Pattern(16, {{0, 10}}), Pattern(6, {{0, 1}}),
                                                 Pattern(24, {{0, 12}, {16, 17}}), Pattern(40, {{0, 30}})};
    std::vector<uint8_t> bytes;
    failed = (dir / "styles.stl").string();
    // The encoder assigns its output afresh, so bytes can serve again for the quick symbols. With
    // four patterns the count at byte 16 is 4 and five offsets follow; the first entry begins at
    // byte 28, stored as 28 - 16 = 12.
    if (const vn_ret rc = EncodeStrokeTable(patterns, false, bytes); rc != vn_ret::Success) return fail(rc);
    if (const vn_ret rc = write("styles.stl", bytes); rc != vn_ret::Success) return fail(rc);
    // Five names for four patterns: the first line names style 1, which has no entry in the table,
    // so table entry 0 is style 2, DASHED. A new pattern needs its name at the matching line.
    if (const vn_ret rc = writeText("styles.stx", "SOLID\nDASHED\nDOTTED\nDASH DOT\nLONG DASH\n");
        rc != vn_ret::Success)
        return fail(rc);
    set.lineStyles = (dir / "styles.stl").string();

    // Quick symbols: 0 is the "FS" flag, the others are named by the lines of the name file.
    const std::vector<StrokeDrawing> quick = {
        QuickSymbol({{{24, 8}, {24, 56}, {48, 48}, {24, 40}}}),
        QuickSymbol({RegularPolygon(32, 32, 24, 12)}),
        QuickSymbol({{{8, 8}, {56, 8}, {56, 56}, {8, 56}, {8, 8}}}),
        QuickSymbol({{{8, 12}, {56, 12}, {32, 56}, {8, 12}}}),
        QuickSymbol({{{8, 32}, {56, 32}}, {{40, 48}, {56, 32}, {40, 16}}}),
    };
    failed = (dir / "quick.qsy").string();
    if (const vn_ret rc = EncodeStrokeTable(quick, false, bytes); rc != vn_ret::Success) return fail(rc);
    if (const vn_ret rc = write("quick.qsy", bytes); rc != vn_ret::Success) return fail(rc);
    // Here the names start at drawing 1, since drawing 0 has no line in the name file. CIRCLE is
    // the second entry of the table.
    if (const vn_ret rc = writeText("quick.qsx", "CIRCLE\nSQUARE\nTRIANGLE\nARROW\n"); rc != vn_ret::Success)
        return fail(rc);
    set.quickSymbols = (dir / "quick.qsy").string();

    // The symbol library: the index, and the elements of each symbol under its number as fcode.
    std::vector<uint8_t> index;
    std::vector<uint8_t> grf;
    for (const LibrarySymbol& symbol : LibrarySymbols()) {
        AppendIndexEntry(index, symbol);
        for (const Polyline& stroke : symbol.strokes) {
            // Encoding an element can fail before the file is written, and the message should then
            // name the file the element was meant for.
            failed = (dir / "symbols.grf").string();
            if (const vn_ret rc = AppendLine(grf, static_cast<int16_t>(symbol.number), stroke);
                rc != vn_ret::Success)
                return fail(rc);
        }
    }
    if (const vn_ret rc = write("symbols.idx", index); rc != vn_ret::Success) return fail(rc);
    if (const vn_ret rc = write("symbols.grf", grf); rc != vn_ret::Success) return fail(rc);
    set.symbols = (dir / "symbols.grf").string();

    // The layer names file: the level archive, then the fcode archive.
    VN_LayerHandler levels;
    VN_LayerHandler fcodes;
    NameLayers(levels, fcodes);
    if (const vn_ret rc = write("network.lyr", CLayerFileCodec::Store(levels, fcodes)); rc != vn_ret::Success)
        return fail(rc);
    set.layerNames = (dir / "network.lyr").string();

    // The caller's set is filled only when everything was written; after a failure it keeps its
    // old content, while files written before the failing one stay in the folder.
    if (files != nullptr) *files = set;
    return vn_ret::Success;
}

}  // namespace tolvan_sample
