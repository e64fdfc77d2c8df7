// A configuration's groups applied to a GDI device: which masks load which support files (a group needs
// all its bits), the records of files that do not load, the palette with its colour library, the blink
// pairs and the batch limit that every mask sets.
#include "mapview/ConfigurationDevice.h"

#include <gtest/gtest.h>

#include "SupportWriter.h"
#include "TolvanCore/CZEB_ErrorStack.h"
#include "kernel_testing/TempFolder.h"
#include "vn_device/CDeviceLock.h"
#include "vn_draw/CDevGDI.h"

namespace {

class ConfigurationDeviceTest : public ::testing::Test {
  protected:
    // The sample's support files are written to a temporary folder and the configuration is
    // pointed at them. The errors are cleared last, so that each test sees only the records its
    // own Apply pushes.
    void SetUp() override {
        ASSERT_EQ(tolvan_sample::WriteSupportFiles({folder.Path(), ""}, &files), vn_ret::Success);
        configuration.FontFile = files.fontList.c_str();
        configuration.QuickSymbolFile = files.quickSymbols.c_str();
        configuration.SymbolFile = files.symbols.c_str();
        configuration.LineStyleFile = files.lineStyles.c_str();
        ClearErrors();
    }
    // Holds the device lock for the whole call and releases it on return, so the tests read the
    // libraries back after the lock is gone.
    bool Apply(ConfigChangeMask mask) {
        const CDeviceLock lock(device);
        return ApplyConfigurationToDevice(device, configuration, mask, false);
    }
    size_t Count(DeviceLibrary library) const {
        std::vector<LibraryItem> items;
        device.ListLibrary(library, items, false);
        return items.size();
    }
    // Returns the ids in the order of the stack's snapshot, which the tests compare as a sequence.
    // On the way it checks that context records (id None) and ids from 24 up carry the view's
    // module name; lower ids, such as the 3 of a failed open, may come from elsewhere.
    std::vector<uint32_t> ErrorIds() const {
        std::vector<uint32_t> ids;
        for (const CZEB_ErrorRecord& record : theErrorStack.Snapshot()) {
            ids.push_back(ToNumber(record.GetId()));
            if (record.GetId() == CZEB_ErrorId::None || ToNumber(record.GetId()) >= 24) {
                EXPECT_STREQ(record.GetModule(), ConfigError::kModule);
            }
        }
        return ids;
    }

    tolvan_testing::TempFolder folder;
    tolvan_sample::SupportFileSet files;
    CConfiguration configuration;
    CDevGDI device{5000};
};

TEST_F(ConfigurationDeviceTest, EachGroupNeedsAllItsBits) {
    struct Case {
        ConfigChangeMask mask;
        bool reloaded;
        size_t fonts, lineStyles, symbols, markers, colours;
    };
    // The counts are those of the sample's support files and the seven built-in markers.
    const size_t fonts = 3, markers = 7;
    // The pairs show the rule: 0x0004 alone does nothing, while 0x0005 adds the bit 0x0001 and
    // loads the fonts. Likewise 0x0080 does nothing and 0x0081 reports a reload. Mask 0x0003
    // brings in the markers and still returns false, so the result does not say whether any
    // library was filled.
    const Case cases[] = {
        {0x0000, false, 0, 0, 0, 0, 0},    {0x0004, false, 0, 0, 0, 0, 0},
        {0x0005, true, fonts, 0, 0, 0, 0}, {0x0003, false, 0, 0, 0, markers, 0},
        {0x0201, true, 0, 0, 0, 0, 16},    {0x0800, false, 0, 0, 0, 0, 0},
        {0x0401, false, 0, 0, 0, 0, 0},    {0x0080, false, 0, 0, 0, 0, 0},
        {0x0081, true, 0, 0, 0, 0, 0},     {0x1040, false, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // A new device for each mask, as libraries loaded by an earlier case would otherwise be
        // counted in this one.
        CDevGDI fresh(5000);
        {
            const CDeviceLock lock(fresh);
            EXPECT_EQ(ApplyConfigurationToDevice(fresh, configuration, c.mask, false), c.reloaded)
                << std::hex << c.mask;
        }
        std::vector<LibraryItem> items;
        fresh.ListLibrary(DeviceLibrary::Fonts, items, false);
        EXPECT_EQ(items.size(), c.fonts) << std::hex << c.mask;
        fresh.ListLibrary(DeviceLibrary::Markers, items, false);
        EXPECT_EQ(items.size(), c.markers) << std::hex << c.mask;
        fresh.ListLibrary(DeviceLibrary::Colors, items, false);
        EXPECT_EQ(items.size(), c.colours) << std::hex << c.mask;
        EXPECT_EQ(fresh.GetBatchLimit(), 5000u);
    }
    // A file that loads leaves a context record with id 0, so a single 0 is as good as an empty
    // stack here; any other id means that a load failed.
    EXPECT_TRUE(ErrorIds().empty() || ErrorIds() == std::vector<uint32_t>{0});
}

TEST_F(ConfigurationDeviceTest, EverythingLoadsTheSampleFilesWithoutAnError) {
    // Differs from the 5000 the device was made with, so the batch limit read back below can only
    // have come from the configuration.
    configuration.PolyBufferSize = 1234;
    EXPECT_TRUE(Apply(ConfigGroup::kEverything));
    EXPECT_EQ(GetErrorCount(), 0u);
    // Context records are on the stack although the error count is 0: an id of None is listed but
    // not counted as an error.
    EXPECT_EQ(ErrorIds(), (std::vector<uint32_t>{0, 0, 0, 0}));  // one context record per file
    EXPECT_EQ(Count(DeviceLibrary::Fonts), 3u);
    EXPECT_GT(Count(DeviceLibrary::LineStyles), 0u);
    EXPECT_GT(Count(DeviceLibrary::Symbols), 0u);
    EXPECT_EQ(Count(DeviceLibrary::Colors), 16u);
    EXPECT_EQ(device.GetBatchLimit(), 1234u);
    EXPECT_EQ(device.GetColorCount(), CConfiguration::kPaletteSize + 2);
}

TEST_F(ConfigurationDeviceTest, FilesThatDoNotLoadPushTheirErrorsAndTheOthersStillLoad) {
    configuration.FontFile = folder.Path("missing.idx").c_str();
    configuration.SymbolFile = "";
    EXPECT_TRUE(Apply(ConfigGroup::kEverything));
    // The symbol file's own open failure (3) stands under the context record, before the view's 26.
    EXPECT_EQ(ErrorIds(), (std::vector<uint32_t>{0, 24, 0, 0, 3, 26, 0}));
    const std::vector<CZEB_ErrorRecord> records = theErrorStack.Snapshot();
    EXPECT_EQ(std::string(records[1].GetData()), folder.Path("missing.idx"));
    EXPECT_EQ(Count(DeviceLibrary::Fonts), 0u);
    EXPECT_GT(Count(DeviceLibrary::LineStyles), 0u);
}

TEST_F(ConfigurationDeviceTest, TheColourLibraryNamesTheSixteenColours) {
    configuration.ColorName[3] = "Feeder";
    configuration.ColorValue[3] = 0x123456;
    // Comes after the colour is changed and before Apply, so that the new value is in the palette
    // the device is given. The test then looks for it in both places: the colour library and the
    // device palette.
    configuration.BuildPalette();
    Apply(ConfigGroup::kPalette);
    std::vector<LibraryItem> colours;
    device.ListLibrary(DeviceLibrary::Colors, colours, false);
    ASSERT_EQ(colours.size(), 16u);
    EXPECT_EQ(colours[3].id, 3u);
    EXPECT_EQ(colours[3].value, 0x123456u);
    EXPECT_STREQ(colours[3].name, "Feeder");
    // The mask drops the top byte, so only the 24 colour bits are compared.
    EXPECT_EQ(device.GetDevicePalette().GetColor(3) & 0xFFFFFFu, 0x123456u);
}

}  // namespace
