// The whole sample folder as tolvan-sample writes it: the sets, the support files beside them and the
// profile Tolvan.ini, whose configurations name files of this folder that load through the product's
// readers.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "SampleBundle.h"
#include "TolvanCore/CZEB_FilePaths.h"
#include "VN_Doc/VN_DbFormat.h"
#include "config/CConfiguration.h"
#include "kernel/CodePage.h"
#include "kernel/Profile.h"
#include "ui/QSettingsProfile.h"
#include "vn_device/CDrawDevice.h"
#include "vn_support/CFontTable.h"
#include "vn_support/CLineStyleTable.h"
#include "vn_support/CQuickSymbolTable.h"
#include "vn_support/CSymbolFile.h"

namespace {

using namespace tolvan_sample;

class SampleBundleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "samplebundle-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    std::filesystem::path m_dir;
};

TEST_F(SampleBundleTest, ProfileNamesTheFolderFilesAndTheyLoad) {
    const std::string out = (m_dir / "set").string();
    SampleBundleReport report;
    std::string error;
    ASSERT_EQ(WriteSampleBundle({out, 400, 3}, &report, &error), vn_ret::Success) << error;
    EXPECT_EQ(report.iniPath, out + "/Tolvan.ini");
    for (const std::string& path : {report.sets.graphicsPath, report.iniPath, report.files.fontList,
                                    report.files.lineStyles, report.files.quickSymbols, report.files.symbols,
                                    report.files.layerNames, report.sets.schemaBase + ".fmt"}) {
        EXPECT_TRUE(std::filesystem::is_regular_file(path)) << path;
        EXPECT_EQ(std::filesystem::path(path).parent_path(), std::filesystem::path(out)) << path;
    }

    ui::QSettingsProfile profile(report.iniPath);
    CConfiguration network;
    ASSERT_TRUE(network.ReadProfile(profile, "Sample Network"));
    EXPECT_TRUE(network.ValidateFiles());
    EXPECT_EQ(std::string(network.DefaultDocDir), out);
    EXPECT_EQ(network.LayerFileLoaded, 1);
    // The configuration's schema is the one the drawing's records were written with.
    VN_DbFormat schema;
    ASSERT_EQ(schema.Load(report.sets.schemaBase.c_str()), vn_ret::Success);
    EXPECT_EQ(std::string(network.DatabaseFormatFile), report.sets.schemaBase + ".fmt");
    network.LoadDbFormat();
    EXPECT_EQ(network.DbFormat.GetId(), schema.GetId());
    CConfiguration records;
    ASSERT_TRUE(records.ReadProfile(profile, "Sample\\Records"));
    EXPECT_EQ(std::string(records.DatabaseFormatFile), report.sets.schemaBase + ".fmt");
    CConfiguration plain;
    EXPECT_TRUE(plain.ReadProfile(profile, "Sample/Plain"));
    // Opening the drawing selects the network configuration.
    EXPECT_EQ(profile.ReadString(CZEB_FullPath(report.sets.graphicsPath), "cfg"), "Sample Network");

    // The files the configuration names define into a device as a view applies them.
    CDrawDevice device;
    CFontTable fonts;
    ASSERT_EQ(fonts.SetFile(network.FontFile.GetString()), vn_ret::Success);
    EXPECT_EQ(fonts.Define(&device), vn_ret::Success);
    EXPECT_NE(device.FindFont(0), nullptr);
    CLineStyleTable styles;
    ASSERT_EQ(styles.SetFile(network.LineStyleFile.GetString()), vn_ret::Success);
    EXPECT_EQ(styles.Define(&device), vn_ret::Success);
    EXPECT_NE(device.FindLineStyle(2), nullptr);
    CQuickSymbolTable quick;
    ASSERT_EQ(quick.SetFile(network.QuickSymbolFile.GetString()), vn_ret::Success);
    EXPECT_EQ(quick.Define(&device), vn_ret::Success);
    CSymbolFile symbols;
    ASSERT_EQ(symbols.Open(network.SymbolFile.GetString()), vn_ret::Success);
    EXPECT_EQ(symbols.Define(&device), vn_ret::Success);
    ASSERT_NE(device.FindSymbol(kSymbolPole), nullptr);
    EXPECT_STREQ(device.FindSymbol(kSymbolTransformer)->GetName(), "TRANSFORMER");
}

// scripts/run.sh names the folder relative to the working folder; the profile must still name the files
// wherever the viewer is started from.
TEST_F(SampleBundleTest, RelativeFolderGivesAbsolutePathsInTheProfile) {
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(m_dir);
    SampleBundleReport report;
    const vn_ret rc = WriteSampleBundle({"rel", 200, 2}, &report);
    std::filesystem::current_path(before);
    ASSERT_EQ(rc, vn_ret::Success);

    ui::QSettingsProfile profile((m_dir / "rel" / "Tolvan.ini").string());
    CConfiguration network;
    ASSERT_TRUE(network.ReadProfile(profile, "Sample Network"));
    for (const CZEB_String* path :
         {&network.FontFile, &network.LineStyleFile, &network.QuickSymbolFile, &network.SymbolFile,
          &network.LayerNamesFile, &network.DatabaseFormatFile, &network.DefaultDocDir}) {
        const std::filesystem::path file(path->GetString());
        ASSERT_TRUE(file.is_absolute()) << file;
        EXPECT_TRUE(std::filesystem::equivalent(file.parent_path(),
                                                path == &network.DefaultDocDir ? m_dir : m_dir / "rel"))
            << file;
    }
    EXPECT_TRUE(network.ValidateFiles());
}

// A folder named beyond ASCII: the sets and the profile are named in UTF-8 on disk, as the desktop shows
// them, and the profile's ANSI paths lead back to them.
TEST_F(SampleBundleTest, AnAnsiFolderIsNamedInUtf8OnDisk) {
    const std::string out = (m_dir / "R\xE9seau \x80").string();  // "Réseau €" in ANSI
    SampleBundleReport report;
    std::string error;
    ASSERT_EQ(WriteSampleBundle({out, 200, 4}, &report, &error), vn_ret::Success) << error;
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_dir))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"R\xC3\xA9seau \xE2\x82\xAC"});
    EXPECT_TRUE(std::filesystem::is_regular_file(m_dir / "R\xC3\xA9seau \xE2\x82\xAC" / "plan.grf"));

    ui::QSettingsProfile profile(kernel::AnsiToUtf8(report.iniPath));
    CConfiguration network;
    ASSERT_TRUE(network.ReadProfile(profile, "Sample Network"));
    EXPECT_EQ(std::string(network.FontFile), out + "/fonts.idx");
    EXPECT_TRUE(network.ValidateFiles());
    EXPECT_EQ(network.LayerFileLoaded, 1);
    EXPECT_EQ(profile.ReadString(CZEB_FullPath(report.sets.graphicsPath), "cfg"), "Sample Network");
    CDrawDevice device;
    CFontTable fonts;
    ASSERT_EQ(fonts.SetFile(network.FontFile.GetString()), vn_ret::Success);
    EXPECT_EQ(fonts.Define(&device), vn_ret::Success);
}

}  // namespace
