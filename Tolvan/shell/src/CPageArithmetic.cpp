// The page arithmetic of a map print: lengths, the fit, the custom scale, the page grid and the pages.
#include "shell/CPageArithmetic.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <utility>

#include "TolvanCore/ConvertUnits.h"
#include "kernel/NumberText.h"

namespace {

// Works out how map regions are spread over printed pages. Lengths pass through millimetres, and
// m_scale turns ground units into whole map steps. FitToPage derives the scale at which a region
// fills one page, while ComputeCustomScale takes a given scale and cuts each region into a grid of
// pages; CountPages and GetPage then read that grid. Paper, scale and regions must therefore be
// set before the grid is computed, and computed again after they change.
constexpr int64_t kMaxStepCount = std::numeric_limits<int32_t>::max();
constexpr double kMaxSteps = static_cast<double>(kMaxStepCount);
// Floating-point noise allowed where an exact product is rounded to whole steps or hundredths.
constexpr double kSlack = 1e-6;
// The unit factors are stored to eight or nine digits, so a length converted there and back is off by
// a few parts in 10^9: a page that is exactly some whole steps long must not lose one to it.
constexpr double kFactorSlack = 1e-7;

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// The length of the number at the start of `text` as "%lf" reads a plain decimal one: an optional sign,
// digits with an optional fraction (at least one digit), an optional exponent; 0 when there is none.
size_t NumberLength(std::string_view text) {
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    size_t digits = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
        ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
            ++i, ++digits;
    }
    // A sign or a point alone is not a number: "-" and "." give 0, while "5." and ".5" are
    // accepted.
    if (digits == 0) return 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        const size_t first = j;
        while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j])))
            ++j;
        // The exponent counts only if digits follow the e. "1e3cm" gives 3, but "1e" gives 1 and
        // leaves the e to be read as part of the unit.
        if (j > first) i = j;
    }
    return i;
}

std::optional<int32_t> UnitOfWord(std::string_view word) {
    // The whole word must match in lower case, so "m" is not taken for the start of "mm", and "CM"
    // is refused.
    static constexpr std::pair<std::string_view, int32_t> kWords[] = {
        {"\"", kUnitInch},       {"in", kUnitInch},       {"'", kUnitFoot},
        {"ft", kUnitFoot},       {"cm", kUnitCentimetre}, {"km", kUnitKilometre},
        {"mm", kUnitMillimetre}, {"mi", kUnit5820Feet},   {"m", kUnitMetre}};
    for (const auto& [name, unit] : kWords)
        if (word == name) return unit;
    return std::nullopt;
}

// Rounds up to hundredths, so that a ground text never states less ground than the paper covers.
double CeilHundredths(double value) {
    const double hundredths = value * 100.0;
    // 12.341 becomes 12.35, but 12.34 that arrives as 12.34000000001 stays 12.34, because the
    // slack is taken off before rounding up.
    return std::ceil(hundredths - std::max(kSlack, hundredths * kFactorSlack)) / 100.0;
}

}  // namespace

CPageArithmetic::CPageArithmetic() = default;

void CPageArithmetic::SetPaper(const PrintablePaper& paper, TitleBlockMeasure titleBlock) {
    m_paper = paper;
    m_titleBlock = std::move(titleBlock);
}

void CPageArithmetic::SetScale(double scale) {
    // Zero, negative and non-finite scales are ignored and the previous one stays, since the scale
    // is used as a divisor.
    if (std::isfinite(scale) && scale > 0.0) m_scale = scale;
}

void CPageArithmetic::SetCustomTexts(std::string paper, std::string ground) {
    m_paperText = std::move(paper);
    m_groundText = std::move(ground);
}

void CPageArithmetic::ConvertLength(double* value, int32_t fromUnit, int32_t toUnit) {
    // Equal units skip the conversion, so the value stays exact instead of picking up the rounding
    // of the stored factors.
    if (fromUnit != toUnit) *value = ConvertUnits(*value, fromUnit, toUnit);
}

// Splits a text into number and unit: " 2.5 cm" gives 2.5 and centimetres. A missing or unknown
// unit and a number not above zero are refused, and both outputs are then left untouched. Words
// after the unit are ignored.
bool CPageArithmetic::ParseLength(std::string_view text, double* value, int32_t* unit) {
    if (text.size() > kMaxLengthText) return false;
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    const size_t numberLength = NumberLength(text);
    if (numberLength == 0) return false;
    const double number = kernel::atof(std::string(text.substr(0, numberLength)).c_str());
    if (!std::isfinite(number) || number <= 0.0) return false;
    std::string_view rest = text.substr(numberLength);
    while (!rest.empty() && IsBlank(rest.front()))
        rest.remove_prefix(1);
    size_t wordLength = 0;
    while (wordLength < rest.size() && !IsBlank(rest[wordLength]))
        ++wordLength;
    const std::optional<int32_t> found = UnitOfWord(rest.substr(0, wordLength));
    if (!found) return false;
    *value = number;
    *unit = *found;
    return true;
}

int32_t CPageArithmetic::TitleBlockMm() const {
    const int32_t pixels = m_titleBlock ? m_titleBlock() : 0;
    if (pixels <= 0 || m_paper.dpiY <= 0) return 0;
    // Rounded up, so the reserved band is never lower than the title block: 100 pixels at 300 dpi
    // are 8.47 mm and reserve 9. The slack keeps an exact 10 from becoming 11.
    return static_cast<int32_t>(std::ceil(pixels * 25.4 / m_paper.dpiY - kSlack));
}

double CPageArithmetic::PaperWidthMm() const {
    return m_paper.WidthMm();
}

// The title block takes its band from the height of each page, so only the rest is available for
// the map.
double CPageArithmetic::PaperHeightMm() const {
    return m_paper.HeightMm() - TitleBlockMm();
}

double CPageArithmetic::GroundMm(int64_t steps) const {
    double value = static_cast<double>(steps) / m_scale;
    ConvertLength(&value, m_unit, kUnitMillimetre);
    return value;
}

std::optional<int32_t> CPageArithmetic::PageSteps(double paperMm, double f) const {
    // f is paper length over ground length, so 200 mm at f = 0.001 cover 200000 mm, or 200 m. At
    // 10 steps per metre that makes a page of 2000 steps.
    double ground = paperMm / f;
    ConvertLength(&ground, kUnitMillimetre, m_unit);
    const double exact = ground * m_scale;
    // Rounded down, as a page can't show part of a step; the slack saves a result like 1999.99999
    // from losing a whole one.
    const double steps = std::floor(exact + std::max(kSlack, exact * kFactorSlack));
    // Also catches an f of zero or a non-finite length. Less than one step would leave the grid
    // without a usable page size.
    if (!std::isfinite(steps) || steps < 1.0 || steps > kMaxSteps) return std::nullopt;
    return static_cast<int32_t>(steps);
}

void CPageArithmetic::FitToPage() {
    const double W = PaperWidthMm(), H = PaperHeightMm();
    const bool feet = m_unit == kUnitFoot;
    for (PrintRegion& region : m_regions) {
        const double w = GroundMm(region.extent.Width()), h = GroundMm(region.extent.Height());
        // The side with the smaller ratio of paper to ground limits the fit. On 200 by 250 mm, a
        // square of 100 m gives 0.002 against 0.0025, so the width decides.
        const bool byWidth = W / w < H / h;
        const double paperMm = byWidth ? W : H;
        double groundLength =
            static_cast<double>(byWidth ? region.extent.Width() : region.extent.Height()) / m_scale;
        // With a single region only the texts are computed here, and its page fields keep their
        // values. Several regions get one page each, or none when the size is out of range.
        if (m_regions.size() != 1) {
            double paperInUnit = paperMm;
            ConvertLength(&paperInUnit, kUnitMillimetre, m_unit);
            const double f = paperInUnit / groundLength;
            const std::optional<int32_t> width = PageSteps(W, f), height = PageSteps(H, f);
            const bool fits = width && height;
            region.pageWidth = fits ? *width : 0;
            region.pageHeight = fits ? *height : 0;
            region.pagesAcross = region.pagesDown = fits ? 1 : 0;
        }
        double paperLength = paperMm;
        ConvertLength(&paperLength, kUnitMillimetre, feet ? kUnitInch : kUnitCentimetre);
        region.paperText = std::string("1") + (feet ? "\"" : "cm");
        // Continuing the square of 100 m: 100 m over 20 cm gives 5, written as "1cm" and "5.00m".
        // Feet are paired with inches instead.
        const double perPaperUnit = groundLength / paperLength;
        region.groundText =
            kernel::FormatFixed(std::isfinite(perPaperUnit) ? CeilHundredths(perPaperUnit) : 0.0, 2) +
            (feet ? "'" : "m");
        // Overwritten in each round, so the common texts end up as those of the last region.
        m_paperText = region.paperText;
        m_groundText = region.groundText;
    }
}

bool CPageArithmetic::ComputeCustomScale(double paperValue, int32_t paperUnit, double groundValue,
                                         int32_t groundUnit) {
    ConvertLength(&paperValue, paperUnit, kUnitMillimetre);
    ConvertLength(&groundValue, groundUnit, kUnitMillimetre);
    if (!(std::isfinite(paperValue) && std::isfinite(groundValue) && paperValue > 0.0 && groundValue > 0.0))
        return false;
    // Both lengths are in millimetres by now, so the ratio has no unit: 1 cm for 50 m is 10 /
    // 50000 = 0.0002, shown below as "1 : 5000.00".
    const double f = paperValue / groundValue;
    const std::optional<int32_t> width = PageSteps(PaperWidthMm(), f), height = PageSteps(PaperHeightMm(), f);
    if (!width || !height) return false;

    // Worked out on a copy, so a refusal halfway through leaves the present regions and their grid
    // unchanged.
    std::vector<PrintRegion> regions = m_regions;
    int64_t total = 0;
    for (PrintRegion& region : regions) {
        // Rounds up to whole pages: 4500 steps on pages of 2000 need (4500 + 1999) / 2000 = 3.
        const int64_t across = (region.extent.Width() + *width - 1) / *width;
        const int64_t down = (region.extent.Height() + *height - 1) / *height;
        // The grid's far edges and the page count must stay within 32 bits.
        if (region.extent.left + across * *width > kMaxStepCount ||
            region.extent.top + down * *height > kMaxStepCount)
            return false;
        total += across * down;
        // Checked after each region, so the sum is stopped long before it could leave 64 bits, and
        // CountPages can return it as 32.
        if (total > kMaxStepCount) return false;
        region.pageWidth = *width;
        region.pageHeight = *height;
        region.pagesAcross = static_cast<int32_t>(across);
        region.pagesDown = static_cast<int32_t>(down);
        region.paperText = m_paperText;
        region.groundText = m_groundText;
    }
    m_regions = std::move(regions);
    m_actualScaleText = "1 : " + kernel::FormatFixed(1.0 / f, 2);
    return true;
}

int32_t CPageArithmetic::CountPages(int32_t* across, int32_t* down) const {
    int64_t total = 0, sumAcross = 0, sumDown = 0;
    for (const PrintRegion& region : m_regions) {
        total += region.GetPageCount();
        sumAcross += region.pagesAcross;
        sumDown += region.pagesDown;
    }
    // Either pointer may be null if the caller doesn't need that sum.
    if (across) *across = static_cast<int32_t>(sumAcross);
    if (down) *down = static_cast<int32_t>(sumDown);
    return static_cast<int32_t>(total);
}

std::optional<PrintPage> CPageArithmetic::GetPage(int32_t page) const {
    if (page < 1) return std::nullopt;
    int64_t before = 0;
    for (size_t i = 0; i < m_regions.size(); ++i) {
        const PrintRegion& region = m_regions[i];
        // Page numbers run through the regions in order. A region with a page count of 0 is passed
        // over here, which also keeps the division by pagesAcross below from meeting a zero.
        if (before + region.GetPageCount() < page) {
            before += region.GetPageCount();
            continue;
        }
        // k counts from 0 within the region. In a grid of 3 across and 2 down, page 5 has k = 4,
        // hence row 1 and column 1, reported as row 2 and column 2.
        const int64_t k = page - before - 1;
        const int32_t row = static_cast<int32_t>(k / region.pagesAcross);
        const int32_t column = static_cast<int32_t>(k % region.pagesAcross);
        PrintPage out;
        // Within 32 bits: the scale computation refused grids whose far edges leave them.
        const int64_t left = region.extent.left + int64_t{column} * region.pageWidth;
        // Pages are numbered from the upper row down while world coordinates grow upwards, so row
        // 0 gets the highest offset and the last row starts at extent.top.
        const int64_t lower = region.extent.top + int64_t{region.pagesDown - 1 - row} * region.pageHeight;
        out.world = CBox(static_cast<int32_t>(left), static_cast<int32_t>(lower),
                         static_cast<int32_t>(left + region.pageWidth),
                         static_cast<int32_t>(lower + region.pageHeight));
        out.column = column + 1;
        out.row = row + 1;
        out.pagesAcross = region.pagesAcross;
        out.pagesDown = region.pagesDown;
        out.region = i;
        const int32_t bandMm = TitleBlockMm();
        // Turns the rounded band back into pixels: 9 mm at 300 dpi give 106, enough for the 100
        // measured. It uses the same millimetres that were taken off the paper height.
        out.titleBlockPixels =
            m_paper.dpiY > 0 ? static_cast<int32_t>(std::floor(bandMm * m_paper.dpiY / 25.4 + kSlack)) : 0;
        out.clipPolygon = region.clipPolygon;
        return out;
    }
    return std::nullopt;
}
