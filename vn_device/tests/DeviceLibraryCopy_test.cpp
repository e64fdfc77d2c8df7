// A device's libraries copied into another device: every library equal afterwards, the copy
// independent of its source, and the receiving device's view left as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vn_device/CDrawDevice.h"

namespace {

std::vector<LibraryItem> List(const CDrawDevice& device, DeviceLibrary library) {
    std::vector<LibraryItem> items;
    EXPECT_EQ(device.ListLibrary(library, items, false), 1);
    return items;
}

bool SameItems(const std::vector<LibraryItem>& a, const std::vector<LibraryItem>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].id != b[i].id || a[i].value != b[i].value || std::string(a[i].name) != b[i].name)
            return false;
    return true;
}

TEST(DeviceLibraryCopy, TakesEveryLibraryAndLeavesTheView) {
    CDrawDevice view;
    view.AddFont(3, "Stroke");
    view.AddColor(2, "Red", 0x0000FF);
    view.AddColor(5, "Cyan", 0xFFFF00);
    CDrawDevice print;
    print.SetViewRect(CBox(0, 0, 640, 480));
    ASSERT_TRUE(print.ZoomToRect(CBox(0, 0, 6400, 4800)));
    const CDoublePoint scale = print.GetScale();
    print.AddColor(9, "Gone", 0x123456);

    print.CopyLibrariesFrom(view);
    for (const DeviceLibrary library :
         {DeviceLibrary::Symbols, DeviceLibrary::Markers, DeviceLibrary::LineStyles, DeviceLibrary::Fonts,
          DeviceLibrary::Colors})
        EXPECT_TRUE(SameItems(List(print, library), List(view, library)));
    EXPECT_NE(print.FindFont(3), nullptr);
    EXPECT_EQ(print.GetScale().x, scale.x);

    view.AddColor(7, "Later", 0x00FF00);  // the copy does not follow its source
    EXPECT_EQ(List(print, DeviceLibrary::Colors).size(), 2u);
}

}  // namespace
