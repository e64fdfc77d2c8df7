// CConfiguration as a record: defaults and palette, copying, equality, the change mask.
#include "config/CConfiguration.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "kernel/StringTable.h"

namespace {

using Edit = std::function<void(CConfiguration&)>;

// The palette has the plain colours at entries 0 to 15 and four pairs at 16 to 23: blink,
// upstream, selected and downstream. The tests below address the pairs by these entry numbers.
TEST(CConfiguration, DefaultPaletteHoldsColoursThenFourAnimatedPairs) {
    const CConfiguration c;
    // An assertion, because the loops below read entries by index and need the full size.
    ASSERT_EQ(c.Palette.GetEntryCount(), CConfiguration::kPaletteSize);
    for (int i = 0; i < CConfiguration::kColors; ++i) {
        SCOPED_TRACE(i);
        // The top byte of an entry carries flags, 0x04 for a plain colour and 0x01 for an animated
        // one; the colour itself sits in the lower three bytes.
        EXPECT_EQ(c.Palette.GetColor(i), CConfiguration::kDefaultColorValues[i] | 0x04000000u);
    }
    // Blink black/red; upstream yellow, selected red, downstream cyan, each paired with the background.
    const COLORREF pairs[8] = {0x01000000, 0x010000FF, 0x0100FFFF, 0x01000000,
                               0x010000FF, 0x01000000, 0x01FFFF00, 0x01000000};
    // A COLORREF has blue above green above red, so 0x010000FF is red and 0x01FFFF00 is cyan. In
    // the three connection pairs the second entry is the background, black by default.
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(16 + i);
        EXPECT_EQ(c.Palette.GetColor(16 + i), pairs[i]);
    }
}

// Pins the values a new configuration starts with. The filter tests lean on several of them, such
// as the range bounds, all layers on and deleted elements not drawn.
TEST(CConfiguration, DefaultsOfTheRecord) {
    const CConfiguration c;
    const char* const names[] = {"Range 0", "Range 1", "Range 2", "Range 3",
                                 "Range 4", "Range 5", "Range 6", "Range 7"};
    for (int i = 0; i < CConfiguration::kVisibilityRanges; ++i)
        EXPECT_EQ(c.VisibilityName[i], names[i]) << i;
    // Each bound starts its range and ends the one before, so the order matters; scale 600 belongs
    // to range 1.
    EXPECT_EQ(c.VisibilityRange, (std::array<int32_t, 8>{0, 600, 1200, 2400, 4800, 9600, 12000, 14400}));
    EXPECT_TRUE(c.LevelLayers.AllOn(VN_ScopeAll));
    EXPECT_TRUE(c.FcodeLayers.AllOn(VN_ScopeAll));
    // Both counts are unsigned, so neither can cancel the other and the sum is 0 just when there
    // are no names and no themes.
    EXPECT_EQ(c.LevelLayers.CountNames() + c.LevelLayers.CountThemes(), 0u);
    EXPECT_TRUE(c.ConfigurationName.IsEmpty());
    EXPECT_EQ(c.ColorValue, CConfiguration::kDefaultColorValues);
    EXPECT_EQ(c.DefaultColorValue, CConfiguration::kDefaultColorValues);
    EXPECT_EQ(c.MaxQudMemory, 8192);
    EXPECT_EQ(c.QudTimeout, 1000);
    EXPECT_EQ(c.RenderWidelines, 0);
    EXPECT_EQ(c.RenderDeleted, 0);
    EXPECT_EQ(c.AttrSymbol, 24);
    EXPECT_EQ(c.AttrLevel, 5000);
    EXPECT_TRUE(c.RecordFilter.empty());
    EXPECT_FALSE(c.DbFormat.IsLoaded());
}

TEST(CConfiguration, ColourNamesComeFromTheStringTable) {
    // Must come before the configuration is built, whose colour names are compared with the
    // English texts below.
    kernel::SetResourceLanguage(kernel::ResourceLanguage::English);
    // A missing entry is a fault of the string table, not a reason to skip: every id must have a text.
    for (int i = 0; i < CConfiguration::kColors; ++i)
        ASSERT_FALSE(kernel::LoadResString(CConfiguration::kDefaultColorNameIds[i]).empty())
            << "no text for colour " << i << " (id " << CConfiguration::kDefaultColorNameIds[i] << ")";
    // In the order of the colour indices, so position 4 is the name of colour 4, the blue used in
    // the palette tests.
    const char* const english[] = {"Background", "White",   "Red",       "Green",    "Blue",   "Yellow",
                                   "Cyan",       "Magenta", "Grey",      "Offwhite", "Orange", "Pink",
                                   "Dark red",   "Khaki",   "Dark blue", "Purple"};
    // Built only after every text is known to exist, so that a mismatch below is about the wrong
    // name and not about a missing one.
    const CConfiguration c;
    for (int i = 0; i < CConfiguration::kColors; ++i) {
        EXPECT_EQ(c.DefaultColorName[i], english[i]) << i;
        EXPECT_EQ(c.ColorName[i], english[i]) << i;
    }
}

// An index below 0 is taken as 0 and one above 15 as 15: 16 and INT_MAX both give colour 15
// (0x800054), while -1 and INT_MIN give the background. A profile can hold any number, and the
// index must not read past the colour table.
TEST(CConfiguration, ColourIndicesOutsideTheTableAreClamped) {
    struct Case {
        const char* name;
        Edit edit;
        // The palette entry that shows the edited index: 16 and 17 for the two blink colours, 18,
        // 20 and 22 for the first halves of the connection pairs.
        int entry;
        COLORREF colour;  // without flags
    };
    const Case cases[] = {
        {"blink 1 negative", [](CConfiguration& c) { c.BlinkColor1 = -1; }, 16, 0x000000},
        {"blink 2 past 15", [](CConfiguration& c) { c.BlinkColor2 = 16; }, 17, 0x800054},
        {"upstream huge", [](CConfiguration& c) { c.ConnectsColorUp = INT_MAX; }, 18, 0x800054},
        {"selected lowest", [](CConfiguration& c) { c.ConnectsColorSelect = INT_MIN; }, 20, 0x000000},
        {"downstream in range", [](CConfiguration& c) { c.ConnectsColorDown = 9; }, 22, 0x8CFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CConfiguration cfg;
        c.edit(cfg);
        // The edit changes the index alone; the palette follows when it is rebuilt.
        cfg.BuildPalette();
        EXPECT_EQ(cfg.Palette.GetColor(c.entry), c.colour | 0x01000000u);
    }
}

// The flags replace the stored top byte instead of being combined with it. 0xFF00FF00 keeps 00FF00
// and becomes 0x0400FF00 as a plain colour; combining would have left 0xFF on top.
TEST(CConfiguration, PaletteFlagsReplaceTheTopByteOfAStoredColour) {
    CConfiguration c;
    c.ColorValue[3] = 0xFF00FF00;  // a top byte from an edited profile
    // Points the upstream pair at the same colour, so entry 18 shows the replacement with the
    // animated flag too.
    c.ConnectsColorUp = 3;
    c.BuildPalette();
    EXPECT_EQ(c.Palette.GetColor(3), 0x0400FF00u);
    EXPECT_EQ(c.Palette.GetColor(18), 0x0100FF00u);
}

// Given a target, the build writes there and leaves the configuration's own palette alone, so a
// preview can be made from edited values before they are applied.
TEST(CConfiguration, BuildPaletteIntoATargetLeavesOwnPalette) {
    CConfiguration c;
    const CPaletteEx before = c.Palette;
    // Colour 4 is blue, which as a COLORREF with the animated flag is 0x01FF0000.
    c.BlinkColor1 = 4;
    CPaletteEx preview;
    c.BuildPalette(&preview);
    EXPECT_EQ(preview.GetColor(16), 0x01FF0000u);
    EXPECT_EQ(c.Palette, before);
}

// Scan progress belongs to the object and not to its stored values. A copy starts at one phase
// with no progress, an assignment leaves the target's phases as they were, and equality looks at
// neither.
TEST(CConfiguration, CopyStartsAFreshScanProgressAssignmentKeepsIt) {
    CConfiguration a;
    a.FontFile = "fonts.idx";
    a.LevelLayers.SetOff(7);
    // The count is set before the phase, so that phase 2 lies within the 4 phases.
    ASSERT_TRUE(a.SetPhaseCount(4));
    ASSERT_TRUE(a.SetPhase(2));
    a.SetPhaseFraction(0.5);

    const CConfiguration copy(a);
    // Equal although the progress of the two differs, as the checks on the phase count and
    // progress below show.
    EXPECT_EQ(copy, a);
    EXPECT_FALSE(copy.LevelLayers.IsOn(7));
    EXPECT_EQ(copy.GetPhaseCount(), 1u);
    EXPECT_DOUBLE_EQ(copy.GetProgress(), 0.0);

    CConfiguration b;
    // Gives the target a progress of its own, different from a's, so that an assignment that
    // copied it would be noticed.
    ASSERT_TRUE(b.SetPhaseCount(2));
    ASSERT_TRUE(b.SetPhase(1));
    b = a;
    EXPECT_EQ(b, a);
    EXPECT_EQ(b.FontFile, "fonts.idx");
    EXPECT_EQ(b.GetPhaseCount(), 2u);
    EXPECT_EQ(b.GetPhase(), 1u);

    CConfiguration& self = a;
    // Self-assignment must lose neither the stored values nor the progress.
    a = self;
    EXPECT_EQ(a.FontFile, "fonts.idx");
    EXPECT_EQ(a.GetPhase(), 2u);
    // Two whole phases and half of the third, out of four: (2 + 0.5) / 4 is 62.5 percent.
    EXPECT_DOUBLE_EQ(a.GetProgress(), 62.5);
}

// Each row edits one field of a fresh configuration and states whether it still equals the default
// one. A field added to the configuration needs a decision on which half of the table it belongs
// to.
TEST(CConfiguration, EqualityIgnoresWhatIsNotStoredOrEdited) {
    struct Case {
        const char* name;
        Edit edit;
        bool equal;
    };
    // ColorValue appears in both halves: by itself it is ignored, but once the palette is rebuilt
    // from it the palettes differ, and those are compared.
    const Case cases[] = {
        // Ignored.
        {"LevelNames", [](CConfiguration& c) { c.LevelNames = 0; }, true},
        {"LevelSelect", [](CConfiguration& c) { c.LevelSelect = 3; }, true},
        {"FcodeNames", [](CConfiguration& c) { c.FcodeNames = 0; }, true},
        {"FcodeSelect", [](CConfiguration& c) { c.FcodeSelect = 3; }, true},
        {"SelLevelDefs", [](CConfiguration& c) { c.SelLevelDefs = {"poles"}; }, true},
        {"SelFcodeDefs", [](CConfiguration& c) { c.SelFcodeDefs = {"cables"}; }, true},
        {"ColorValue without its palette", [](CConfiguration& c) { c.ColorValue[4] = 0x123456; }, true},
        {"DefaultColorValue", [](CConfiguration& c) { c.DefaultColorValue[4] = 0x123456; }, true},
        {"DBFID", [](CConfiguration& c) { c.DBFID = 77; }, true},
        {"CurrentScale", [](CConfiguration& c) { c.CurrentScale = 1200; }, true},
        {"SkipValidation", [](CConfiguration& c) { c.SkipValidation = 1; }, true},
        {"ApplySelection", [](CConfiguration& c) { c.ApplySelection = 1; }, true},
        {"LayerFileLoaded", [](CConfiguration& c) { c.LayerFileLoaded = 1; }, true},
        // Compared.
        {"ConfigurationName", [](CConfiguration& c) { c.ConfigurationName = "Water"; }, false},
        {"QueryDocDir", [](CConfiguration& c) { c.QueryDocDir = "Q"; }, false},
        {"SaveIndex", [](CConfiguration& c) { c.SaveIndex = 0; }, false},
        {"RenderDeleted", [](CConfiguration& c) { c.RenderDeleted = 1; }, false},
        {"ApplyDataEdit", [](CConfiguration& c) { c.ApplyDataEdit = 0; }, false},
        {"MonitorSize", [](CConfiguration& c) { c.MonitorSize = 10; }, false},
        {"ColorSelect", [](CConfiguration& c) { c.ColorSelect = 4; }, false},
        {"SelectRadius", [](CConfiguration& c) { c.SelectRadius = 3; }, false},
        {"BlinkColor2", [](CConfiguration& c) { c.BlinkColor2 = 3; }, false},
        {"ConnectsDownstream", [](CConfiguration& c) { c.ConnectsDownstream = 0; }, false},
        {"AttrTextWidth", [](CConfiguration& c) { c.AttrTextWidth = 11; }, false},
        {"level layers", [](CConfiguration& c) { c.LevelLayers.SetName(3, "poles"); }, false},
        {"fcode layers", [](CConfiguration& c) { c.FcodeLayers.SetOff(-1); }, false},
        {"palette",
         [](CConfiguration& c) {
             c.ColorValue[4] = 0x123456;
             // Without this call the row would repeat the ignored ColorValue case above.
             c.BuildPalette();
         },
         false},
        {"PolyBufferSize", [](CConfiguration& c) { c.PolyBufferSize = 100; }, false},
        {"QudTimeout", [](CConfiguration& c) { c.QudTimeout = 0; }, false},
        {"MaxQudMemory", [](CConfiguration& c) { c.MaxQudMemory = 0; }, false},
        {"RecordFilter", [](CConfiguration& c) { c.RecordFilter = {3}; }, false},
        {"SelRecords", [](CConfiguration& c) { c.SelRecords = {"3"}; }, false},
        {"VisibilityLock", [](CConfiguration& c) { c.VisibilityLock[7] = 1; }, false},
        {"VisibilityRange", [](CConfiguration& c) { c.VisibilityRange[1] = 601; }, false},
        {"VisibilityName", [](CConfiguration& c) { c.VisibilityName[2] = "Town"; }, false},
        {"ColorName", [](CConfiguration& c) { c.ColorName[15] = "Violet"; }, false},
        {"DefaultColorName", [](CConfiguration& c) { c.DefaultColorName[0] = "Ground"; }, false},
    };
    const CConfiguration base;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new object for each row, so that no edit carries over into the next.
        CConfiguration edited;
        c.edit(edited);
        // Equality is asked from both sides and through the inequality operator as well, so that
        // the three cannot drift apart.
        EXPECT_EQ(edited == base, c.equal);
        EXPECT_EQ(base == edited, c.equal);
        EXPECT_EQ(edited != base, !c.equal);
    }
}

// The lists are compared entry by entry. An extra empty text makes a difference, and so does
// another order, even where the filter would refuse the same types.
TEST(CConfiguration, SelRecordsCompareByLengthAndOrder) {
    CConfiguration a;
    CConfiguration b;
    a.SelRecords = {"12", "14"};
    b.SelRecords = {"12", "14", ""};
    EXPECT_NE(a, b);
    b.SelRecords = {"14", "12"};
    EXPECT_NE(a, b);
    b.SelRecords = {"12", "14"};
    EXPECT_EQ(a, b);
}

// Each row edits one thing and gives the exact mask expected. Bit 0x0001 asks for a redraw and the
// others name what changed, so a new font file gives 0x0004 and 0x0001 together, 0x0005.
TEST(CConfiguration, ChangeMaskNamesWhatTheViewReloads) {
    struct Case {
        const char* name;
        Edit edit;
        // 0 stands for a change the mask does not report, for which GetChangeMask must return
        // false.
        ConfigChangeMask mask;
    };
    // The masks are written as numbers, so that a changed value of a constant shows up here
    // instead of moving the expectation along with it.
    const Case cases[] = {
        {"nothing", [](CConfiguration&) {}, 0},
        {"FontFile", [](CConfiguration& c) { c.FontFile = "f"; }, 0x0005},
        {"QuickSymbolFile", [](CConfiguration& c) { c.QuickSymbolFile = "q"; }, 0x0009},
        {"SymbolFile", [](CConfiguration& c) { c.SymbolFile = "s"; }, 0x0011},
        {"LineStyleFile", [](CConfiguration& c) { c.LineStyleFile = "l"; }, 0x0021},
        {"DatabaseFormatFile: no redraw", [](CConfiguration& c) { c.DatabaseFormatFile = "d"; }, 0x0040},
        {"RenderStyle", [](CConfiguration& c) { c.RenderStyle = 0; }, 0x0081},
        {"RenderWidelines", [](CConfiguration& c) { c.RenderWidelines = 1; }, 0x0101},
        {"blink colour through the palette",
         [](CConfiguration& c) {
             // The index counts through the palette it produces. Rebuilding gives 0x0200, while
             // the next row, without the rebuild, gives 0.
             c.BlinkColor1 = 4;
             c.BuildPalette();
         },
         0x0200},
        {"blink colour, palette not rebuilt", [](CConfiguration& c) { c.BlinkColor1 = 4; }, 0},
        {"colour name", [](CConfiguration& c) { c.ColorName[3] = "Lime"; }, 0x0200},
        {"BlinkRate: no redraw", [](CConfiguration& c) { c.BlinkRate = 250; }, 0x0800},
        {"ConnectsDepthUp", [](CConfiguration& c) { c.ConnectsDepthUp = 3; }, 0x1000},
        {"ConnectsColorSelect", [](CConfiguration& c) { c.ConnectsColorSelect = 1; }, 0x1000},
        {"level on set", [](CConfiguration& c) { c.LevelLayers.SetOff(5); }, 0x0401},
        {"fcode theme", [](CConfiguration& c) { c.FcodeLayers.AddTheme("mains"); }, 0x0401},
        {"RenderDeleted", [](CConfiguration& c) { c.RenderDeleted = 1; }, 0x0001},
        {"RenderText", [](CConfiguration& c) { c.RenderText = 0; }, 0x0001},
        {"ApplyDataEdit", [](CConfiguration& c) { c.ApplyDataEdit = 0; }, 0x0001},
        {"Unit", [](CConfiguration& c) { c.Unit = 1; }, 0x0001},
        {"MonitorWidth", [](CConfiguration& c) { c.MonitorWidth = 300; }, 0x0001},
        {"PolyBufferSize", [](CConfiguration& c) { c.PolyBufferSize = 10; }, 0x0001},
        {"QudTimeout", [](CConfiguration& c) { c.QudTimeout = 1; }, 0x0001},
        {"VisibilityLock", [](CConfiguration& c) { c.VisibilityLock[7] = 1; }, 0x0001},
        {"VisibilityRange", [](CConfiguration& c) { c.VisibilityRange[3] = 2500; }, 0x0001},
        {"font and blink rate",
         [](CConfiguration& c) {
             // Two edits combine their bits: 0x0005 for the font file and 0x0800 for the blink
             // rate make 0x0805.
             c.FontFile = "f";
             c.BlinkRate = 1;
         },
         0x0805},
        // Not in the mask.
        {"ValidationTableFile", [](CConfiguration& c) { c.ValidationTableFile = "v"; }, 0},
        {"LayerNamesFile", [](CConfiguration& c) { c.LayerNamesFile = "x.lyr"; }, 0},
        {"DefaultDocDir", [](CConfiguration& c) { c.DefaultDocDir = "/d"; }, 0},
        {"SaveZoom", [](CConfiguration& c) { c.SaveZoom = 0; }, 0},
        {"MonitorSize", [](CConfiguration& c) { c.MonitorSize = 10; }, 0},
        {"ColorSet", [](CConfiguration& c) { c.ColorSet = 2; }, 0},
        {"SelectRadius", [](CConfiguration& c) { c.SelectRadius = 1; }, 0},
        {"SelRecords", [](CConfiguration& c) { c.SelRecords = {"1"}; }, 0},
        {"ConnectsUpstream", [](CConfiguration& c) { c.ConnectsUpstream = 0; }, 0},
        {"AttrColor", [](CConfiguration& c) { c.AttrColor = 9; }, 0},
        {"VisibilityName", [](CConfiguration& c) { c.VisibilityName[0] = "Near"; }, 0},
        {"DBFID", [](CConfiguration& c) { c.DBFID = 5; }, 0},
        {"CurrentScale", [](CConfiguration& c) { c.CurrentScale = 600; }, 0},
        {"RecordFilter", [](CConfiguration& c) { c.RecordFilter = {1}; }, 0},
    };
    const CConfiguration base;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CConfiguration edited;
        c.edit(edited);
        // Filled with junk, so the call has to set the whole mask, down to 0 when nothing changed,
        // and not just add bits to it.
        ConfigChangeMask mask = 0xDEADBEEF;
        EXPECT_EQ(base.GetChangeMask(edited, mask), c.mask != 0);
        EXPECT_EQ(mask, c.mask);
        // The mask must not depend on which side is the edited one.
        EXPECT_EQ(edited.GetChangeMask(base, mask), c.mask != 0);
        EXPECT_EQ(mask, c.mask);
    }
}

// Two paths that differ in case alone count as a change of the file, in the mask and in equality
// alike, whether or not the file system would treat them as the same.
TEST(CConfiguration, FilePathsCompareCaseSensitively) {
    CConfiguration a;
    CConfiguration b;
    a.FontFile = "fonts.idx";
    b.FontFile = "FONTS.IDX";
    ConfigChangeMask mask = 0;
    EXPECT_TRUE(a.GetChangeMask(b, mask));
    // The named constants stand for the 0x0005 that the FontFile row of the mask table expects.
    EXPECT_EQ(mask, CHANGE_FONTS | CHANGE_REDRAW);
    EXPECT_NE(a, b);
}

}  // namespace
