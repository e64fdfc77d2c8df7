// A render of the view on its own thread while the view prints: it lands in the view's image and the
// print only on the page. Built apart from the layer's widget tests so that the TSan suite runs it.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "config/CConfigScan.h"
#include "mapview_testing/PrintFixtures.h"
#include "ui_testing/QtTestEnvironment.h"
#include "vn_draw/CVNRenderDocument.h"
#include "vn_draw/RenderRecipe.h"

namespace {

using mapview_testing::DarkColumns;
using Drawing = mapview_testing::PrintTestDrawing;
using MapPrintTest = mapview_testing::MapPrintFixture;

// The view's own render runs on another thread into the view's device while the print draws: it lands
// in the view's image, the print only on the page.
TEST_F(MapPrintTest, ARenderOfTheViewDuringAPrintReachesOnlyTheView) {
    Drawing drawing;
    ASSERT_TRUE(drawing.opened);
    auto dialog = MakeDialog(5, "1in", "100ft");
    viewDevice.Lock();
    viewDevice.SetTargetMode(TargetMode::Image);
    viewDevice.Unlock();
    std::atomic<bool> printing{true};
    std::atomic<int> renders{0};
    std::thread view([&] {
        CVNRenderDocument render(drawing.document);
        auto snapshot = std::make_shared<const CConfiguration>(configuration);
        while (printing.load() || renders.load() == 0) {
            CConfigScan scan(snapshot, CConfigScanSwitches::Render(1000));
            RenderFrame(viewDevice, render, CBox(0, 0, 20000, 20000), scan);
            renders.fetch_add(1);
        }
    });
    CMapPrintJob job(Source({&drawing.document}, &drawing.document), false, false);
    const bool printed = job.Print(*dialog);
    printing.store(false);
    view.join();
    ASSERT_TRUE(printed);
    EXPECT_GT(renders.load(), 0);
    EXPECT_EQ(DarkColumns(Rasterise(dialog->GetPrinter()), 150).size(), 3u);
    viewDevice.Lock();
    const gdi::Dib8& image = viewDevice.GetImage();
    int inked = 0;
    for (int32_t y = 0; y < image.Height(); ++y)
        for (int32_t x = 0; x < image.Width(); ++x)
            inked += image.Pixel(x, y) != 0 ? 1 : 0;
    viewDevice.Unlock();
    EXPECT_GT(inked, 0);
}

}  // namespace
