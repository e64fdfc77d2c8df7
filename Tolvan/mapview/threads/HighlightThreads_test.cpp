// A drawing and an overlay on one map view device, each numbering its elements from the start of its
// own file, so one Gr# names an element of each: a highlight colours only the element of the document
// it was made in, also while a render of both runs on another thread. Built apart from the layer's
// widget tests so that the TSan suite runs it.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include "VN_Doc/VN_Document.h"
#include "VN_Doc_testing/GrTestFiles.h"
#include "VN_Doc_testing/HitTraceTestSet.h"
#include "config/CConfigScan.h"
#include "config/CConfiguration.h"
#include "vn_device/CDeviceLock.h"
#include "vn_draw/CDevGDI.h"
#include "vn_draw/CVNRenderDocument.h"
#include "vn_draw/RenderRecipe.h"

namespace {

constexpr uint8_t kHighlight = 16;
constexpr int32_t kSide = 200;  // pixels of the 1000 x 1000 world

// One document with a short filler at Gr# 0 and a horizontal line at world y `y`: the filler has the
// same size in both, so the line lies at the same Gr# in each.
struct LineDocument {
    LineDocument(const char* base, int32_t y) : set(base) {
        set.AddElement(tolvan_testing::GrLine({{0, 0}, {10, 0}}));
        VN_GrRecord line = tolvan_testing::GrLine({{100, y}, {900, y}});
        line.SetColor(1);
        gr = set.AddElement(line);
        opened = document.OpenFileSet(set.Write().c_str(), VN_Document::kOpenDrawing) == vn_ret::Success;
    }
    tolvan_testing::HitTraceTestSet set;
    VN_Document document;
    uint32_t gr = 0;
    bool opened = false;
};

class MapViewHighlightOwner : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(drawing.opened && overlay.opened);
        ASSERT_EQ(drawing.gr, overlay.gr) << "the two lines must share their Gr#";
        ASSERT_NE(drawing.document.GetElementOwner(), overlay.document.GetElementOwner());
        CFrameSetup setup;
        setup.palette = &configuration.Palette;
        setup.extent = setup.window = CBox(0, 0, 1000, 1000);
        setup.width = setup.height = kSide;
        ASSERT_TRUE(SetUpFrame(device, setup));
    }
    // Both documents drawn into the image, the drawing first, as the view renders its overlay list.
    void RenderBoth() {
        CConfigScan scan(snapshot, CConfigScanSwitches::Render(1000));
        RenderFrame(device, drawingRender, CBox(0, 0, 1000, 1000), scan);
        CAreaRender(device, overlayRender, scan).Run(CBox(0, 0, 1000, 1000));
        EndFrame(device);
    }
    // The image's index at the middle of the line at world y.
    uint8_t LinePixel(int32_t y) {
        CPoint at(500, y);
        const CDeviceLock lock(device);
        device.WorldToDevice(at);
        return device.GetImage().Pixel(at.x, at.y);
    }

    LineDocument drawing{"drawing", 300};
    LineDocument overlay{"overlay", 700};
    CConfiguration configuration;
    std::shared_ptr<const CConfiguration> snapshot = std::make_shared<const CConfiguration>(configuration);
    CDevGDI device{5000};
    CVNRenderDocument drawingRender{drawing.document};
    CVNRenderDocument overlayRender{overlay.document};
};

TEST_F(MapViewHighlightOwner, EachHighlightColoursOnlyItsOwnDocumentsElement) {
    RenderBoth();
    const uint8_t plain = LinePixel(300);
    ASSERT_NE(plain, kHighlight);
    ASSERT_EQ(LinePixel(700), plain);
    ASSERT_EQ(overlay.document.HighlightGr(overlay.gr, device, 0, kHighlight), vn_ret::Success);
    EndFrame(device);
    EXPECT_EQ(LinePixel(700), kHighlight);
    EXPECT_EQ(LinePixel(300), plain);
    RenderBoth();  // a render of both keeps them apart
    EXPECT_EQ(LinePixel(700), kHighlight);
    EXPECT_EQ(LinePixel(300), plain);
    // Switching the drawing's element on and the overlay's off, the other way round.
    ASSERT_EQ(drawing.document.HighlightGr(drawing.gr, device, 0, kHighlight), vn_ret::Success);
    ASSERT_EQ(overlay.document.HighlightGr(overlay.gr, device, 1, 0), vn_ret::Success);
    EndFrame(device);
    EXPECT_EQ(LinePixel(300), kHighlight);
    EXPECT_EQ(LinePixel(700), plain);
}

TEST_F(MapViewHighlightOwner, ARenderRunningMeanwhileKeepsThemApart) {
    RenderBoth();
    const uint8_t plain = LinePixel(300);
    std::atomic<bool> toggling{true};
    std::atomic<int> renders{0};
    std::thread render([&] {
        while (toggling.load() || renders.load() < 2) {
            RenderBoth();
            renders.fetch_add(1);
        }
    });
    // The overlay's element goes on and off while the drawing's stays on.
    ASSERT_EQ(drawing.document.HighlightGr(drawing.gr, device, 0, kHighlight), vn_ret::Success);
    for (int i = 0; i < 40; ++i) {
        EXPECT_EQ(overlay.document.HighlightGr(overlay.gr, device, i % 2, kHighlight), vn_ret::Success);
    }
    ASSERT_EQ(overlay.document.HighlightGr(overlay.gr, device, 1, 0), vn_ret::Success);
    toggling.store(false);
    render.join();
    EXPECT_GE(renders.load(), 2);
    RenderBoth();
    EXPECT_EQ(LinePixel(300), kHighlight);
    EXPECT_EQ(LinePixel(700), plain);
    HighlightMap highlights;
    {
        const CDeviceLock lock(device);
        highlights = device.GetHighlights();
    }
    ASSERT_EQ(highlights.size(), 1u);
    EXPECT_EQ(highlights.begin()->first.owner, drawing.document.GetElementOwner());
}

}  // namespace
