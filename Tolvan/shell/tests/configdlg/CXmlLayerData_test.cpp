// The XML layer data: a round trip is the identity; a file that is no XML, a wrong root and a malformed
// fcode part change nothing; a failed save leaves the file as it was; the dialog's Export and Import ask
// for an XML file and say how it went.
#include "shell/configdlg/CXmlLayerDataDlg.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include "TolvanCore/CZEB_FaultFileSystem.h"
#include "config/CConfiguration.h"
#include "kernel_testing/TempFolder.h"
#include "shell_testing/ConfigDialogFakes.h"
#include "ui_testing/QtTestEnvironment.h"

namespace {

using tolvan_testing::TempFolder;

// Fills both layer tables with names and a theme, so a part lost on the way through XML shows up
// in a comparison. The ids include a negative one, and "Ducts \xC9" holds a byte outside ASCII, so
// sign and encoding are put to the test as well.
CConfiguration Named() {
    CConfiguration configuration;
    configuration.LevelLayers.SetName(-5, "Cables");
    configuration.LevelLayers.SetName(12, "Ducts \xC9");
    configuration.LevelLayers.AddTheme("Base");
    configuration.LevelLayers.AddThemeLayer("Base", -5);
    configuration.LevelLayers.SetDefaultTheme("Base", 1);
    configuration.FcodeLayers.SetName(500, "Transformer");
    configuration.FcodeLayers.AddTheme("Power");
    configuration.FcodeLayers.AddThemeLayer("Power", 500);
    return configuration;
}

TEST(CXmlLayerData, ExportThenImportGivesTheSameNamesAndThemes) {
    TempFolder folder;
    const CConfiguration source = Named();
    const std::string path = folder.Path("layers.xml");
    ASSERT_TRUE(CXmlLayerData::Export(source, path));
    CConfiguration target;
    // Layer 1 has no name in the source. An import that merged instead of replacing would leave
    // names for 1, -5 and 12, and the comparison of names below would fail.
    target.LevelLayers.SetName(1, "Gone");
    ASSERT_TRUE(CXmlLayerData::Import(target, path));
    EXPECT_EQ(target.LevelLayers.GetData().names, source.LevelLayers.GetData().names);
    EXPECT_EQ(target.LevelLayers.GetData().themes, source.LevelLayers.GetData().themes);
    EXPECT_EQ(target.FcodeLayers.GetData().names, source.FcodeLayers.GetData().names);
    EXPECT_EQ(target.FcodeLayers.GetData().themes, source.FcodeLayers.GetData().themes);

    // An empty configuration exports the root and the four empty containers.
    ASSERT_TRUE(CXmlLayerData::Export(CConfiguration(), path));
    // Read gives raw bytes; they are copied into a string so that the elements can be searched for
    // as text.
    const std::vector<uint8_t> bytes = folder.Read("layers.xml");
    const std::string text(bytes.begin(), bytes.end());
    // The container names are searched without a closing bracket, because an empty element may be
    // written as one self-closing tag or as a pair.
    for (const char* element :
         {"<layer_info>", "<level_names", "<level_themes", "<fcode_names", "<fcode_themes"})
        EXPECT_NE(text.find(element), std::string::npos) << element;
}

TEST(CXmlLayerData, RefusedFilesChangeNothing) {
    TempFolder folder;
    // In BadFcodePart the level part is valid and comes first. An import that stored parts while
    // reading would already have named level 1 "A" when it met the id "north", so the whole file
    // has to be checked before the configuration is touched. Null bytes mark the case whose file
    // is never written.
    const struct {
        const char* name;
        const char* bytes;
    } cases[] = {
        {"NotXml", "this is no XML at all"},
        {"WrongRoot", "<layers><level_names><layer id=\"1\" name=\"A\"/></level_names></layers>"},
        {"BadFcodePart",
         "<layer_info><level_names><layer id=\"1\" name=\"A\"/></level_names>"
         "<fcode_names><layer id=\"north\" name=\"B\"/></fcode_names></layer_info>"},
        {"Missing", nullptr},
    };
    for (const auto& c : cases) {
        const std::string path =
            c.bytes ? folder.Write(std::string(c.name) + ".xml", c.bytes) : folder.Path("none.xml");
        // Starts from a filled configuration, so that tables cleared by a failed import are
        // noticed, not just tables that gained something.
        CConfiguration configuration = Named();
        const CConfiguration before = configuration;
        EXPECT_FALSE(CXmlLayerData::Import(configuration, path)) << c.name;
        EXPECT_EQ(configuration.LevelLayers, before.LevelLayers) << c.name;
        EXPECT_EQ(configuration.FcodeLayers, before.FcodeLayers) << c.name;
    }
}

TEST(CXmlLayerData, AFailedExportLeavesTheFileAsItWas) {
    TempFolder folder;
    const std::string path = folder.Write("layers.xml", "old");
    // The operations fail one at a time, to show that the old content survives whether the save
    // stops at writing, at syncing or at the final rename.
    for (const CZEB_FileOp op : {CZEB_FileOp::Write, CZEB_FileOp::Sync, CZEB_FileOp::Rename}) {
        CZEB_FaultFileSystem faults;
        faults.Fail(op, EIO);
        // Declared after faults and therefore destroyed before it at the end of each round, while
        // the file system it was given still exists.
        const CZEB_ScopedFileSystem installed(faults);
        EXPECT_FALSE(CXmlLayerData::Export(Named(), path));
        EXPECT_EQ(folder.Read("layers.xml"), std::vector<uint8_t>({'o', 'l', 'd'}));
    }
    // After three failed saves the folder holds the one file it started with, so no temporary file
    // stays behind.
    EXPECT_EQ(folder.Files(), std::vector<std::string>{"layers.xml"});
}

TEST(CXmlLayerDataDlg, ExportAndImportAskForAnXmlFileAndSayHowItWent) {
    TempFolder folder;
    const std::string path = folder.Path("layers.xml");
    shell_testing::FakeConfigPrompts prompts;
    // The answers are used up in order: the first export, the cancelled export, the good import
    // and the import of a missing file. Adding a question to the dialog would shift them.
    prompts.paths = {path, std::nullopt, path, folder.Path("missing.xml")};
    CConfiguration source = Named();
    CXmlLayerDataDlg exporting(source, prompts, nullptr);
    exporting.OnExport();
    exporting.OnExport();  // cancelled: nothing written, nothing said
    // Begins empty, so the name "Transformer" found at 500 afterwards can only have come from the
    // file.
    CConfiguration target;
    CXmlLayerDataDlg importing(target, prompts, nullptr);
    importing.OnImport();
    EXPECT_TRUE(importing.Imported());
    EXPECT_STREQ(target.FcodeLayers.GetName(500), "Transformer");
    importing.OnImport();  // a file that is not there
    EXPECT_TRUE(importing.Imported()) << "the earlier import still counts";

    // Seven entries for four questions: the cancelled export logs its question and no message
    // after it.
    const std::vector<std::string> expected = {"save: Export XML Layer Data...",
                                               "inform: XML Layer data successfully exported.",
                                               "save: Export XML Layer Data...",
                                               "open: Import XML Layer Data...",
                                               "inform: XML Layer data successfully imported.",
                                               "open: Import XML Layer Data...",
                                               "inform: There was an error importing layer data from XML."};
    EXPECT_EQ(prompts.log, expected);
    using Icon = CConfigPrompts::Icon;
    // Three icons, since the cancelled export informs of nothing; the warning belongs to the
    // missing file.
    EXPECT_EQ(prompts.informIcons, (std::vector<Icon>{Icon::Information, Icon::Information, Icon::Warning}));
    ASSERT_EQ(prompts.fileQuestions.size(), 4u);
    // Saving and opening have to offer the same filter, which is why looking for "*.xml" in the
    // first question is enough.
    for (const CFileQuestion& question : prompts.fileQuestions) {
        EXPECT_EQ(question.defaultSuffix, "xml");
        EXPECT_EQ(question.filter, prompts.fileQuestions.front().filter);
    }
    EXPECT_NE(prompts.fileQuestions.front().filter.find("*.xml"), std::string::npos);
}

TEST(CXmlLayerDataDlg, AFailedExportSaysSoWithAWarning) {
    TempFolder folder;
    shell_testing::FakeConfigPrompts prompts;
    // The parent folders do not exist, so the export fails on the real file system without an
    // injected fault.
    prompts.paths = {folder.Path("no/such/folder/layers.xml")};
    CConfiguration source = Named();
    CXmlLayerDataDlg dialog(source, prompts, nullptr);
    dialog.OnExport();
    // The size is asserted first because back() on an empty log would be undefined.
    ASSERT_EQ(prompts.log.size(), 2u);
    EXPECT_EQ(prompts.log.back(), "inform: There was an error exporting layer data to XML.");
    EXPECT_EQ(prompts.informIcons, std::vector<CConfigPrompts::Icon>{CConfigPrompts::Icon::Warning});
}

}  // namespace
