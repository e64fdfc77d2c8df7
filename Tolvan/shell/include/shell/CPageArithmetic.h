// CPageArithmetic: the page arithmetic of a map print. It parses the custom scale, fits each region to
// one page, computes the scale factor and every region's page grid, counts the pages and gives each
// page's world rectangle. Headless: it takes the printable paper and a titleblock measure, never a
// printer; the print dialog (CKorvoPrintDialog) delegates to it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/PrintRegion.h"
#include "vn_device/CBox.h"

// The printable area of the paper in device pixels, with the device's resolution.
struct PrintablePaper {
    int32_t widthPixels = 0;
    int32_t heightPixels = 0;
    int32_t dpiX = 0;  // pixels per inch
    int32_t dpiY = 0;

    double WidthMm() const { return dpiX > 0 ? widthPixels * 25.4 / dpiX : 0.0; }
    double HeightMm() const { return dpiY > 0 ? heightPixels * 25.4 / dpiY : 0.0; }
    friend bool operator==(const PrintablePaper&, const PrintablePaper&) = default;
};

// One page of the print: its world rectangle and where it sits in its region's grid.
struct PrintPage {
    CBox world;               // normalised: (x1, y1) the lower left corner
    int32_t column = 1;       // from 1, left to right
    int32_t row = 1;          // from 1, from the top
    int32_t pagesAcross = 1;  // the region's grid
    int32_t pagesDown = 1;
    size_t region = 0;             // index into the regions
    int32_t titleBlockPixels = 0;  // the band the titleblock takes off the paper, device pixels
    int32_t clipPolygon = -1;
};

// User-interface thread (it calls the titleblock measure).
class CPageArithmetic {
  public:
    // The titleblock's height in device pixels, measured without drawing for page 1 of a 1 x 1 grid.
    using TitleBlockMeasure = std::function<int32_t()>;
    // ParseLength refuses longer texts (before trimming).
    static constexpr size_t kMaxLengthText = 64;

    CPageArithmetic();

    void SetPaper(const PrintablePaper& paper, TitleBlockMeasure titleBlock);
    const PrintablePaper& GetPaper() const { return m_paper; }
    // Coordinate steps per drawing unit; a value that is not finite and positive keeps the old one
    // (100.0 at first).
    void SetScale(double scale);
    double GetScale() const { return m_scale; }
    // The drawing unit, a ConvertUnits code: 2 metres or 5 feet (the default).
    void SetUnits(int32_t unit) { m_unit = unit; }
    int32_t GetUnits() const { return m_unit; }

    void SetSingleRegion(const PrintRegion& region) { m_regions.assign(1, region); }
    void SetRegions(const std::vector<PrintRegion>& regions) { m_regions = regions; }
    const std::vector<PrintRegion>& GetRegions() const { return m_regions; }

    // The custom scale's texts (ANSI) and the actual scale factor text ("1 : %.2lf", or empty).
    void SetCustomTexts(std::string paper, std::string ground);
    const std::string& GetPaperText() const { return m_paperText; }
    const std::string& GetGroundText() const { return m_groundText; }
    const std::string& GetActualScaleText() const { return m_actualScaleText; }
    void ClearActualScaleText() { m_actualScaleText.clear(); }

    // Converts in place when the units differ.
    static void ConvertLength(double* value, int32_t fromUnit, int32_t toUnit);
    // A number and a unit word, blanks around and between allowed: the word is exactly one of '"' or
    // "in", '\'' or "ft", "cm", "km", "mm", "mi", "m". Only finite values above 0 are taken, and only
    // texts of at most kMaxLengthText characters. Anything after the word's first blank is ignored.
    static bool ParseLength(std::string_view text, double* value, int32_t* unit);

    // The printable paper less the titleblock band, millimetres, and that band (whole millimetres, the
    // titleblock's height rounded up, converted with the vertical resolution).
    double PaperWidthMm() const;
    double PaperHeightMm() const;
    int32_t TitleBlockMm() const;

    // Fits each region to one page at its own scale (with several regions: its page size and a 1 x 1
    // grid) and writes the fitted texts into its scale texts and the custom texts, rounded up so that
    // the region fits at the stated scale; with several regions the custom texts end as the last one's.
    void FitToPage();
    // Sets the actual scale factor text and every region's page size, grid and scale texts (the custom
    // texts). A page covers the paper's whole ground length in coordinate steps and the grid is
    // counted from it, so the pages cover the region at this scale. False, changing nothing, when a
    // side converts to 0 mm or is not finite, when a page would cover less than one step or more than
    // the 32-bit range, or when a grid would leave 32 bits.
    bool ComputeCustomScale(double paperValue, int32_t paperUnit, double groundValue, int32_t groundUnit);

    // The total; the outs (may be null) the sums of the regions' pages across and down.
    int32_t CountPages(int32_t* across, int32_t* down) const;
    int32_t GetPageCount() const { return CountPages(nullptr, nullptr); }
    // Page `page` (from 1): its world rectangle, grid place and clip polygon; the titleblock band is
    // the same on every page. Nothing past the last page.
    std::optional<PrintPage> GetPage(int32_t page) const;

  private:
    // The ground length in steps of one page `paperMm` long at ratio `f` (paper / ground); nothing
    // when it is below one step or beyond 32 bits.
    std::optional<int32_t> PageSteps(double paperMm, double f) const;
    double GroundMm(int64_t steps) const;

    PrintablePaper m_paper;
    TitleBlockMeasure m_titleBlock;
    double m_scale = 100.0;
    int32_t m_unit = 5;
    std::vector<PrintRegion> m_regions;
    std::string m_paperText;
    std::string m_groundText;
    std::string m_actualScaleText;
};
