// The XML layer data: a round trip is the identity; a file that is no XML, a wrong root and a malformed
// fcode part change nothing; a failed save leaves the file as it was.
#include "shell/configdlg/CXmlLayerDataDlg.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "TolvanCore/CZEB_FaultFileSystem.h"
#include "config/CConfiguration.h"
#include "kernel_testing/TempFolder.h"

namespace {

using tolvan_testing::TempFolder;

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
    target.LevelLayers.SetName(1, "Gone");
    ASSERT_TRUE(CXmlLayerData::Import(target, path));
    EXPECT_EQ(target.LevelLayers.GetData().names, source.LevelLayers.GetData().names);
    EXPECT_EQ(target.LevelLayers.GetData().themes, source.LevelLayers.GetData().themes);
    EXPECT_EQ(target.FcodeLayers.GetData().names, source.FcodeLayers.GetData().names);
    EXPECT_EQ(target.FcodeLayers.GetData().themes, source.FcodeLayers.GetData().themes);

    // An empty configuration exports the root and the four empty containers.
    ASSERT_TRUE(CXmlLayerData::Export(CConfiguration(), path));
    const std::vector<uint8_t> bytes = folder.Read("layers.xml");
    const std::string text(bytes.begin(), bytes.end());
    for (const char* element :
         {"<layer_info>", "<level_names", "<level_themes", "<fcode_names", "<fcode_themes"})
        EXPECT_NE(text.find(element), std::string::npos) << element;
}

TEST(CXmlLayerData, RefusedFilesChangeNothing) {
    TempFolder folder;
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
    for (const CZEB_FileOp op : {CZEB_FileOp::Write, CZEB_FileOp::Sync, CZEB_FileOp::Rename}) {
        CZEB_FaultFileSystem faults;
        faults.Fail(op, EIO);
        const CZEB_ScopedFileSystem installed(faults);
        EXPECT_FALSE(CXmlLayerData::Export(Named(), path));
        EXPECT_EQ(folder.Read("layers.xml"), std::vector<uint8_t>({'o', 'l', 'd'}));
    }
    EXPECT_EQ(folder.Files(), std::vector<std::string>{"layers.xml"});
}

}  // namespace
