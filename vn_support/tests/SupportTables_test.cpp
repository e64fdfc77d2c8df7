// Line styles, quick symbols and stroke fonts recorded from their support files into a device.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "kernel/CodePage.h"
#include "kernel_testing/FifoTrap.h"
#include "kernel_testing/TempFolder.h"
#include "vn_device_testing/DeviceFixtures.h"
#include "vn_device_testing/TestDevices.h"
#include "vn_support/CFontTable.h"
#include "vn_support/CLineStyleTable.h"
#include "vn_support/CQuickSymbolTable.h"
#include "vn_support/CSymbolFile.h"
#include "vn_support_testing/SupportBuilders.h"

namespace {

using tolvan_testing::RecordingDevice;
using tolvan_testing::ShapePoints;
using tolvan_testing::StrokeEntry;
using tolvan_testing::StrokeTableBytes;
using tolvan_testing::TempFolder;

// Gives each entry its own values, so a test can tell which entry a definition came from: entry i
// has a0 = 10 + i, a1 = i and one line from (0, 0) to (i + 1, 0). Entry 1, for example, has 11, 1
// and a line to (2, 0).
std::vector<StrokeEntry> Entries(size_t count) {
    std::vector<StrokeEntry> out;
    for (size_t i = 0; i < count; ++i)
        out.push_back(
            {static_cast<uint8_t>(10 + i), static_cast<uint8_t>(i), {{static_cast<int8_t>(i + 1), 0}}});
    return out;
}

// Style 1 takes the first name and no pattern, since a solid line needs none. From style 2 on,
// style n takes name n - 1 and entry n - 2: "DASH" is style 2 with entry 0, "DOT" style 3 with
// entry 1.
TEST(LineStyleTable, NamesDecideWhichPatternsBecomeStyles) {
    TempFolder dir{"vn_support"};
    dir.Write("styles.stx", "SOLID\nDASH\nDOT\n");
    dir.Write("styles.stl", StrokeTableBytes(Entries(5), false));
    CLineStyleTable table;
    // The configuration names the file by any extension.
    ASSERT_EQ(table.SetFile(dir.Path("styles.stl").c_str()), vn_ret::Success);
    RecordingDevice device;
    ASSERT_EQ(table.Define(&device), vn_ret::Success);
    // Define must take the device's lock at least once and give back as many as it took.
    EXPECT_EQ(device.LockDepth(), 0);
    EXPECT_GE(device.LockCalls(), 1);

    const CSymbolDef* solid = device.FindLineStyle(1);
    ASSERT_NE(solid, nullptr);
    EXPECT_STREQ(solid->GetName(), "SOLID");
    EXPECT_TRUE(solid->Shapes().empty());
    const CSymbolDef* dash = device.FindLineStyle(2);
    ASSERT_NE(dash, nullptr);
    EXPECT_STREQ(dash->GetName(), "DASH");
    EXPECT_EQ(dash->GetSize(), 10);  // the pattern length of entry 0
    EXPECT_EQ(dash->AdvanceVector(), CPoint(10, 0));
    EXPECT_EQ(ShapePoints(*dash), (std::vector<std::vector<CPoint>>{{{0, 0}, {1, 0}}}));
    ASSERT_NE(device.FindLineStyle(3), nullptr);
    EXPECT_STREQ(device.FindLineStyle(3)->GetName(), "DOT");
    EXPECT_EQ(device.FindLineStyle(4), nullptr);  // entries 2-4 have no names
}

// The name list and the stroke table are both required, and a path without an extension finds them
// too. After a failed SetFile the table counts as not open, and a null device is refused even
// then.
TEST(LineStyleTable, MissingFilesAndEmptyTables) {
    TempFolder dir{"vn_support"};
    CLineStyleTable table;
    EXPECT_EQ(table.SetFile(nullptr), vn_ret::Refused);
    EXPECT_EQ(table.SetFile(dir.Path("none").c_str()), vn_ret::OpenFailed);
    dir.Write("names.stx", "A\n");
    EXPECT_EQ(table.SetFile(dir.Path("names").c_str()), vn_ret::OpenFailed);  // no stroke table
    RecordingDevice device;
    EXPECT_EQ(table.Define(&device), vn_ret::NotOpen);
    EXPECT_EQ(table.Define(nullptr), vn_ret::Refused);
    // Without names style 1 is still defined, as "SOLID".
    dir.Write("bare.stx", "");
    dir.Write("bare.stl", StrokeTableBytes(Entries(2), false));
    // The same object is used after its failed loads, so SetFile starts afresh. An empty name list
    // is a valid file, unlike a missing one.
    ASSERT_EQ(table.SetFile(dir.Path("bare.stl").c_str()), vn_ret::Success);
    ASSERT_EQ(table.Define(&device), vn_ret::Success);
    ASSERT_NE(device.FindLineStyle(1), nullptr);
    EXPECT_STREQ(device.FindLineStyle(1)->GetName(), "SOLID");
    // Two patterns are in the file, but without a second name neither becomes a style.
    EXPECT_EQ(device.FindLineStyle(2), nullptr);
}

TEST(QuickSymbolTable, EachEntryIsSymbolIAndMinusI) {
    TempFolder dir{"vn_support"};
    dir.Write("quick.qsx", "Pole\n");
    std::vector<StrokeEntry> entries = Entries(3);
    // The byte 0xFE is -2 when read as signed; the 1 is the a1 that Entries gave this entry.
    entries[1].a0 = 0xFE;  // origin (-2, 1)
    dir.Write("quick.qsy", StrokeTableBytes(entries, false));
    CQuickSymbolTable table;
    ASSERT_EQ(table.SetFile(dir.Path("quick.qsy").c_str()), vn_ret::Success);
    RecordingDevice device;
    ASSERT_EQ(table.Define(&device), vn_ret::Success);
    const std::vector<std::pair<int32_t, const char*>> expected = {
        {0, "FS"}, {1, "Pole"}, {-1, "Pole"}, {2, "????"}, {-2, "????"}};
    for (const auto& [number, name] : expected) {
        const CSymbolDef* symbol = device.FindSymbol(number);
        ASSERT_NE(symbol, nullptr) << number;
        EXPECT_STREQ(symbol->GetName(), name) << number;
        EXPECT_EQ(symbol->GetSize(), 64) << number;
        EXPECT_FALSE(symbol->Shapes().empty()) << number;
    }
    EXPECT_EQ(device.FindSymbol(-3), nullptr);
    EXPECT_EQ(device.FindSymbol(1)->Origin(), CPoint(-2, 1));
    // Shapes are kept relative to the origin: the recorded (0, 0) moves by (2, -1).
    EXPECT_EQ(ShapePoints(*device.FindSymbol(1)), (std::vector<std::vector<CPoint>>{{{2, -1}, {4, -1}}}));
}

// A font file of `glyphs` entries, each with advance 20 and one stroke.
std::vector<uint8_t> FontBytes(size_t glyphs) {
    // dy 8 is even, so the pair draws, and it is halved: the stroke goes from (0, 0) to (4, 4).
    // The count includes the closing offset, as a font table needs.
    std::vector<StrokeEntry> entries(glyphs, StrokeEntry{20, 0, {{4, 8}}});
    return StrokeTableBytes(entries, true);
}

TEST(FontTable, FontListWhoseFirstFileIsMissingLoadsTheRest) {
    TempFolder dir{"vn_support"};
    dir.Write("fonts.idx", "missing\nSECOND\n");
    dir.Write("second.fnt", FontBytes(3));
    CFontTable table;
    ASSERT_EQ(table.SetFile(dir.Path("fonts.lst").c_str()), vn_ret::Success);
    RecordingDevice device;
    ASSERT_EQ(table.Define(&device), vn_ret::Success);
    EXPECT_EQ(device.FindFont(0), nullptr);
    const CFontDef* font = device.FindFont(1);
    ASSERT_NE(font, nullptr);
    EXPECT_STREQ(font->name, "Second");
    // A font has 256 glyph slots however few its file fills. Three entries fill the codes 32 to
    // 34, and code 35 keeps the "Undefined" glyph.
    ASSERT_EQ(font->glyphs.size(), 256u);
    for (int code = 32; code <= 34; ++code) {
        EXPECT_EQ(font->glyphs[code].Number(), code);
        EXPECT_EQ(font->glyphs[code].AdvanceVector(), CPoint(20, 0));
        EXPECT_EQ(font->glyphs[code].GetSize(), 52);
        EXPECT_EQ(ShapePoints(font->glyphs[code]), (std::vector<std::vector<CPoint>>{{{0, 0}, {4, 4}}}));
    }
    EXPECT_TRUE(font->glyphs[35].Shapes().empty());
    EXPECT_STREQ(font->glyphs[35].GetName(), "Undefined");
}

// Entry j is code 32 + j, so 255 is reached at entry 223 and the other 176 entries are left out.
// If codes were cut to a byte instead, entry 256 would come to 288 - 256 = 32 and replace the
// blank's glyph, with an advance of 7 instead of 1.
TEST(FontTable, GlyphCodesStopAt255) {
    TempFolder dir{"vn_support"};
    dir.Write("fonts.idx", "big\n");
    // Entry j advances by j % 250 + 1, so a glyph shows which entry it came from.
    std::vector<StrokeEntry> entries;
    for (int j = 0; j < 400; ++j)
        entries.push_back({static_cast<uint8_t>(j % 250 + 1), 0, {{1, 0}}});
    dir.Write("big.fnt", StrokeTableBytes(entries, true));
    CFontTable table;
    ASSERT_EQ(table.SetFile(dir.Path("fonts.idx").c_str()), vn_ret::Success);
    RecordingDevice device;
    ASSERT_EQ(table.Define(&device), vn_ret::Success);
    const CFontDef* font = device.FindFont(0);
    ASSERT_NE(font, nullptr);
    ASSERT_EQ(font->glyphs.size(), 256u);
    EXPECT_EQ(font->glyphs[255].AdvanceVector(), CPoint(224, 0));  // entry 223
    EXPECT_EQ(font->glyphs[32].AdvanceVector(), CPoint(1, 0));     // entry 0, not entry 256
    // With codes cut to a byte, the entries 224 to 255 would land here.
    for (int code = 0; code < 32; ++code)
        EXPECT_TRUE(font->glyphs[code].Shapes().empty()) << code;
}

// Entry j belongs to the ANSI code 32 + j, and with the flag set its glyph is stored under the OEM
// code of that character. The stroke length is j % 100 + 1, which stays within the signed byte of
// a pair.
TEST(FontTable, AnsiFlagNumbersGlyphsByTheirOemCode) {
    TempFolder dir{"vn_support"};
    dir.Write("fonts.idx", "roman\n");
    // Every glyph draws its own entry number as its stroke length, so a glyph tells where it came from.
    std::vector<StrokeEntry> entries;
    for (int j = 0; j < 224; ++j)
        entries.push_back({10, 0, {{static_cast<int8_t>(j % 100 + 1), 0}}});
    dir.Write("roman.fnt", StrokeTableBytes(entries, true));
    CFontTable table;
    ASSERT_EQ(table.SetFile(dir.Path("fonts.idx").c_str()), vn_ret::Success);
    // Set after SetFile and still in force: the codes are assigned when Define records the glyphs.
    table.SetAnsi(true);
    RecordingDevice device;
    ASSERT_EQ(table.Define(&device), vn_ret::Success);
    const CFontDef* font = device.FindFont(0);
    ASSERT_NE(font, nullptr);
    // Reads the stroke's end x, which names the source entry. An empty glyph gives -1, which no
    // entry can give, as the lengths start at 1.
    const auto sourceOf = [&](int code) {
        const auto shapes = ShapePoints(font->glyphs[code]);
        return shapes.empty() ? -1 : shapes[0][1].x;
    };
    struct Case {
        int ansi;
        const char* what;
    };
    for (const Case c : {Case{'A', "ASCII keeps its number"}, Case{0xE9, "e acute goes to its OEM code"},
                         Case{0xC7, "C cedilla goes to its OEM code"}}) {
        // The expected slot comes from the conversion itself, so no OEM code is written out here.
        // For 0xE9 the entry is 233 - 32 = 201 and the length 2; for 0xC7 it is 167 and 68.
        const int oem = kernel::AnsiToOemChar(static_cast<unsigned char>(c.ansi));
        EXPECT_EQ(sourceOf(oem), (c.ansi - 32) % 100 + 1) << c.what;
        EXPECT_EQ(static_cast<unsigned char>(font->glyphs[oem].GetName()[0]), oem) << c.what;
    }
    // S caron (0x8A) has no OEM form and folds to 'S': it must not replace the glyph of 'S'.
    ASSERT_LT(kernel::AnsiToOemChar(0x8A), 128);
    // 'S' is entry 51 with length 52. S caron is entry 106, so a replaced glyph would show 7.
    EXPECT_EQ(sourceOf('S'), ('S' - 32) % 100 + 1);
}

// FontName drops the folder, with either separator, and the extension, keeps the first letter and
// lowers the rest; an accented capital at the front stays as it is.
TEST(FontTable, NamesAndPaths) {
    EXPECT_EQ(CFontTable::FontName("/fonts/ROMAN.FNT"), "Roman");
    EXPECT_EQ(CFontTable::FontName("C:\\FONTS\\\xC9TOILE.FNT"), "\xC9toile");
    TempFolder dir{"vn_support"};
    dir.Write("Fonts.IDX", "ROMAN\nsub\\Script\n");
    dir.Write("roman.fnt", FontBytes(1));
    CFontTable table;
    ASSERT_EQ(table.SetFile(dir.Path("fonts.idx").c_str()), vn_ret::Success);
    // The path keeps the spelling of the list, "ROMAN", although the file is "roman.fnt"; the
    // difference is settled when the file is opened.
    EXPECT_EQ(table.FontFilePath(0), dir.Path("ROMAN.fnt"));
    EXPECT_EQ(table.FontFilePath(1), dir.Path("Script.fnt"));  // the list's folder, not the line's
    RecordingDevice device;
    ASSERT_EQ(table.Define(&device), vn_ret::Success);
    ASSERT_NE(device.FindFont(0), nullptr);
    EXPECT_STREQ(device.FindFont(0)->name, "Roman");
    // No Script.fnt was written, and Define still reports success for the list as a whole.
    EXPECT_EQ(device.FindFont(1), nullptr);
    CFontTable empty;
    EXPECT_EQ(empty.Define(&device), vn_ret::NotOpen);
}

// A FIFO in the place of any support file fails its reader at once; the name lists (fonts.idx,
// styles.stx, quick.qsx) used to wait on it for ever.
TEST(SupportFiles, AFifoInThePlaceOfAFileIsRefusedWithoutWaiting) {
    // Pairs the file to replace with a load that has to read it. The path passed to the loader may
    // name the partner file: a FIFO at styles.stx is met by asking for styles.stl.
    struct Case {
        const char* fifo;
        std::function<vn_ret(const TempFolder&)> load;
    };
    const Case cases[] = {
        {"fonts.idx", [](const TempFolder& d) { return CFontTable().SetFile(d.Path("fonts.idx").c_str()); }},
        {"styles.stx",
         [](const TempFolder& d) { return CLineStyleTable().SetFile(d.Path("styles.stl").c_str()); }},
        {"styles.stl",
         [](const TempFolder& d) { return CLineStyleTable().SetFile(d.Path("styles.stl").c_str()); }},
        {"quick.qsx",
         [](const TempFolder& d) { return CQuickSymbolTable().SetFile(d.Path("quick.qsy").c_str()); }},
        {"quick.qsy",
         [](const TempFolder& d) { return CQuickSymbolTable().SetFile(d.Path("quick.qsy").c_str()); }},
        {"symbols.idx",
         [](const TempFolder& d) { return CSymbolFile().Open(d.Path("symbols.grf").c_str()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fifo);
        TempFolder dir{"vn_support"};
        // Good files are written first, so the FIFO is what makes the load fail. The two index
        // files are not among them; for those the removal below finds nothing and the FIFO takes a
        // free name.
        dir.Write("styles.stx", "SOLID\n");
        dir.Write("styles.stl", StrokeTableBytes(Entries(2), false));
        dir.Write("quick.qsx", "Pole\n");
        dir.Write("quick.qsy", StrokeTableBytes(Entries(2), false));
        // A FIFO cannot be created under a name that exists, so the good file has to go first.
        std::remove(dir.Path(c.fifo).c_str());
        const tolvan_testing::FifoTrap fifo(dir.Path(c.fifo));
        // Starts as Success so that a load which never hands back a result also fails the check at
        // the end.
        vn_ret rc = vn_ret::Success;
        EXPECT_TRUE(fifo.Returns([&] { rc = c.load(dir); })) << "the reader waited on the FIFO";
        EXPECT_NE(rc, vn_ret::Success);
    }
}

}  // namespace
