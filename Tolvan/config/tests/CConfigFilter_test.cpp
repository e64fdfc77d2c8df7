// The configuration's element and record filters, through the configuration itself and through a scan
// object over a shared snapshot: both must give the same answers for every case.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "config/CConfigScan.h"
#include "config/CConfiguration.h"
#include "config_testing/ElementHeaders.h"

namespace {

using tolvan_testing::Encode;
using tolvan_testing::HeaderOf;
using tolvan_testing::PlainLine;
using tolvan_testing::StoredHeader;

using Edit = std::function<void(CConfiguration&)>;

// Level theme "poles" holds levels 10 and 11, "cables" level 11 only; fcode theme "mains" holds fcode 20.
void AddThemes(CConfiguration& c) {
    c.LevelLayers.AddTheme("poles");
    c.LevelLayers.AddThemeLayer("poles", 10);
    c.LevelLayers.AddThemeLayer("poles", 11);
    c.LevelLayers.AddTheme("cables");
    c.LevelLayers.AddThemeLayer("cables", 11);
    c.FcodeLayers.AddTheme("mains");
    c.FcodeLayers.AddThemeLayer("mains", 20);
}

// One row of the element table. The row is run on a configuration of its own and on a snapshot,
// both prepared by AddThemes and then by the row's edit, and each way must give the same answer.
struct ElementCase {
    const char* name;
    GrfElementHeader header;
    // Runs after AddThemes, so it can refer to the themes "poles", "cables" and "mains" or switch
    // their layers off.
    Edit edit;
    // Compared with the default range bounds 0, 600, 1200, 2400, 4800, 9600, 12000 and 14400
    // unless the row changes a lock.
    int32_t scale;
    // Becomes ApplySelection 1 or 0 for the configuration, and a HitTest or Render switch set for
    // the scan.
    bool applySelection;
    bool pass;
};

// Rows without a change still need a callable, since calling an empty std::function throws
// std::bad_function_call.
void NoEdit(CConfiguration&) {}

// A row reads: name, header, edit, scale, selection, expected answer. In a visibility byte a clear
// bit shows the element in that range, so 0xF7 (bit 3 clear) leaves range 3, from 2400 up to but
// not including 4800: scale 4799 passes and 4800 does not. Most rows change one thing from the
// plain line, so a failure points at one rule.
const ElementCase kElementCases[] = {
    {"plain line", HeaderOf(), NoEdit, 0, false, true},
    // Deleted, intelligent, pure graphic.
    {"deleted", HeaderOf().Flags(0x01), NoEdit, 0, false, false},
    {"deleted, drawn", HeaderOf().Flags(0x01), [](CConfiguration& c) { c.RenderDeleted = 1; }, 0, false,
     true},
    {"intelligent, not drawn", HeaderOf().Ngr(1234), [](CConfiguration& c) { c.RenderIntelligence = 0; }, 0,
     false, false},
    {"pure, intelligent not drawn", HeaderOf(), [](CConfiguration& c) { c.RenderIntelligence = 0; }, 0, false,
     true},
    {"pure, not drawn", HeaderOf(), [](CConfiguration& c) { c.RenderPureGraphic = 0; }, 0, false, false},
    {"intelligent, pure not drawn", HeaderOf().Ngr(1), [](CConfiguration& c) { c.RenderPureGraphic = 0; }, 0,
     false, true},
    // Hidden: only RenderHidebit 1 hides.
    {"hidden", HeaderOf().Flags(0x40), NoEdit, 0, false, false},
    {"hidden, hidebit 0", HeaderOf().Flags(0x40), [](CConfiguration& c) { c.RenderHidebit = 0; }, 0, false,
     true},
    {"hidden, hidebit 2", HeaderOf().Flags(0x40), [](CConfiguration& c) { c.RenderHidebit = 2; }, 0, false,
     true},
    {"other flags ignored", HeaderOf().Flags(0xBE), NoEdit, 0, false, true},
    // Visibility: bit i set hides the element in range i.
    {"hidden in every range", HeaderOf().Visibility(0xFF), NoEdit, 0, false, false},
    {"hidden in every range, all locked", HeaderOf().Visibility(0xFF),
     [](CConfiguration& c) { c.VisibilityLock.fill(1); }, 0, false, false},
    {"hidden in every range, visibit 2", HeaderOf().Visibility(0xFF),
     [](CConfiguration& c) { c.RenderVisibit = 2; }, 0, false, true},
    {"hidden in every range, visibit 0", HeaderOf().Visibility(0xFF),
     [](CConfiguration& c) { c.RenderVisibit = 0; }, 0, false, true},
    {"only range 0, scale 0", HeaderOf().Visibility(0xFE), NoEdit, 0, false, true},
    {"only range 0, scale 599", HeaderOf().Visibility(0xFE), NoEdit, 599, false, true},
    {"only range 0, scale 600", HeaderOf().Visibility(0xFE), NoEdit, 600, false, false},
    {"only range 0, scale -1 (below every range)", HeaderOf().Visibility(0xFE), NoEdit, -1, false, false},
    {"visible everywhere, scale -1", HeaderOf(), NoEdit, -1, false, true},
    {"only range 1, scale 600", HeaderOf().Visibility(0xFD), NoEdit, 600, false, true},
    {"only range 3, scale 2400", HeaderOf().Visibility(0xF7), NoEdit, 2400, false, true},
    {"only range 3, scale 4799", HeaderOf().Visibility(0xF7), NoEdit, 4799, false, true},
    {"only range 3, scale 4800", HeaderOf().Visibility(0xF7), NoEdit, 4800, false, false},
    {"only range 3, locked, scale 0", HeaderOf().Visibility(0xF7),
     [](CConfiguration& c) { c.VisibilityLock[3] = 1; }, 0, false, true},
    {"only range 3, range 0 locked, scale 4800", HeaderOf().Visibility(0xF7),
     [](CConfiguration& c) { c.VisibilityLock[0] = 1; }, 4800, false, false},
    {"only range 7, scale 14399", HeaderOf().Visibility(0x7F), NoEdit, 14399, false, false},
    {"only range 7, scale 14400", HeaderOf().Visibility(0x7F), NoEdit, 14400, false, true},
    {"only range 7, scale 2^31-1", HeaderOf().Visibility(0x7F), NoEdit, 2147483647, false, true},
    {"hidden in range 7, scale 14400", HeaderOf().Visibility(0x80), NoEdit, 14400, false, false},
    // Graphic types.
    {"type 0", HeaderOf().Type(0), NoEdit, 0, false, false},
    {"text", HeaderOf().Type(2), NoEdit, 0, false, true},
    {"symbol", HeaderOf().Type(3), NoEdit, 0, false, true},
    {"marker", HeaderOf().Type(4), NoEdit, 0, false, true},
    {"header element", HeaderOf().Type(5), NoEdit, 0, false, false},
    {"type 6", HeaderOf().Type(6), NoEdit, 0, false, false},
    {"type 255", HeaderOf().Type(255), NoEdit, 0, false, false},
    {"lines off", HeaderOf(), [](CConfiguration& c) { c.RenderLines = 0; }, 0, false, false},
    {"text off", HeaderOf().Type(2), [](CConfiguration& c) { c.RenderText = 0; }, 0, false, false},
    {"symbols off", HeaderOf().Type(3), [](CConfiguration& c) { c.RenderSymbols = 0; }, 0, false, false},
    {"markers off", HeaderOf().Type(4), [](CConfiguration& c) { c.RenderMarkers = 0; }, 0, false, false},
    {"lines off, marker drawn", HeaderOf().Type(4), [](CConfiguration& c) { c.RenderLines = 0; }, 0, false,
     true},
    // Layers.
    {"level off", HeaderOf(), [](CConfiguration& c) { c.LevelLayers.SetOff(10); }, 0, false, false},
    {"fcode off", HeaderOf(), [](CConfiguration& c) { c.FcodeLayers.SetOff(20); }, 0, false, false},
    {"other level off", HeaderOf(), [](CConfiguration& c) { c.LevelLayers.SetOff(11); }, 0, false, true},
    {"extreme numbers", HeaderOf().Level(-32768).Fcode(32767), NoEdit, 0, false, true},
    {"negative fcode off", HeaderOf().Fcode(-1), [](CConfiguration& c) { c.FcodeLayers.SetOff(-1); }, 0,
     false, false},
    // Selection rules apply only to a hit test.
    {"pure, not selectable, render", HeaderOf(), [](CConfiguration& c) { c.SelectPureGraphic = 0; }, 0, false,
     true},
    {"pure, not selectable, hit test", HeaderOf(), [](CConfiguration& c) { c.SelectPureGraphic = 0; }, 0,
     true, false},
    {"intelligent, not selectable", HeaderOf().Ngr(9), [](CConfiguration& c) { c.SelectIntelligence = 0; }, 0,
     true, false},
    {"intelligent, pure not selectable", HeaderOf().Ngr(9),
     [](CConfiguration& c) { c.SelectPureGraphic = 0; }, 0, true, true},
    {"hit test still applies the display rules", HeaderOf().Flags(0x01), NoEdit, 0, true, false},
    {"level theme holds the level", HeaderOf(), [](CConfiguration& c) { c.SelLevelDefs = {"poles"}; }, 0,
     true, true},
    {"level theme lacks the level", HeaderOf(), [](CConfiguration& c) { c.SelLevelDefs = {"cables"}; }, 0,
     true, false},
    {"every listed theme must hold it", HeaderOf().Level(11),
     [](CConfiguration& c) {
         // Level 11 is in both themes, so the element passes each of them.
         c.SelLevelDefs = {"poles", "cables"};
     },
     0, true, true},
    {"one of two themes lacks it", HeaderOf(),
     [](CConfiguration& c) {
         // The plain line's level 10 is in "poles" but not in "cables"; one theme that lacks it is
         // enough to refuse the element.
         c.SelLevelDefs = {"poles", "cables"};
     },
     0, true, false},
    {"missing level theme, hit test", HeaderOf(), [](CConfiguration& c) { c.SelLevelDefs = {"gone"}; }, 0,
     true, false},
    {"missing level theme, render", HeaderOf(), [](CConfiguration& c) { c.SelLevelDefs = {"gone"}; }, 0,
     false, true},
    {"theme names are case-sensitive", HeaderOf(), [](CConfiguration& c) { c.SelLevelDefs = {"Poles"}; }, 0,
     true, false},
    {"fcode theme holds the fcode", HeaderOf(), [](CConfiguration& c) { c.SelFcodeDefs = {"mains"}; }, 0,
     true, true},
    {"fcode theme lacks the fcode", HeaderOf().Fcode(21),
     [](CConfiguration& c) { c.SelFcodeDefs = {"mains"}; }, 0, true, false},
    {"a level name is not an fcode theme", HeaderOf(), [](CConfiguration& c) { c.SelFcodeDefs = {"poles"}; },
     0, true, false},
};

// Builds the shared configuration of a row just as the test builds its own one, but without
// CurrentScale and ApplySelection: a scan gets those from its switches. It is handed out as a
// pointer to const, so the scan cannot alter it through that pointer.
std::shared_ptr<const CConfiguration> Snapshot(const Edit& edit) {
    auto c = std::make_shared<CConfiguration>();
    AddThemes(*c);
    edit(*c);
    return c;
}

// Every row is checked three ways: by the configuration's filter, by the scan's filter and by the
// table the scan publishes. Differing answers would mean that a render, a hit test or a replay
// treats the same element differently.
TEST(ConfigElementFilter, TableThroughTheConfigurationAndThroughAScan) {
    for (const ElementCase& c : kElementCases) {
        SCOPED_TRACE(c.name);
        // Encoded once per row, so that all three ways read the same bytes.
        const StoredHeader bytes = Encode(c.header);

        CConfiguration own;
        AddThemes(own);
        c.edit(own);
        // The configuration filters by its own scale and selection fields, which therefore have to
        // be set before the call.
        own.CurrentScale = c.scale;
        own.ApplySelection = c.applySelection ? 1 : 0;
        EXPECT_EQ(own.FilterElement(bytes.data()), c.pass) << "configuration";

        // The same scale and selection go in as switches here; the snapshot keeps its defaults for
        // both.
        CConfigScan scan(Snapshot(c.edit), c.applySelection ? CConfigScanSwitches::HitTest(c.scale)
                                                            : CConfigScanSwitches::Render(c.scale));
        EXPECT_EQ(scan.FilterElement(bytes.data()), c.pass) << "scan";
        // The replay tests the table the scan publishes, not its FilterElement.
        ASSERT_NE(scan.GetElementTable(), nullptr);
        // Safe to dereference because the assertion above ends the test on a null table, where an
        // expectation would carry on.
        EXPECT_EQ(scan.GetElementTable()->Accepts(bytes.data()), c.pass) << "published table";
    }
}

// The scan resolves the ranges active at its scale once; every visibility byte at scales on and around
// every range bound, with and without locks, must still pass exactly when some range is active and not
// hidden for it (each range's test written out here as the rule says).
TEST(ConfigElementFilter, EveryVisibilityByteAtEveryRangeBoundFollowsTheRangeRule) {
    // No locks, then range 3 locked (0x08 is bit 3), then ranges 0 and 7 locked (0x81 is bits 0
    // and 7).
    for (const int lockMask : {0x00, 0x08, 0x81}) {
        auto config = std::make_shared<CConfiguration>();
        for (int i = 0; i < CConfiguration::kVisibilityRanges; ++i)
            config->VisibilityLock[i] = (lockMask >> i) & 1;
        // Below every range, the lowest bound, and the largest scale, which falls in the last
        // range because that one has no upper bound.
        std::vector<int32_t> scales = {-1, 0, 2147483647};
        // Takes each bound with its two neighbours, for example 599, 600 and 601, to catch a
        // comparison that is off by one. Bound 0 repeats scales already listed, which costs time
        // but changes no result.
        for (int i = 0; i < CConfiguration::kVisibilityRanges; ++i)
            for (const int32_t d : {-1, 0, 1})
                scales.push_back(config->VisibilityRange[i] + d);
        for (const int32_t scale : scales) {
            // One scan serves all 256 bytes of a scale, so its ranges, resolved once, are put to
            // use for every byte.
            CConfigScan scan(config, CConfigScanSwitches::Render(scale));
            for (int v = 0; v < 256; ++v) {
                // A zero byte hides the element nowhere and passes even when no range is active,
                // as at scale -1 without locks. The loop below could not find that, since it needs
                // an active range.
                bool shows = v == 0;
                for (int i = 0; i < CConfiguration::kVisibilityRanges; ++i) {
                    // A locked range is active at any scale. Otherwise a range runs from its own
                    // bound to just below the next: at scale 600 range 0 fails 600 < 600 and range
                    // 1 holds. The test for the last range comes first, because reading the bound
                    // after it would run past the array.
                    const bool active =
                        config->VisibilityLock[i] != 0 ||
                        (scale >= config->VisibilityRange[i] && (i == CConfiguration::kVisibilityRanges - 1 ||
                                                                 scale < config->VisibilityRange[i + 1]));
                    // One range that is both active and not hidden is enough. With byte 0xF7 at
                    // scale 2400, bit 3 is clear and range 3 active, so the element shows; with
                    // 0xFF no bit is clear and it never does.
                    shows = shows || (((v >> i) & 1) == 0 && active);
                }
                const StoredHeader bytes = Encode(HeaderOf().Visibility(static_cast<uint8_t>(v)).h);
                // Stops at the first mismatch. With 3 lock masks, 27 scales and 256 bytes, one
                // broken rule could otherwise print thousands of failures.
                ASSERT_EQ(scan.FilterElement(bytes.data()), shows)
                    << "visibility " << v << " scale " << scale << " locks " << lockMask;
            }
        }
    }
}

// The bytes are written out by hand instead of coming from Encode, so a layout error shared by the
// codec and the filter would still show. Numbers are stored low byte first: 0x0A, 0x00 at offset 6
// is level 10, and 0x00, 0x10, 0x00, 0x00 at offset 12 is 4096.
TEST(ConfigElementFilter, ReadsTheStoredHeaderBytes) {
    // flags 0, visibility 0xFE (range 0 only), colour, style, weight, type 1, level 10, fcode 20,
    // byte count 14, Gr# 0x1000, Ngr# 1.
    const uint8_t header[20] = {0x00, 0xFE, 0x07, 0x01, 0x02, 0x01, 0x0A, 0x00, 0x14, 0x00,
                                0x0E, 0x00, 0x00, 0x10, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00};
    CConfiguration c;
    // The header passes with the defaults first, which makes each refusal below the work of the
    // one change before it.
    EXPECT_TRUE(c.FilterElement(header));
    c.RenderIntelligence = 0;  // the Ngr# at offset 16 makes it intelligent
    EXPECT_FALSE(c.FilterElement(header));
    // Put back, so that the next refusal can come from the level alone.
    c.RenderIntelligence = 1;
    c.LevelLayers.SetOff(10);  // level at offset 6
    EXPECT_FALSE(c.FilterElement(header));
    // Put back as well; the last refusal must come from the scale.
    c.LevelLayers.SetOn(10);
    c.CurrentScale = 600;  // outside range 0
    EXPECT_FALSE(c.FilterElement(header));
}

// The switch is compared with 1 and not merely tested for non-zero: 2 leaves the selection rules
// off.
TEST(ConfigElementFilter, OnlyApplySelectionOneSelects) {
    CConfiguration c;
    // Makes the plain line, which is linked to no record, unselectable; its answer now shows
    // whether the selection rules ran.
    c.SelectPureGraphic = 0;
    const StoredHeader bytes = Encode(PlainLine());
    c.ApplySelection = 2;
    EXPECT_TRUE(c.FilterElement(bytes.data()));
    c.ApplySelection = 1;
    EXPECT_FALSE(c.FilterElement(bytes.data()));
}

// A null header is answered with false by both ways of filtering, so a caller gets a refusal
// instead of a crash.
TEST(ConfigElementFilter, NullHeaderIsRejected) {
    CConfiguration c;
    EXPECT_FALSE(c.FilterElement(nullptr));
    CConfigScan scan(std::make_shared<const CConfiguration>(), CConfigScanSwitches::Render(0));
    EXPECT_FALSE(scan.FilterElement(nullptr));
}

TEST(ConfigElementFilter, ScanNeedsASnapshot) {
    // The missing snapshot is reported when the scan is constructed, before any filter call could
    // reach through the null pointer.
    EXPECT_THROW(CConfigScan(nullptr, CConfigScanSwitches::Render(0)), std::invalid_argument);
}

// Scale, selection and record filter of a scan come from its switches. The snapshot is given
// values for all three that would each refuse something here, so a scan that read one of them
// would fail an expectation.
TEST(ConfigElementFilter, ScanIgnoresTheSnapshotsOwnSwitches) {
    auto shared = std::make_shared<CConfiguration>();
    shared->SelectPureGraphic = 0;
    shared->ApplySelection = 1;  // would make every pure element unselectable
    shared->CurrentScale = 600;  // would hide an element of range 0 only
    shared->RecordFilter = {7};
    const StoredHeader bytes = Encode(HeaderOf().Visibility(0xFE));
    // Scale 0 lies in range 0, the one range the element shows in, and Render turns the selection
    // rules off.
    CConfigScan render(shared, CConfigScanSwitches::Render(0));
    EXPECT_TRUE(render.FilterElement(bytes.data()));
    EXPECT_TRUE(render.FilterRecord(7));
}

// One row of the record table, carrying both lists at once so that a row can show which of them is
// consulted.
struct RecordCase {
    const char* name;
    bool applySelection;
    // Record types as text, read as numbers by the filter in a hit test.
    std::vector<CZEB_String> selRecords;
    // Goes to the configuration through its setter and to the scan through the switches.
    CRecordTypeSet recordFilter;
    // Unsigned, while the lists can hold negative numbers; those match by their 32-bit pattern.
    uint32_t type;
    bool pass;
};

// Both lists name the types to refuse: a hit test looks at selRecords alone, anything else at
// recordFilter alone. The text is read by its leading number, so " 42abc" refuses 42 and "x"
// refuses 0. An entry of -1 refuses 0xFFFFFFFF, and -2 refuses 0xFFFFFFFE.
const RecordCase kRecordCases[] = {
    {"hit test: listed type", true, {"12", "x"}, {7}, 12, false},
    {"hit test: text without a number counts as 0", true, {"12", "x"}, {7}, 0, false},
    {"hit test: record filter not consulted", true, {"12", "x"}, {7}, 7, true},
    {"hit test: other type", true, {"12", "x"}, {7}, 13, true},
    {"hit test: leading number of a text", true, {" 42abc"}, {}, 42, false},
    {"hit test: negative entry", true, {"-1"}, {}, 0xFFFFFFFF, false},
    {"hit test: nothing listed", true, {}, {0}, 0, true},
    {"find: record filter", false, {"12"}, {7}, 7, false},
    {"find: selection list not consulted", false, {"12"}, {7}, 12, true},
    {"find: empty filter", false, {"12"}, {}, 7, true},
    {"find: negative type", false, {}, {-2}, 0xFFFFFFFE, false},
};

TEST(ConfigRecordFilter, TableThroughTheConfigurationAndThroughAScan) {
    for (const RecordCase& c : kRecordCases) {
        SCOPED_TRACE(c.name);
        CConfiguration own;
        own.SelRecords = c.selRecords;
        own.SetRecordFilter(c.recordFilter);
        own.ApplySelection = c.applySelection ? 1 : 0;
        EXPECT_EQ(own.FilterRecord(c.type), c.pass) << "configuration";

        // The snapshot's own RecordFilter stays empty, so a scan that read it instead of its
        // switches would let type 7 through in the row "find: record filter".
        auto shared = std::make_shared<CConfiguration>();
        shared->SelRecords = c.selRecords;
        // The switches are scale, selection and record filter, in that order; the scale plays no
        // part in these rows.
        CConfigScan scan(shared, {0, c.applySelection, c.recordFilter});
        EXPECT_EQ(scan.FilterRecord(c.type), c.pass) << "scan";
    }
}

// A second call replaces the set instead of adding to it: after {1, 2} and then {3}, type 1 passes
// again and 3 is refused. An empty set lifts the filter.
TEST(ConfigRecordFilter, SetRecordFilterReplacesTheSet) {
    CConfiguration c;
    c.SetRecordFilter({1, 2});
    c.SetRecordFilter({3});
    EXPECT_TRUE(c.FilterRecord(1));
    EXPECT_FALSE(c.FilterRecord(3));
    c.SetRecordFilter({});
    EXPECT_TRUE(c.FilterRecord(3));
}

}  // namespace
