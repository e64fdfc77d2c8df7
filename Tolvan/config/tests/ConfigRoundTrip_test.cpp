// A configuration written to and read from the profile gives an equal configuration, through the
// in-memory profile and through the QSettings file alike.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "config/CConfiguration.h"
#include "kernel/MemoryProfile.h"
#include "kernel_testing/TempFolder.h"
#include "ui/QSettingsProfile.h"

namespace {

using tolvan_testing::TempFolder;

// The values are chosen for what a text file can damage: backslashes, a slash, bytes above 127, an
// empty list entry and negative numbers.
CConfiguration Edited(const char* name) {
    CConfiguration c;
    c.ConfigurationName = name;
    c.SymbolFile = "D:\\Net\\Symbols\\sym.grf";
    c.FontFile = "/usr/share/tolvan/fonts.idx";
    c.DefaultDocDir = "/maps/north";
    c.VisibilityRange = {0, 10, 20, 30, 40, 50, 60, -70};
    // A hex escape runs on through every following hex digit; the "t" and the blank end the
    // escapes here. A letter from a to f in their place would be taken into the number.
    c.VisibilityName[2] = "\xC9t\xE9 \x80";  // ANSI letters and the euro sign
    c.ColorName[5] = "Jaune/Yellow";
    c.ColorValue[5] = 0x00FFFFFE;
    c.SelRecords = {"1", "", "3"};
    c.RenderWidelines = 1;
    c.BlinkRate = 900;
    c.BlinkColor1 = 5;
    c.ConnectsDownstream = 0;
    c.ConnectsDepthDown = -1;
    c.AttrTextWeightt = 3;
    c.MaxQudMemory = 12;
    c.QudTimeout = 0;
    c.BuildPalette();
    return c;
}

// The slash, backslash and percent sign matter for the file: QSettings uses the slash to separate
// groups and the percent sign in its escapes.
TEST(ConfigRoundTrip, BothProfilesGiveAnEqualConfiguration) {
    const TempFolder folder("config-roundtrip");
    const std::string ini = folder.Path("Tolvan.ini");
    for (const char* name : {"Water/Sewer\\North", "Gas 100%", "Plain"}) {
        CConfiguration original = Edited(name);
        CConfiguration defaults;
        // The suffix gives the second configuration a section of its own, so both stand side by
        // side in each profile.
        defaults.ConfigurationName = (std::string(name) + " defaults").c_str();

        kernel::MemoryProfile memory;
        ASSERT_TRUE(original.WriteProfile(memory));
        ASSERT_TRUE(defaults.WriteProfile(memory));
        {
            // The writing object lives in its own block and is gone before the file is opened
            // again, so the reads below go through a new object.
            ui::QSettingsProfile file(ini);
            ASSERT_TRUE(original.WriteProfile(file));
            ASSERT_TRUE(defaults.WriteProfile(file));
            ASSERT_TRUE(file.Sync());
        }
        ui::QSettingsProfile file(ini);
        for (const CConfiguration* written : {&original, &defaults}) {
            const char* section = written->ConfigurationName;
            CConfiguration fromMemory;
            CConfiguration fromFile;
            ASSERT_TRUE(fromMemory.ReadProfile(memory, section)) << section;
            ASSERT_TRUE(fromFile.ReadProfile(file, section)) << section;
            EXPECT_TRUE(fromMemory == *written) << section;
            EXPECT_TRUE(fromFile == *written) << section;
            EXPECT_TRUE(fromFile == fromMemory) << section;
        }
    }
}

// A Tolvan.ini without write bits is read-only for root too: the configuration is not written into it,
// the write reports failure, and the file stays as it was.
TEST(ConfigRoundTrip, AProfileWithoutWriteBitsRefusesTheConfiguration) {
    const TempFolder folder("config-roundtrip");
    const std::string ini = folder.Path("Tolvan.ini");
    {
        ui::QSettingsProfile file(ini);
        ASSERT_TRUE(Edited("Water").WriteProfile(file));
    }
    ASSERT_EQ(::chmod(ini.c_str(), 0444), 0);
    // Taken after the chmod and before the refused writes, as the state the file must still have
    // at the end.
    const auto size = std::filesystem::file_size(ini);
    const auto written = std::filesystem::last_write_time(ini);
    CConfiguration changed = Edited("Water");
    changed.BlinkRate = 250;
    {
        ui::QSettingsProfile file(ini);
        EXPECT_FALSE(changed.WriteProfile(file));
        // A section not yet in the file is refused just like a change to an existing one.
        EXPECT_FALSE(Edited("Gas").WriteProfile(file));
    }
    EXPECT_EQ(std::filesystem::file_size(ini), size);
    EXPECT_EQ(std::filesystem::last_write_time(ini), written);
    ui::QSettingsProfile file(ini);
    CConfiguration read;
    ASSERT_TRUE(read.ReadProfile(file, "Water"));
    // The 900 comes from the first write; the 250 never reached the file.
    EXPECT_EQ(read.BlinkRate, 900);
    EXPECT_FALSE(read.ReadProfile(file, "Gas"));
}

}  // namespace
