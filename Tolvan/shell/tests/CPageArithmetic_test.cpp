// The page arithmetic of a map print: length texts, the fit, the custom scale's grid, the pages of
// several regions, and a property test that the pages cover every region at the stated scale.
#include "shell/CPageArithmetic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "TolvanCore/ConvertUnits.h"

namespace {

// 254 dpi: one millimetre is ten pixels.
PrintablePaper PaperMm(int32_t widthMm, int32_t heightMm) {
    return PrintablePaper{widthMm * 10, heightMm * 10, 254, 254};
}

PrintRegion Region(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    return PrintRegion(PrintExtent::Spanning(x1, y1, x2, y2), "plan");
}

// Parses both texts and computes the custom scale with them, as the print dialog does.
bool ApplyTexts(CPageArithmetic& pages, const std::string& paper, const std::string& ground) {
    double p = 0, g = 0;
    int32_t pu = 0, gu = 0;
    pages.SetCustomTexts(paper, ground);
    return CPageArithmetic::ParseLength(paper, &p, &pu) && CPageArithmetic::ParseLength(ground, &g, &gu) &&
           pages.ComputeCustomScale(p, pu, g, gu);
}

TEST(PageArithmetic, ParseLength) {
    struct Case {
        std::string text;
        bool accepted;
        double value;
        int32_t unit;
    };
    const Case cases[] = {
        {"1in", true, 1.0, kUnitInch},
        {"1\"", true, 1.0, kUnitInch},
        {" 1in ", true, 1.0, kUnitInch},
        {"1 in", true, 1.0, kUnitInch},
        {"100ft", true, 100.0, kUnitFoot},
        {"2.5'", true, 2.5, kUnitFoot},
        {".5cm", true, 0.5, kUnitCentimetre},
        {"3km", true, 3.0, kUnitKilometre},
        {"12mm", true, 12.0, kUnitMillimetre},
        {"1mi", true, 1.0, kUnit5820Feet},
        {"1m", true, 1.0, kUnitMetre},
        {"1e2m", true, 100.0, kUnitMetre},
        {"1IN", false, 0, 0},
        {"1", false, 0, 0},
        {"0in", false, 0, 0},
        {"in", false, 0, 0},
        {"inf in", false, 0, 0},
        {"nan m", false, 0, 0},
        {"-1in", false, 0, 0},
        {"1e999m", false, 0, 0},
        {"1.5.3in", false, 0, 0},
        {"", false, 0, 0},
        {std::string(298, '1') + "in", false, 0, 0},  // 300 characters
    };
    for (const Case& c : cases) {
        double value = -7;
        int32_t unit = -7;
        EXPECT_EQ(CPageArithmetic::ParseLength(c.text, &value, &unit), c.accepted) << c.text;
        if (c.accepted) {
            EXPECT_DOUBLE_EQ(value, c.value) << c.text;
            EXPECT_EQ(unit, c.unit) << c.text;
        } else {
            EXPECT_EQ(value, -7) << c.text;
        }
    }
}

// 200 x 270 mm of printable paper, a 10 mm titleblock, 400 x 260 feet at scale 100: the width limits,
// the texts are 1 inch to the ground feet per inch, and the region prints on one page.
TEST(PageArithmetic, FitsARegionByItsWidth) {
    CPageArithmetic pages;
    pages.SetPaper(PaperMm(200, 270), [] { return 100; });
    pages.SetSingleRegion(Region(0, 0, 40000, 26000));
    EXPECT_EQ(pages.TitleBlockMm(), 10);
    EXPECT_DOUBLE_EQ(pages.PaperHeightMm(), 260.0);
    pages.FitToPage();
    EXPECT_EQ(pages.GetPaperText(), "1\"");
    EXPECT_EQ(pages.GetGroundText(), "50.80'");  // 400 feet over 7.874 inches
    ASSERT_TRUE(ApplyTexts(pages, pages.GetPaperText(), pages.GetGroundText()));
    int32_t across = 0, down = 0;
    EXPECT_EQ(pages.CountPages(&across, &down), 1);
    EXPECT_EQ(pages.GetRegions()[0].paperText, "1\"");
    EXPECT_EQ(pages.GetActualScaleText(), "1 : 609.60");
}

// With several regions each is fitted to one page at its own scale; the custom texts end as the last
// region's.
TEST(PageArithmetic, FitsSeveralRegionsOnOnePageEach) {
    CPageArithmetic pages;
    pages.SetUnits(kUnitMetre);
    pages.SetPaper(PaperMm(200, 200), [] { return 0; });
    pages.SetRegions({Region(0, 0, 3000, 1000), Region(0, 0, 1000, 5000)});
    pages.FitToPage();
    ASSERT_EQ(pages.GetPageCount(), 2);
    EXPECT_EQ(pages.GetRegions()[0].groundText, "1.50m");  // 30 m on 20 cm
    EXPECT_EQ(pages.GetRegions()[1].groundText, "2.50m");  // 50 m on 20 cm
    EXPECT_EQ(pages.GetRegions()[1].pageHeight, 5000);
    EXPECT_EQ(pages.GetGroundText(), "2.50m");
    EXPECT_EQ(pages.GetPaperText(), "1cm");
}

TEST(PageArithmetic, CustomScaleGrids) {
    struct Case {
        const char* what;
        int32_t paperWidthMm;
        PrintExtent extent;  // metric drawing, scale 100: 100 steps a metre
        int32_t across, down, pageWidth;
    };
    const Case cases[] = {
        {"30 m on 190 mm needs 300 mm", 190, PrintExtent::Spanning(0, 0, 3000, 500), 2, 1, 1900},
        {"a page covers the paper's whole ground", 199, PrintExtent::Spanning(0, 0, 3950, 500), 2, 1, 1990},
        {"exactly one page", 200, PrintExtent::Spanning(-1000, 0, 1000, 500), 1, 1, 2000},
        {"zero width gives no pages", 200, PrintExtent::Spanning(7, 0, 7, 500), 0, 1, 2000},
    };
    for (const Case& c : cases) {
        CPageArithmetic pages;
        pages.SetUnits(kUnitMetre);
        pages.SetPaper(PaperMm(c.paperWidthMm, 100), [] { return 0; });
        pages.SetSingleRegion(PrintRegion(c.extent, "plan"));
        pages.SetCustomTexts("1cm", "1m");
        ASSERT_TRUE(pages.ComputeCustomScale(1, kUnitCentimetre, 1, kUnitMetre)) << c.what;
        const PrintRegion& r = pages.GetRegions()[0];
        EXPECT_EQ(r.pagesAcross, c.across) << c.what;
        EXPECT_EQ(r.pagesDown, c.down) << c.what;
        EXPECT_EQ(r.pageWidth, c.pageWidth) << c.what;
        EXPECT_EQ(r.groundText, "1m") << c.what;
        EXPECT_EQ(pages.GetPageCount(), c.across * c.down) << c.what;
        EXPECT_EQ(pages.GetActualScaleText(), "1 : 100.00") << c.what;
    }
}

TEST(PageArithmetic, RefusesScalesWhosePagesLeaveThe32BitRange) {
    struct Case {
        const char* what;
        double paper;
        double ground;
        PrintExtent extent;
    };
    const Case cases[] = {
        {"a page of less than one step", 1000, 1, PrintExtent::Spanning(0, 0, 100, 100)},
        {"a page beyond 32 bits", 1, 1e9, PrintExtent::Spanning(0, 0, 100, 100)},
        {"a grid beyond 32 bits", 1, 1, PrintExtent::Spanning(2147483000, 0, 2147483647, 100)},
    };
    for (const Case& c : cases) {
        CPageArithmetic pages;
        pages.SetUnits(kUnitMetre);
        pages.SetPaper(PaperMm(200, 200), [] { return 0; });
        pages.SetSingleRegion(PrintRegion(c.extent, "plan"));
        EXPECT_FALSE(pages.ComputeCustomScale(c.paper, kUnitMillimetre, c.ground, kUnitMillimetre)) << c.what;
        EXPECT_EQ(pages.GetRegions()[0].pagesAcross, 0) << c.what;
        EXPECT_EQ(pages.GetActualScaleText(), "") << c.what;
    }
}

TEST(PageArithmetic, KeepsADrawingScaleThatIsAPositiveNumber) {
    CPageArithmetic pages;
    for (const double bad : {0.0, -3.0, double{NAN}, double{INFINITY}})
        pages.SetScale(bad);
    EXPECT_EQ(pages.GetScale(), 100.0);
    pages.SetScale(1000.0);
    EXPECT_EQ(pages.GetScale(), 1000.0);
}

// The titleblock band is converted with the vertical resolution and rounded up to whole millimetres;
// its pixels on the page hold the measured block.
TEST(PageArithmetic, TitleBlockBandUsesTheVerticalResolution) {
    CPageArithmetic pages;
    pages.SetPaper(PrintablePaper{2000, 6000, 254, 600}, [] { return 120; });  // 120 px at 600 dpi: 5.08 mm
    EXPECT_EQ(pages.TitleBlockMm(), 6);
    pages.SetSingleRegion(Region(0, 0, 100, 100));
    ASSERT_TRUE(pages.ComputeCustomScale(1, kUnitMillimetre, 1, kUnitMillimetre));
    const std::optional<PrintPage> page = pages.GetPage(1);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->titleBlockPixels, 141);  // floor(6 mm at 600 dpi) >= 120
}

TEST(PageArithmetic, PagesOfSeveralRegions) {
    CPageArithmetic pages;
    std::vector<PrintRegion> regions = {Region(0, 0, 200, 100), Region(0, 0, 100, 100),
                                        Region(1000, 2000, 1300, 2200)};
    const int32_t grids[3][2] = {{2, 1}, {1, 1}, {3, 2}};
    for (size_t i = 0; i < regions.size(); ++i) {
        regions[i].pageWidth = regions[i].pageHeight = 100;
        regions[i].pagesAcross = grids[i][0];
        regions[i].pagesDown = grids[i][1];
        regions[i].clipPolygon = static_cast<int32_t>(i) + 10;
    }
    // Regions of 2, 1 and 4 pages: page 4 is the first page of the third region.
    PrintRegion fourPages = regions[2];
    fourPages.pagesAcross = 2;
    pages.SetRegions({regions[0], regions[1], fourPages});
    int32_t across = 0, down = 0;
    EXPECT_EQ(pages.CountPages(&across, &down), 7);
    EXPECT_EQ(across, 5);
    EXPECT_EQ(down, 4);
    const std::optional<PrintPage> fourth = pages.GetPage(4);
    ASSERT_TRUE(fourth);
    EXPECT_EQ(fourth->region, 2u);
    EXPECT_EQ(fourth->column, 1);
    EXPECT_EQ(fourth->row, 1);
    EXPECT_EQ(fourth->clipPolygon, 12);
    EXPECT_FALSE(pages.GetPage(8));
    EXPECT_FALSE(pages.GetPage(0));

    // In a 3 x 2 grid the fourth page is the leftmost page of the lower row.
    pages.SetRegions({regions[2]});
    const std::optional<PrintPage> page = pages.GetPage(4);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->column, 1);
    EXPECT_EQ(page->row, 2);
    EXPECT_EQ(page->world, CBox(1000, 2000, 1100, 2100));
    EXPECT_EQ(pages.GetPage(1)->world, CBox(1000, 2100, 1100, 2200));  // the top row first
    EXPECT_EQ(pages.GetPage(6)->world, CBox(1200, 2000, 1300, 2100));
}

// Over random regions, drawing scales, units, papers and custom scales: every page is the paper's
// ground at the stated scale (to one step), the grid is the smallest that covers the region, and the
// pages, in order, tile it from its lower left corner.
TEST(PageArithmetic, PagesCoverTheirRegionsAtTheStatedScale) {
    std::mt19937 random(2024);
    auto uniform = [&random](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(random);
    };
    auto integer = [&random](int32_t lo, int32_t hi) {
        return std::uniform_int_distribution<int32_t>(lo, hi)(random);
    };
    int checked = 0;
    for (int round = 0; round < 400; ++round) {
        CPageArithmetic pages;
        pages.SetUnits(integer(0, 1) ? kUnitMetre : kUnitFoot);
        pages.SetScale(uniform(1.0, 1000.0));
        const PrintablePaper paper{integer(500, 5000), integer(500, 7000), integer(72, 1200),
                                   integer(72, 1200)};
        const int32_t titleBlock = integer(0, 300);
        pages.SetPaper(paper, [titleBlock] { return titleBlock; });
        std::vector<PrintRegion> regions;
        for (int i = integer(1, 3); i > 0; --i) {
            const int32_t x = integer(-1000000, 1000000), y = integer(-1000000, 1000000);
            regions.push_back(Region(x, y, x + integer(0, 200000), y + integer(0, 200000)));
        }
        pages.SetRegions(regions);
        const double paperValue = uniform(0.1, 10.0), groundValue = uniform(0.1, 1000.0);
        const int32_t paperUnit = integer(0, 6), groundUnit = integer(0, 6);
        // Scales of more than a few thousand pages are checked by their grids alone.
        if (!pages.ComputeCustomScale(paperValue, paperUnit, groundValue, groundUnit) ||
            pages.GetPageCount() > 4000)
            continue;
        const double f = ConvertUnits(paperValue, paperUnit, kUnitMillimetre) /
                         ConvertUnits(groundValue, groundUnit, kUnitMillimetre);

        int32_t page = 1;
        for (const PrintRegion& r : pages.GetRegions()) {
            const double groundMm =
                ConvertUnits(r.pageWidth / pages.GetScale(), pages.GetUnits(), kUnitMillimetre);
            const double stepMm = ConvertUnits(1.0 / pages.GetScale(), pages.GetUnits(), kUnitMillimetre);
            EXPECT_NEAR(groundMm * f, pages.PaperWidthMm(), stepMm * f + 1e-6 * pages.PaperWidthMm());
            EXPECT_GE(int64_t{r.pagesAcross} * r.pageWidth, r.extent.Width());
            EXPECT_LT(int64_t{r.pagesAcross - 1} * r.pageWidth, std::max<int64_t>(r.extent.Width(), 1));
            EXPECT_GE(int64_t{r.pagesDown} * r.pageHeight, r.extent.Height());
            EXPECT_LT(int64_t{r.pagesDown - 1} * r.pageHeight, std::max<int64_t>(r.extent.Height(), 1));
            for (int32_t row = 1; row <= r.pagesDown; ++row) {
                for (int32_t column = 1; column <= r.pagesAcross; ++column, ++page) {
                    const std::optional<PrintPage> p = pages.GetPage(page);
                    ASSERT_TRUE(p);
                    EXPECT_EQ(p->column, column);
                    EXPECT_EQ(p->row, row);
                    EXPECT_EQ(p->world.x1, r.extent.left + int64_t{column - 1} * r.pageWidth);
                    EXPECT_EQ(p->world.y1, r.extent.top + int64_t{r.pagesDown - row} * r.pageHeight);
                    EXPECT_EQ(int64_t{p->world.x2} - p->world.x1, r.pageWidth);
                    EXPECT_EQ(int64_t{p->world.y2} - p->world.y1, r.pageHeight);
                }
            }
            if (r.extent.Width() > 0 && r.extent.Height() > 0) ++checked;
        }
        EXPECT_FALSE(pages.GetPage(page));
        EXPECT_EQ(pages.GetPageCount(), page - 1);
    }
    EXPECT_GT(checked, 100);
}

}  // namespace
