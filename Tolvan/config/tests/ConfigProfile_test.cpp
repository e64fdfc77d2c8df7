// A configuration's section in the profile: round trips, the stored key order, list rules, defaults,
// the write probe, the look-up by database format id and the clamping of stored colour indices.
#include <gtest/gtest.h>

#include "config/CConfiguration.h"
#include "config/ConfigSupportData.h"
#include "config_testing/ConfigTestFiles.h"
#include "kernel/MemoryProfile.h"
#include "kernel_testing/FlushFailingProfile.h"
#include "kernel_testing/TempFolder.h"

namespace {

using tolvan_testing::MessageRecorder;
using tolvan_testing::TempFolder;
using tolvan_testing::WriteSchema;

// A configuration that differs from the defaults in every stored member.
CConfiguration EditedConfiguration(const char* name) {
    // LayerNamesFile and DatabaseFormatFile keep the constructor's values, so a read of this
    // configuration is about the profile section; the tests that need a support file set its path
    // themselves.
    CConfiguration c;
    c.ConfigurationName = name;
    c.SymbolFile = "/data/sym.grf";
    c.QuickSymbolFile = "/data/quick.qsy";
    c.LineStyleFile = "/data/lines.stl";
    c.FontFile = "/data/fonts.idx";
    c.ValidationTableFile = "/data/valid.tbl";
    c.DefaultDocDir = "/maps";
    c.RedlineDocDir = "/maps/red";
    c.QueryDocDir = "/maps/q";
    c.SaveZoom = 0;
    c.SavePolygon = 0;
    c.SaveIndex = 0;
    c.LevelNames = 0;
    c.LevelSelect = 3;
    c.FcodeNames = 0;
    c.FcodeSelect = 4;
    c.VisibilityLock = {1, 0, 1, 0, 0, 0, 0, 1};
    // Zero, a negative number and a ten-digit number still below the int32_t limit of 2147483647:
    // the text list has to keep sign and size of each.
    c.VisibilityRange = {0, -5, 100, 200, 300, 400, 500, 2000000000};
    for (int i = 0; i < 8; ++i)
        c.VisibilityName[i].Format("Zone %d", i);
    // Replaces the "Zone 3" that the loop has just written, so it must stay behind the loop. The
    // byte E9 lies outside ASCII and has to come back as the same single byte.
    c.VisibilityName[3] = "Caf\xE9";
    for (int i = 0; i < 16; ++i) {
        // Entry 1 becomes 0x010203 = 66051, entry 2 becomes 132102 and entry 3 becomes 198153. The
        // key order test compares the beginning of the stored list with these numbers.
        c.ColorValue[i] = 0x010203u * static_cast<uint32_t>(i);
        c.ColorName[i].Format("Colour %d", i);
    }
    // Overwrites the loop's last value with all bits set, which as a signed 32-bit number is -1.
    // The round trip thus has to bring a negative text back to the unsigned value.
    c.ColorValue[15] = 0xFFFFFFFF;  // stored as "-1"
    c.RenderLines = c.RenderSymbols = c.RenderText = c.RenderMarkers = 0;
    c.RenderStyle = 0;
    c.RenderWidelines = 1;
    c.RenderHidebit = c.RenderVisibit = c.RenderIntelligence = c.RenderPureGraphic = 0;
    c.RenderDeleted = 1;
    c.ApplyDataEdit = 0;
    c.MonitorSize = 10;
    c.MonitorHeight = 300;
    c.MonitorWidth = 400;
    c.Unit = 1;
    c.ColorSet = 2;
    c.ColorSelect = 7;
    c.SelectPureGraphic = c.SelectIntelligence = 0;
    // The empty middle entry has to survive as an entry of its own; dropping it would give a list
    // of two and break the equality after a read.
    c.SelRecords = {"12", "", "40"};
    c.SelLevelDefs = {"Overhead"};
    c.SelFcodeDefs = {"A", "B"};
    c.SelectRadius = 3;
    c.BlinkRate = 250;
    c.BlinkColor1 = 4;
    c.BlinkColor2 = 9;
    c.ConnectsUpstream = 0;
    c.ConnectsDownstream = 0;
    c.ConnectsDepthUp = 3;
    // A negative depth is a valid stored value: unlike the colour indices it is not raised to 0 by
    // the reader, as the clamping cases show.
    c.ConnectsDepthDown = -1;
    c.ConnectsColorUp = 11;
    c.ConnectsColorDown = 12;
    c.ConnectsColorSelect = 13;
    c.AttrColor = 5;
    c.AttrStyle = 6;
    c.AttrTextWeightt = 7;
    c.AttrSymbol = 8;
    c.AttrFont = 9;
    c.AttrLevel = 10;
    c.AttrFcode = 11;
    c.AttrSymbolSize = 12;
    c.AttrTextHeight = 13;
    c.AttrTextWidth = 14;
    c.PolyBufferSize = 777;
    c.MaxQudMemory = 1;
    c.QudTimeout = 2;
    // Called after the last colour is assigned, so that whatever is built from the colours uses
    // the final values and not the constructor's.
    c.BuildPalette();
    return c;
}

// GoogleTest constructs a new fixture object for each test, so every test begins with an empty
// profile and a message count of zero, and section names may repeat between tests.
class ConfigProfile : public ::testing::Test {
  protected:
    kernel::MemoryProfile profile;
    // Nothing passes the recorder to the configuration. Its lifetime in the fixture is what lets a
    // test count the messages raised by the reads and writes.
    MessageRecorder messages;
};

// The name is set before the write because WriteProfile refuses a configuration without one.
TEST_F(ConfigProfile, DefaultConfigurationRoundTrips) {
    CConfiguration written;
    written.ConfigurationName = "Water";
    ASSERT_TRUE(written.WriteProfile(profile));
    CConfiguration read;
    ASSERT_TRUE(read.ReadProfile(profile, "Water"));
    EXPECT_TRUE(read == written);
}

// The three sections are written into the same profile, one after the other. A name cut at a slash
// or backslash would miss its section or fail the comparison of the names.
TEST_F(ConfigProfile, EditedConfigurationRoundTripsIncludingNamesWithSeparators) {
    for (const char* name : {"Water/Sewer", "D:\\cfg\\north", "Gas"}) {
        const CConfiguration written = EditedConfiguration(name);
        // The write runs on a copy, so that anything it might change in its own object cannot slip
        // into the value the read is compared with.
        CConfiguration copy = written;
        ASSERT_TRUE(copy.WriteProfile(profile)) << name;
        CConfiguration read;
        ASSERT_TRUE(read.ReadProfile(profile, name)) << name;
        EXPECT_TRUE(read == written) << name;
        EXPECT_EQ(read.LevelNames, 0) << name;  // stored although equality leaves it out
        EXPECT_EQ(read.SelFcodeDefs.size(), 2u) << name;
    }
}

// The comparison covers the whole key list in order, so a key that is added, dropped, moved or
// respelled fails here. The strings are the format of the stored section: a renamed key would no
// longer find values written earlier.
TEST_F(ConfigProfile, TheWriterKeepsTheStoredKeyOrderAndSpelling) {
    CConfiguration config = EditedConfiguration("Order");
    ASSERT_TRUE(config.WriteProfile(profile));
    // Keys also appear for members that EditedConfiguration leaves alone, such as LayerNamesFile
    // and DBFID. An empty list is different: the writer leaves no key for it.
    const std::vector<std::string> expected = {"ConfigurationName",
                                               "Visibility Lock",
                                               "Visibility Range",
                                               "Visibility Name",
                                               "Color Name",
                                               "Color Value",
                                               "SelRecords",
                                               "SelLevelDefs",
                                               "SelFcodeDefs",
                                               "RenderHidebit",
                                               "RenderIntelligence",
                                               "RenderPureGraphic",
                                               "RenderLines",
                                               "RenderMarkers",
                                               "RenderSymbols",
                                               "RenderText",
                                               "RenderVisibit",
                                               "ApplyDataEdit",
                                               "RenderStyle",
                                               "RenderWidelines",
                                               "RenderDeleted",
                                               "SaveIndex",
                                               "SavePolygon",
                                               "SaveZoom",
                                               "LevelSelect",
                                               "FcodeSelect",
                                               "LevelNames",
                                               "FcodeNames",
                                               "ColorSet",
                                               "ColorSelect",
                                               "AttrColor",
                                               "AttrFcode",
                                               "AttrFont",
                                               "AttrLevel",
                                               "AttrStyle",
                                               "AttrSymbol",
                                               "AttrSymbolSize",
                                               "AttrTextHeight",
                                               "AttrTextWidth",
                                               "AttrTextWeightt",
                                               "BlinkColor1",
                                               "BlinkColor2",
                                               "BlinkRate",
                                               "ConnectsUpstream",
                                               "ConnectsDownStream",
                                               "ConnectsColorSelect",
                                               "ConnectsColorUp",
                                               "ConnectsColorDown",
                                               "ConnectsDepthDown",
                                               "ConnectsDepthUp",
                                               "MonitorHeight",
                                               "MonitorWidth",
                                               "MonitorSize",
                                               "SelectPureGraphic",
                                               "SelectIntelligence",
                                               "SelectRadius",
                                               "Unit",
                                               "DatabaseFormatFile",
                                               "DefaultDocDir",
                                               "FontFile",
                                               "LayerNamesFile",
                                               "LineStyleFile",
                                               "QuickSymbolFile",
                                               "RedlineDocDir",
                                               "QueryDocDir",
                                               "SymbolFile",
                                               "ValidationTableFile",
                                               "DBFID",
                                               "PolyBufferSize",
                                               "MaxQudMemory",
                                               "QudTimeout"};
    EXPECT_EQ(profile.Keys("Order"), expected);
    EXPECT_EQ(profile.ReadString("Order", "Visibility Range"), "0,-5,100,200,300,400,500,2000000000");
    // Three entries give two commas; the empty entry is simply nothing between them.
    EXPECT_EQ(profile.ReadString("Order", "SelRecords"), "12,,40");
    // The 17 characters hold the entries 0, 66051 and 132102 with their commas, then the first two
    // digits of 198153.
    EXPECT_EQ(profile.ReadString("Order", "Color Value")->substr(0, 17), "0,66051,132102,19");
    // The writer stores "ConnectsDownStream" with a capital S, so this look-up succeeds because
    // the profile ignores case in key names.
    EXPECT_EQ(profile.ReadInt("Order", "ConnectsDownstream"), 0);  // the reader's spelling finds it
}

// Each list is split at its commas and its entries go into slots 0, 1, 2 and on. Slots without an
// entry keep their defaults, and entries beyond the last slot are dropped.
TEST_F(ConfigProfile, ListsFillTheirSlotsFromTheFront) {
    profile.WriteString("L", "ConfigurationName", "L");
    profile.WriteString("L", "Visibility Range", "100,200");
    profile.WriteString("L", "Color Name", "Back, ground,Snow");
    // Ten entries for eight slots: "x" is no number and reads as 0, and the 9 and 10 at the end
    // have no slot.
    profile.WriteString("L", "Visibility Lock", "1,x,3,4,5,6,7,8,9,10");
    CConfiguration config;
    // Filled beforehand, so that the empty list after the read shows that an absent key clears the
    // member instead of leaving it.
    config.SelRecords = {"5"};
    ASSERT_TRUE(config.ReadProfile(profile, "L"));
    // The two stored entries replace slots 0 and 1; the other six show the default ranges from
    // 1200 to 14400.
    EXPECT_EQ(config.VisibilityRange,
              (std::array<int32_t, 8>{100, 200, 1200, 2400, 4800, 9600, 12000, 14400}));
    EXPECT_EQ(config.VisibilityLock, (std::array<int32_t, 8>{1, 0, 3, 4, 5, 6, 7, 8}));
    // A comma inside a name splits it and shifts the names behind it.
    EXPECT_STREQ(config.ColorName[0], "Back");
    // The blank after the comma belongs to the entry: names are not trimmed.
    EXPECT_STREQ(config.ColorName[1], " ground");
    EXPECT_STREQ(config.ColorName[2], "Snow");
    EXPECT_STREQ(config.ColorName[3], CConfiguration().ColorName[3]);
    EXPECT_TRUE(config.SelRecords.empty());  // absent: an empty list

    // An empty list is stored by deleting the value.
    config.SelRecords.clear();
    ASSERT_TRUE(config.WriteProfile(profile));
    // The nullopt tells an absent value from an empty text, which a present key could also hold.
    EXPECT_EQ(profile.ReadString("L", "SelRecords"), std::nullopt);
}

// The section holds no more than the name and a DBFID. Members are given unusual values before the
// read, which separates those that fall back to a fixed default from those that keep what they
// had.
TEST_F(ConfigProfile, DefaultsOfTheReader) {
    profile.WriteString("D", "ConfigurationName", "D");
    CConfiguration config;
    config.ColorSet = 2;
    config.FontFile = "/old/fonts.idx";
    config.LineStyleFile = "/old/lines.stl";
    config.DBFID = 42;
    // The stored 7 and the 42 in memory differ on purpose: the read must not take the id from the
    // profile. It comes from the loaded database format, and no format is named here.
    profile.WriteInt("D", "DBFID", 7);
    ASSERT_TRUE(config.ReadProfile(profile, "D"));
    // ColorSet and FontFile fall back to 0 and an empty text when their keys are absent, although
    // the object held other values; LineStyleFile below does not.
    EXPECT_EQ(config.ColorSet, 0);
    EXPECT_STREQ(config.FontFile, "");
    EXPECT_STREQ(config.LineStyleFile, "/old/lines.stl");  // others keep their value
    EXPECT_EQ(config.MaxQudMemory, 0);
    EXPECT_EQ(config.QudTimeout, 0);
    EXPECT_EQ(config.PolyBufferSize, 5000);
    EXPECT_EQ(config.DBFID, 42u);  // not read
}

// A section counts as a configuration when its ConfigurationName is not empty. This has to be
// settled before the first member is assigned, or a failed read would leave a mixture of two
// configurations.
TEST_F(ConfigProfile, AMissingConfigurationLeavesTheOneReadInto) {
    profile.WriteString("Empty", "ConfigurationName", "");
    // A value that differs from the 3 of EditedConfiguration: if the read took it before rejecting
    // the section, the comparison at the end would fail.
    profile.WriteInt("Empty", "SelectRadius", 1);
    CConfiguration config = EditedConfiguration("Mine");
    const CConfiguration before = config;
    EXPECT_FALSE(config.ReadProfile(profile, "Absent"));
    EXPECT_FALSE(config.ReadProfile(profile, "Empty"));
    EXPECT_FALSE(config.ReadProfile(profile, nullptr));
    EXPECT_TRUE(config == before);
}

// One stored value and what the reader makes of it. The key is the profile's spelling, and the
// member pointer selects the field to look at, so one test body serves fields of different names.
struct ClampCase {
    const char* key;
    int32_t stored;
    // Points to a member of CConfigurationFields and is applied to a CConfiguration below, which
    // works because that class derives from it.
    int32_t CConfigurationFields::*member;
    int32_t read;
};

class StoredValues : public ::testing::TestWithParam<ClampCase> {};

TEST_P(StoredValues, AreClampedWhereTheyWouldBeUnusable) {
    const ClampCase& c = GetParam();
    kernel::MemoryProfile profile;
    // Without the name the read would return false before it reached the value under test.
    profile.WriteString("C", "ConfigurationName", "C");
    profile.WriteInt("C", c.key, c.stored);
    CConfiguration config;
    ASSERT_TRUE(config.ReadProfile(profile, "C"));
    EXPECT_EQ(config.*c.member, c.read) << c.key << " " << c.stored;
}

// Colour indices are held to 0 to 15, matching the sixteen colour slots: 99 and 16 become 15, -3
// and INT32_MIN become 0, 7 stays. BlinkRate is held to 100 to 1000, so 0 and 5 become 100 and
// 99999 becomes 1000. The depth of -1 passes unchanged.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoredValues,
    ::testing::Values(ClampCase{"BlinkColor1", 99, &CConfigurationFields::BlinkColor1, 15},
                      ClampCase{"BlinkColor2", -3, &CConfigurationFields::BlinkColor2, 0},
                      ClampCase{"ConnectsColorUp", 16, &CConfigurationFields::ConnectsColorUp, 15},
                      ClampCase{"ConnectsColorDown", INT32_MIN, &CConfigurationFields::ConnectsColorDown, 0},
                      ClampCase{"ConnectsColorSelect", 7, &CConfigurationFields::ConnectsColorSelect, 7},
                      ClampCase{"BlinkRate", 5, &CConfigurationFields::BlinkRate, 100},
                      ClampCase{"BlinkRate", 0, &CConfigurationFields::BlinkRate, 100},
                      ClampCase{"BlinkRate", 99999, &CConfigurationFields::BlinkRate, 1000},
                      ClampCase{"BlinkRate", 600, &CConfigurationFields::BlinkRate, 600},
                      ClampCase{"ConnectsDepthDown", -1, &CConfigurationFields::ConnectsDepthDown, -1}));

// ReadProfile tests whether the profile accepts writes by writing "check_ini_write". A refusal
// gives a warning but does not stop the read.
TEST_F(ConfigProfile, TheWriteProbe) {
    profile.WriteString("P", "ConfigurationName", "P");
    CConfiguration config;
    ASSERT_TRUE(config.ReadProfile(profile, "P"));
    EXPECT_EQ(profile.ReadInt("Tolvan", "check_ini_write"), 1);  // absent counts as 1 and is written
    EXPECT_EQ(messages.Total(), 0u);

    profile.SetReadOnly(true);
    ASSERT_TRUE(config.ReadProfile(profile, "P"));  // the read goes on
    // The probe runs before the configuration is looked up, so a read that finds nothing warns
    // too. With the read above that makes two messages.
    EXPECT_FALSE(config.ReadProfile(profile, "Absent"));
    ASSERT_EQ(messages.Count(CConfigMessage::ProfileReadOnly), 2u);
    EXPECT_EQ(messages.messages[0].text, "Configuration file is read only.\nChanges will not be saved.");
    EXPECT_EQ(messages.messages[0].caption, "Warning");

    profile.SetReadOnly(false);
    // The 0 switches the probe off. It has to be stored while the profile still accepts writes,
    // hence the two calls around it.
    profile.WriteInt("Tolvan", "check_ini_write", 0);
    profile.SetReadOnly(true);
    ASSERT_TRUE(config.ReadProfile(profile, "P"));
    // Still the two messages from before: the read on the read-only profile did not probe and
    // raised no third one.
    EXPECT_EQ(messages.Total(), 2u);
}

// Two separate reasons for a refusal: a profile that takes no writes and a configuration without a
// name. Neither may leave a section behind.
TEST_F(ConfigProfile, WriteReportsARefusedWrite) {
    CConfiguration config = EditedConfiguration("W");
    profile.SetReadOnly(true);
    EXPECT_FALSE(config.WriteProfile(profile));
    // Lifted again, so that the next write can fail for its missing name alone.
    profile.SetReadOnly(false);
    CConfiguration unnamed;
    EXPECT_FALSE(unnamed.WriteProfile(profile));
    EXPECT_TRUE(profile.Sections().empty());
}

TEST_F(ConfigProfile, WriteReportsAFailedFlush) {
    tolvan_testing::FlushFailingProfile failing;
    // The result of WriteProfile includes the final flush: values that were accepted but could not
    // be flushed count as a failed write.
    failing.failFlush = true;
    EXPECT_FALSE(EditedConfiguration("F").WriteProfile(failing));
}

// The look-up goes through the list of configuration names in its stored order, compares the DBFID
// of each section, with an absent one counting as 0, and reads the first match.
TEST_F(ConfigProfile, ReadByDatabaseFormatId) {
    kernel::WriteProfileList(profile, "Tolvan", "Configuration Names", {"First", "Second", "Third"});
    for (const char* name : {"First", "Second", "Third"})
        profile.WriteString(name, "ConfigurationName", name);
    // First and Second stay without the key, which makes them the two candidates for id 0.
    profile.WriteInt("Third", "DBFID", 77);
    profile.WriteInt("Second", "SelectRadius", 2);
    CConfiguration config;
    ASSERT_TRUE(config.ReadProfileByDBFID(profile, 77));
    EXPECT_STREQ(config.ConfigurationName, "Third");
    // Two configurations without "DBFID" match id 0: the first listed wins.
    ASSERT_TRUE(config.ReadProfileByDBFID(profile, 0));
    EXPECT_STREQ(config.ConfigurationName, "First");
    // No section has the id 5, so the object keeps the configuration read before.
    EXPECT_FALSE(config.ReadProfileByDBFID(profile, 5));
    EXPECT_STREQ(config.ConfigurationName, "First");
}

// Follows LayerFileLoaded through both directions: WriteProfile saves the layer file when the flag
// is set, SaveLayerFile sets it, and ReadProfile sets it by loading the file.
TEST_F(ConfigProfile, ReadingLoadsTheLayerFileAndWritingSavesIt) {
    TempFolder folder;
    CConfiguration written = EditedConfiguration("Layers");
    written.LayerNamesFile = folder.Path("net.lyr").c_str();
    written.LevelLayers.SetName(12, "Poles");
    ASSERT_TRUE(written.WriteProfile(profile));
    EXPECT_TRUE(folder.Read("net.lyr").empty());  // not loaded from that file: not written into it
    // An explicit save creates the file and sets the flag, so the WriteProfile that follows saves
    // the layers as well.
    ASSERT_TRUE(written.SaveLayerFile());
    ASSERT_TRUE(written.WriteProfile(profile));

    CConfiguration read;
    ASSERT_TRUE(read.ReadProfile(profile, "Layers"));
    EXPECT_EQ(read.LayerFileLoaded, 1);
    ASSERT_NE(read.LevelLayers.GetName(12), nullptr);
    EXPECT_STREQ(read.LevelLayers.GetName(12), "Poles");
    EXPECT_TRUE(read == written);
}

// The profile carries the path of the format file, and the read opens that file. The id 4242 is
// the one given to WriteSchema.
TEST_F(ConfigProfile, ReadingLoadsTheDatabaseFormat) {
    TempFolder folder;
    WriteSchema(folder, "water", 4242);
    CConfiguration written;
    written.ConfigurationName = "Db";
    written.DatabaseFormatFile = folder.Path("water.fmt").c_str();
    ASSERT_TRUE(written.WriteProfile(profile));
    CConfiguration read;
    ASSERT_TRUE(read.ReadProfile(profile, "Db"));
    EXPECT_EQ(read.DBFID, 4242u);
    EXPECT_TRUE(read.DbFormat.IsLoaded());
}

}  // namespace
