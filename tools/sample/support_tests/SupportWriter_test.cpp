// The sample support files load through the product's own readers, with and without the Hershey fonts,
// and the sample profile's configurations read back through the QSettings profile.
#include <gtest/gtest.h>

#include <filesystem>

#include "StrokeFontWriter.h"
#include "SupportWriter.h"
#include "config/CConfiguration.h"
#include "kernel_testing/TempFolder.h"
#include "ui/QSettingsProfile.h"
#include "vn_device/CDrawDevice.h"
#include "vn_device/CShape.h"
#include "vn_device_testing/TestDevices.h"
#include "vn_support/CFontTable.h"
#include "vn_support/CLineStyleTable.h"
#include "vn_support/CQuickSymbolTable.h"
#include "vn_support/CStrokeTable.h"
#include "vn_support/CSymbolFile.h"

namespace {

using tolvan_testing::RecordingDevice;
using tolvan_testing::TempFolder;

using namespace tolvan_sample;

// GoogleTest builds a new fixture for every test, so each one starts with its own TempFolder
// object and reads the written files back through Bytes.
class SupportWriter : public ::testing::Test {
  protected:
    std::vector<uint8_t> Bytes(const std::string& name) const { return m_folder.Read(name); }

    const TempFolder m_folder{"supportwriter"};
    // Initialised from m_folder, so it has to be declared after it: members are built in the order
    // of their declaration.
    const std::filesystem::path m_dir = m_folder.Path();
};

// Holds for either source of glyphs, so it checks only what both must give. All tables are defined
// on one device, as for a real drawing. A failed ASSERT leaves only this function; the calling
// test goes on after it.
void ExpectReadable(const SupportFileSet& files) {
    CDrawDevice device;
    CFontTable fonts;
    ASSERT_EQ(fonts.SetFile(files.fontList.c_str()), vn_ret::Success);
    ASSERT_EQ(fonts.Define(&device), vn_ret::Success);
    // The list spells the names in capitals, but the defined fonts carry them with only the first
    // letter large. The index is the font number, in the order of the list.
    const char* names[] = {"Roman", "Futura", "Script"};
    for (int font = 0; font < 3; ++font) {
        const CFontDef* def = device.FindFont(font);
        ASSERT_NE(def, nullptr) << font;
        EXPECT_STREQ(def->name, names[font]);
        EXPECT_FALSE(def->glyphs['A'].Shapes().empty()) << font;
        EXPECT_FALSE(def->glyphs['7'].Shapes().empty()) << font;
        // A space must draw nothing and still move the pen on, or words would run together.
        EXPECT_TRUE(def->glyphs[' '].Shapes().empty()) << font;
        EXPECT_GT(def->glyphs[' '].AdvanceVector().x, 0) << font;
    }

    CLineStyleTable styles;
    ASSERT_EQ(styles.SetFile(files.lineStyles.c_str()), vn_ret::Success);
    ASSERT_EQ(styles.Define(&device), vn_ret::Success);
    const char* styleNames[] = {"SOLID", "DASHED", "DOTTED", "DASH DOT", "LONG DASH"};
    // Styles count from 1 while the name array counts from 0. Style 1 is SOLID, the one that comes
    // from the name file without a pattern.
    for (int style = 1; style <= 5; ++style) {
        ASSERT_NE(device.FindLineStyle(style), nullptr) << style;
        EXPECT_STREQ(device.FindLineStyle(style)->GetName(), styleNames[style - 1]);
    }
    // The period given to the first pattern, {0, 10} in 16 units, which the writer stores as the
    // entry's first attribute byte.
    EXPECT_EQ(device.FindLineStyle(2)->GetSize(), 16);

    CQuickSymbolTable quick;
    ASSERT_EQ(quick.SetFile(files.quickSymbols.c_str()), vn_ret::Success);
    ASSERT_EQ(quick.Define(&device), vn_ret::Success);
    // The five drawings are found under both signs of their number, nine numbers in all. The names
    // below show the rule: 0 is the flag, which has no line in quick.qsx, and -3 is the third
    // line, TRIANGLE.
    for (int n = -4; n <= 4; ++n)
        ASSERT_NE(device.FindSymbol(n), nullptr) << n;
    EXPECT_STREQ(device.FindSymbol(0)->GetName(), "FS");
    EXPECT_STREQ(device.FindSymbol(-3)->GetName(), "TRIANGLE");

    // The library comes after the quick symbols and replaces 1-4.
    CSymbolFile symbols;
    ASSERT_EQ(symbols.Open(files.symbols.c_str()), vn_ret::Success);
    ASSERT_EQ(symbols.Define(&device), vn_ret::Success);
    const char* symbolNames[] = {"POLE", "TRANSFORMER", "SWITCH", "CUSTOMER"};
    // Relies on the symbol constants running from 1 to 4 without a gap, since n - 1 picks the
    // name. The names also prove the replacement: symbol 1 was CIRCLE until the library was
    // defined.
    for (uint16_t n = kSymbolPole; n <= kSymbolCustomer; ++n) {
        const CSymbolDef* def = device.FindSymbol(n);
        ASSERT_NE(def, nullptr) << n;
        EXPECT_STREQ(def->GetName(), symbolNames[n - 1]);
        // The side of the square range, (0, 0) to (1000, 1000), that each index entry carries.
        EXPECT_EQ(def->GetSize(), 1000);
        EXPECT_FALSE(def->Shapes().empty()) << n;
    }

    CConfiguration config;
    config.LayerNamesFile = files.layerNames.c_str();
    ASSERT_TRUE(config.LoadLayerFile());
    // One name from each archive shows that they were stored in the right order: 30 is named only
    // as a level and 410 only as an fcode.
    EXPECT_STREQ(config.LevelLayers.GetName(30), "Poles");
    EXPECT_STREQ(config.FcodeLayers.GetName(410), "Transformer");
    EXPECT_TRUE(config.LevelLayers.ThemeHasLayer("Electric", 31));
}

TEST_F(SupportWriter, FilesLoadThroughTheReaders) {
    SupportOptions options;
    options.outDir = m_dir.string();
    SupportFileSet files;
    std::string error;
    ASSERT_EQ(WriteSupportFiles(options, &files, &error), vn_ret::Success) << error;
    // The expected source depends on the machine that runs the test. One font file stands for the
    // whole package here, so a folder holding only some of the three fonts would fail the check.
    if (!std::filesystem::exists(std::filesystem::path(kHersheyFontDir) / "rowmans.jhf")) {
        EXPECT_FALSE(files.hersheyFonts);
    } else {
        EXPECT_TRUE(files.hersheyFonts);
    }
    ExpectReadable(files);
    // Deterministic: a second run writes the same bytes.
    const std::vector<uint8_t> roman = Bytes("roman.fnt");
    const std::vector<uint8_t> symbolsGrf = Bytes("symbols.grf");
    // The second run goes into the same folder, so it also covers replacing files that already
    // exist. One font and the symbol elements are compared as samples of the set.
    ASSERT_EQ(WriteSupportFiles(options, &files, &error), vn_ret::Success) << error;
    EXPECT_EQ(Bytes("roman.fnt"), roman);
    EXPECT_EQ(Bytes("symbols.grf"), symbolsGrf);
}

TEST_F(SupportWriter, BuiltInGlyphsStandInWithoutTheHersheyFonts) {
    SupportOptions options;
    options.outDir = m_dir.string();
    // This folder is not created, so every read fails and the built-in glyphs are used even on a
    // machine that has the fonts installed.
    options.hersheyDir = (m_dir / "no-fonts-here").string();
    SupportFileSet files;
    ASSERT_EQ(WriteSupportFiles(options, &files), vn_ret::Success);
    EXPECT_FALSE(files.hersheyFonts);
    ExpectReadable(files);
    CDrawDevice device;
    CFontTable fonts;
    ASSERT_EQ(fonts.SetFile(files.fontList.c_str()), vn_ret::Success);
    ASSERT_EQ(fonts.Define(&device), vn_ret::Success);
    EXPECT_FALSE(device.FindFont(0)->glyphs['q'].Shapes().empty());  // small letters draw as capitals
}

TEST(StrokeFontWriter, ParsesHersheyRecords) {
    // 'R' is 0: the first pair gives the edges (-8, 8); " R" lifts the pen; the second record goes on
    // over a second line.
    const std::string text =
        "12345  1JZ\n"
        "12345  6JZNFNM RVFVM\n"
        "  501  5H\\NJ\nPISFS[\n";
    StrokeGlyphs glyphs;
    ASSERT_TRUE(ParseHersheyFont(text, glyphs));
    ASSERT_EQ(glyphs.size(), 3u);
    // The advance is the distance between the edges, doubled: (8 + 8) * 2 = 32.
    EXPECT_EQ(glyphs[0].a0, 32);
    // A glyph without vertices still holds one empty stroke. The encoder skips strokes of fewer
    // than two points, so it draws nothing.
    EXPECT_TRUE(glyphs[0].strokes.front().empty());
    ASSERT_EQ(glyphs[1].strokes.size(), 2u);
    // 'N','F' is (-4, -12): x = (-4 + 8) * 2, y = (9 + 12) * 2.
    EXPECT_EQ(glyphs[1].strokes[0][0].x, 8);
    EXPECT_EQ(glyphs[1].strokes[0][0].y, 42);
    EXPECT_EQ(glyphs[1].strokes[1].size(), 2u);
    // 'H' and '\' are -10 and 10, so the advance is 20 * 2 = 40. The count of 5 covers the edges
    // and four vertices, one before the line break and three after it.
    EXPECT_EQ(glyphs[2].a0, 40);
    EXPECT_EQ(glyphs[2].strokes[0].size(), 4u);
    EXPECT_FALSE(ParseHersheyFont("", glyphs));
    // The record announces 40 pairs and the text ends after two.
    EXPECT_FALSE(ParseHersheyFont("12345 40JZNF\n", glyphs));  // shorter than its count
}

TEST(StrokeTableWriter, LongMovesSplitIntoStepsThatReplayToThePoints) {
    StrokeDrawing d;
    // The pen-up move to (300, -200) takes four steps: (127, -64) twice, (46, -64), (0, -8). The
    // line up to y = 100 takes five, four of 63 and one of 48. The move left by 450 takes four,
    // three of -128 and one of -66.
    d.strokes = {{{300, -200}, {300, 100}}, {{-150, 100}, {-150, 101}}};
    std::vector<uint8_t> bytes;
    ASSERT_EQ(EncodeStrokeTable({d}, false, bytes), vn_ret::Success);
    // Has to match the false passed to the encoder: the count covers the entries and not the
    // closing offset.
    CStrokeTable table(CStrokeCount::Entries);
    ASSERT_EQ(table.LoadFromBytes(bytes), vn_ret::Success);
    RecordingDevice device;
    ASSERT_EQ(table.Replay(0, device), vn_ret::Success);
    ASSERT_EQ(device.Polylines().size(), 2u);
    // The first line replays with the points between its steps as well, so only its ends are
    // compared; the second is a single step and can be compared whole.
    EXPECT_EQ(device.Polylines()[0].points.front(), CPoint(300, -200));
    EXPECT_EQ(device.Polylines()[0].points.back(), CPoint(300, 100));
    EXPECT_EQ(device.Polylines()[1].points, (std::vector<CPoint>{{-150, 100}, {-150, 101}}));
}

TEST(StrokeTableWriter, TablesStayUnder32KB) {
    StrokeDrawing big;
    big.strokes = {{{0, 0}}};
    // Each point costs one step of 2 bytes, so a drawing takes 18002 with its attributes. After a
    // header of 24 bytes the second entry's offset is 18010, which fits; the closing one would be
    // 36012, above 32767, and the table is refused.
    for (int i = 0; i < 9000; ++i)
        big.strokes[0].push_back({(i % 2) * 100, 0});
    std::vector<uint8_t> bytes;
    EXPECT_EQ(EncodeStrokeTable({big, big}, false, bytes), vn_ret::Refused);
}

TEST_F(SupportWriter, ProfileConfigurationsReadBack) {
    SupportOptions options;
    options.outDir = m_dir.string();
    SampleProfileOptions profileOptions;
    ASSERT_EQ(WriteSupportFiles(options, &profileOptions.files), vn_ret::Success);
    profileOptions.iniPath = (m_dir / "Tolvan.ini").string();
    // No drawing is written in this test; the path only serves as the name of the profile section
    // that holds "cfg".
    profileOptions.drawingPath = (m_dir / "plan.grf").string();
    profileOptions.documentDir = m_dir.string();
    std::string error;
    ASSERT_EQ(WriteSampleProfile(profileOptions, &error), vn_ret::Success) << error;

    ui::QSettingsProfile profile(profileOptions.iniPath);
    CConfiguration network;
    ASSERT_TRUE(network.ReadProfile(profile, "Sample Network"));
    EXPECT_EQ(std::string(network.FontFile), profileOptions.files.fontList);
    EXPECT_EQ(std::string(network.SymbolFile), profileOptions.files.symbols);
    EXPECT_EQ(network.LayerFileLoaded, 1);
    EXPECT_STREQ(network.FcodeLayers.GetName(400), "Pole");
    EXPECT_TRUE(network.ValidateFiles());
    CConfiguration plain;
    // QSettings uses '/' between groups and keys, so a configuration name with a slash or a
    // backslash could come back split or changed. These two names must be found exactly as they
    // were given.
    ASSERT_TRUE(plain.ReadProfile(profile, "Sample/Plain"));
    EXPECT_EQ(plain.ColorSet, 1);
    CConfiguration records;
    ASSERT_TRUE(records.ReadProfile(profile, "Sample\\Records"));
    EXPECT_EQ(profile.ReadString(profileOptions.drawingPath, "cfg"), "Sample Network");
    std::vector<std::string> names;
    // The list has to give the names back in the order they were written, separators included.
    kernel::GetProfileList(profile, "Tolvan", "Configuration Names", &names);
    EXPECT_EQ(names, (std::vector<std::string>{"Sample Network", "Sample/Plain", "Sample\\Records"}));
}

}  // namespace
