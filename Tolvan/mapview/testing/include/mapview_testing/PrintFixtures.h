// The map print's test fixtures: a small drawing of vertical lines and a fence, a print dialog over it
// printing into a PDF file, the print source of a view device, and the PDF's first page as pdftoppm
// draws it at 300 dpi, with its dark columns.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QPoint>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "VN_Doc/VN_Document.h"
#include "VN_Doc_testing/HitTraceTestSet.h"
#include "config/CConfiguration.h"
#include "kernel/MemoryProfile.h"
#include "mapview/CMapPrintJob.h"
#include "shell/CKorvoPrintDialog.h"
#include "vn_draw/CDevGDI.h"

class QPrinter;

namespace mapview_testing {

// A drawing at 100 steps a unit: white (colour 1) vertical lines from y = 0 to 20000 at x = `first`
// and `second`, a third at `redline` on level and fcode 5000, and the fence "West" (Gr# 0) from x =
// `fenceLeft` to `fenceRight` on level 77, which the tests' configuration hides.
struct PrintTestDrawing {
    static constexpr int16_t kFenceLevel = 77;

    explicit PrintTestDrawing(int32_t first = 1000, int32_t second = 11000, int32_t redline = 15000,
                              int32_t fenceLeft = -5000, int32_t fenceRight = 5000) {
        VN_GrRecord west = tolvan_testing::GrFence({{fenceLeft, -10000},
                                                    {fenceRight, -10000},
                                                    {fenceRight, 30000},
                                                    {fenceLeft, 30000},
                                                    {fenceLeft, -10000}},
                                                   "West");
        west.SetLevel(kFenceLevel);
        fence = set.AddElement(west);
        for (const int32_t x : {first, second, redline}) {
            VN_GrRecord line = tolvan_testing::GrLine({{x, 0}, {x, 20000}});
            line.SetColor(1);
            if (x == redline) {
                line.SetLevel(5000);
                line.SetFcode(5000);
            }
            set.AddElement(line);
        }
        const std::string path = set.Write();
        opened = document.OpenFileSet(path.c_str(), VN_Document::kOpenDrawing) == vn_ret::Success;
    }
    tolvan_testing::HitTraceTestSet set{"map"};
    VN_Document document;
    uint32_t fence = 0;
    bool opened = false;
};

// Columns of a page image that are dark over at least `minimum` pixels of the rows top .. bottom (-1:
// the last), merged into the centres of runs.
std::vector<double> DarkColumns(const QImage& image, int minimum, int top = 0, int bottom = -1);

// A view device over the drawing's 200 x 200 units and the default configuration with the fence's
// level hidden; dialogs print into map.pdf in the test's private folder.
class MapPrintFixture : public ::testing::Test {
  protected:
    static constexpr int kDpi = 300;

    void SetUp() override;
    // A dialog over (0, 0) .. (side, side) at `paper` : `ground`, printing into the PDF; one page.
    std::unique_ptr<CKorvoPrintDialog> MakeDialog(int32_t unit, const char* paper, const char* ground,
                                                  int32_t side = 20000);
    CMapPrintSource Source(std::vector<VN_Document*> documents, VN_Document* own);
    // The PDF's first page at 300 dpi; `origin` := where the printable area starts on it.
    QImage Rasterise(QPrinter& printer);

    std::shared_ptr<kernel::MemoryProfile> profile = std::make_shared<kernel::MemoryProfile>();
    std::string pdf;
    CConfiguration configuration;
    CDevGDI viewDevice{5000};
    QPoint origin;
};

}  // namespace mapview_testing
