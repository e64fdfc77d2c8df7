// The report-style lists without a window: the column text, the order of a column click, the
// fixed-width text, the print layout and the painting of a page.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "kernel/NumberText.h"
#include "shell/ListColumns.h"
#include "shell/ListPrint.h"
#include "shell/ListSort.h"
#include "shell/ListText.h"

namespace {

using Columns = std::vector<CListColumn>;
constexpr int32_t kTitle = CListColumn::kTitleWidth;

// Commas separate columns, and a width in braces counts only at the start of a column, up to the
// first closing brace: "{7}a}b" is a column "a}b" of width 7. A missing or unreadable number falls
// back to kTitle, but 0 is a width in its own right. Too large a number is held at INT32_MAX, and
// an empty text still gives one column.
TEST(ListColumns, ColumnTextCases) {
    const struct {
        const char* spec;
        Columns columns;
    } cases[] = {
        {"", {{"", kTitle}}},
        {"Street", {{"Street", kTitle}}},
        {"{80}Street,Town", {{"Street", 80}, {"Town", kTitle}}},
        {"A,", {{"A", kTitle}, {"", kTitle}}},
        {",", {{"", kTitle}, {"", kTitle}}},
        {"{}X", {{"X", kTitle}}},
        {"{abc}X", {{"X", kTitle}}},
        {"{12", {{"", 12}}},
        {"{40}", {{"", 40}}},
        {"{7}a}b", {{"a}b", 7}}},
        {"{0}Hidden", {{"Hidden", 0}}},
        {"Name{3}", {{"Name{3}", kTitle}}},
        {"{99999999999}X", {{"X", INT32_MAX}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseColumnSpec(c.spec), c.columns) << c.spec;
}

// Reading stops at an exponent letter, E or D, so "2e3" is 2 and not 2000. Other trailing letters
// are ignored as well, but at least one digit is needed: "-" and "e5" give no number, which is
// different from 0.
TEST(ListSort, NumbersAreCutAtTheirExponent) {
    const struct {
        const char* text;
        std::optional<double> number;
    } cases[] = {
        {"2e3", 2.0},  {"1.5D2", 1.5}, {".5", 0.5}, {" +7", 7.0}, {"-4.25x", -4.25},
        {"12abc", 12}, {"abc", {}},    {"-", {}},   {"e5", {}},   {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadCutNumber(c.text), c.number) << c.text;
}

// The short decimals take a path of their own; every reading must equal the runtime's of the cut text.
TEST(ListSort, NumbersReadAsTheRuntimeReadsThem) {
    // The fixed seed repeats the same texts on each run, so a failure can be reproduced.
    std::mt19937 random(4240);
    std::uniform_int_distribution<int> digit(0, 9);
    // Up to 20 digits go beyond the 15 to 17 that a double can hold, so the rounding of long
    // numbers is tested too.
    std::uniform_int_distribution<int> length(1, 20);
    std::uniform_int_distribution<int> shape(0, 5);
    for (int n = 0; n < 20000; ++n) {
        std::string text;
        if (shape(random) == 0) text += shape(random) < 3 ? "-" : " +";
        const int digits = length(random);
        // A point at 0 gives a text like ".5". At `digits` the loop ends before reaching it, so
        // the text has no point, as with -1.
        const int point = shape(random) < 4 ? std::uniform_int_distribution<int>(0, digits)(random) : -1;
        for (int i = 0; i < digits; ++i) {
            if (i == point) text += '.';
            text += static_cast<char>('0' + digit(random));
        }
        // The exponent must be ignored: "12.5e7" has to read as 12.5, the value of the text cut
        // before the letter.
        if (shape(random) == 0) text += "e7";
        const std::optional<double> read = ReadCutNumber(text);
        ASSERT_TRUE(read.has_value()) << text;
        const std::string cut = text.substr(0, text.find('e'));
        // Compared exactly and not within a tolerance, because the sort falls back to text only
        // for equal numbers; a difference in the last bit would change the order.
        ASSERT_EQ(*read, kernel::atof(cut.c_str())) << text;
        // 0.0 and -0.0 compare equal, so only the sign bit shows whether "-0" kept its sign.
        ASSERT_EQ(std::signbit(*read), std::signbit(kernel::atof(cut.c_str()))) << text;
    }
}

// Numbers are compared first and bytes break a tie. The comparator is narrower than ReadCutNumber:
// a cell that begins with a sign or a blank is text here, although it reads as a number there. So
// "-5" comes before "-6", since '5' is the smaller byte, while as numbers they would be the other
// way round. In the last row but one, a signed char would make 0xC9 negative and put it before
// 'z'.
TEST(ListSort, ComparatorTable) {
    const struct {
        const char* a;
        const char* b;
        int order;
    } cases[] = {
        {"10", "9", 1},      {"9", "10", -1},     // numbers, not bytes
        {"1.0", "1", 1},     {"1", "1.0", -1},    // equal numbers sort as text
        {"-5", "3", -1},     {"-5", "-6", -1},    // a sign makes text
        {"2e3", "3", -1},    {"2e3", "2", 1},     // 2e3 reads as 2, then text decides
        {"5a", "10", -1},    {" 5", "4", -1},     // "5a" is 5; a blank makes text
        {"", "x", -1},       {"x", "", 1},        // an empty cell first
        {"", "0", -1},       {"", "", 0},         // two empty cells are equal
        {"B", "a", -1},      {"abc", "abd", -1},  // bytes, with case
        {"\xC9lan", "z", 1}, {"7", "7", 0},       // bytes unsigned: É after z
    };
    for (const auto& c : cases)
        EXPECT_EQ(CompareListCells(c.a, c.b), c.order) << '"' << c.a << "\" vs \"" << c.b << '"';
}

// Cells from pieces that meet every rule: digits, points, exponents, signs, blanks, letters, 8-bit
// letters and the empty cell.
std::vector<std::string> RandomCells(size_t count, uint32_t seed) {
    static const char* const pieces[] = {"0", "1", "9", "10", ".",    "e", "D",
                                         "-", " ", "a", "Z",  "\xE9", "5a"};
    std::mt19937 random(seed);
    // A length of 0 gives the empty cell, about one in five, so the cells are sure to hold many
    // equal pairs for the equivalence checks.
    std::uniform_int_distribution<int> length(0, 4);
    // The bounds of the distribution are inclusive, hence the minus one.
    std::uniform_int_distribution<size_t> piece(0, std::size(pieces) - 1);
    std::vector<std::string> cells(count);
    for (std::string& cell : cells)
        for (int n = length(random); n > 0; --n)
            cell += pieces[piece(random)];
    return cells;
}

// The standard sorts need such an order. Mixing numeric and byte comparison can easily make a
// circle, a before b before c before a, which no check of pairs would find, so all triples of the
// 160 cells are tried.
TEST(ListSort, TheComparatorIsAStrictWeakOrder) {
    const std::vector<std::string> cells = RandomCells(160, 27);
    const size_t n = cells.size();
    // The 25,600 comparisons are made once and looked up afterwards, since the loops below go
    // through about four million triples.
    std::vector<int> order(n * n);
    for (size_t a = 0; a < n; ++a)
        for (size_t b = 0; b < n; ++b)
            order[a * n + b] = CompareListCells(cells[a], cells[b]);
    const auto less = [&](size_t a, size_t b) { return order[a * n + b] < 0; };
    const auto equivalent = [&](size_t a, size_t b) { return order[a * n + b] == 0; };
    for (size_t a = 0; a < n; ++a) {
        ASSERT_FALSE(less(a, a)) << cells[a];
        for (size_t b = 0; b < n; ++b) {
            // Swapping the cells must turn the sign round exactly; for a cell against itself this
            // leaves only 0.
            ASSERT_EQ(order[a * n + b], -order[b * n + a]) << cells[a] << " / " << cells[b];
            for (size_t c = 0; c < n; ++c) {
                if (less(a, b) && less(b, c)) {
                    ASSERT_TRUE(less(a, c)) << cells[a] << " < " << cells[b] << " < " << cells[c];
                }
                // Equivalence has to carry over as well, or rows that count as equal could be
                // split by another row between them.
                if (equivalent(a, b) && equivalent(b, c)) {
                    ASSERT_TRUE(equivalent(a, c)) << cells[a] << " ~ " << cells[b] << " ~ " << cells[c];
                }
            }
        }
    }
}

// The result lists row indices in sorted order: the empty cells 1 and 4, the nines 2 and 5, then
// "10" in row 0, "a" in row 6 and "b" in row 3. Within each equal pair the lower index stays
// first.
TEST(ListSort, StableOrderKeepsEqualRowsInTheirOrder) {
    const std::vector<std::string> cells = {"10", "", "9", "b", "", "9", "a"};
    std::vector<CListSortKey> keys;
    for (const std::string& cell : cells)
        keys.push_back(MakeListSortKey(cell));
    EXPECT_EQ(StableListOrder(keys), (std::vector<size_t>{1, 4, 2, 5, 0, 6, 3}));
}

// Rows of ANSI cells under titles.
class TableSource : public CListTextSource {
  public:
    TableSource(std::vector<std::string> titles, std::vector<std::vector<std::string>> rows)
        : m_titles(std::move(titles)), m_rows(std::move(rows)) {}
    size_t GetColumnCount() const override { return m_titles.size(); }
    std::string_view GetColumnTitle(size_t column) const override { return m_titles[column]; }
    size_t GetRowCount() const override { return m_rows.size(); }
    // A row may have fewer cells than there are titles; the rest read as empty. The view points
    // into m_rows, so it holds only as long as the source lives.
    std::string_view GetCellText(size_t row, size_t column) const override {
        return column < m_rows[row].size() ? std::string_view(m_rows[row][column]) : std::string_view();
    }

  private:
    std::vector<std::string> m_titles;
    std::vector<std::vector<std::string>> m_rows;
};

// Cells are cut or padded to their width, in the last column too: "123456" becomes "12345" and "7"
// gets four blanks. The last title is the exception and is written whole, "Quantity" in a column
// of 5. Padding goes by position, so the missing cells of "Oak" still fill their columns.
TEST(ListText, ThreeColumnsOfTenTwentyAndFiveCharacters) {
    const TableSource source(
        {"Street name", "Description", "Quantity"},
        {{"Main", "A cable of the network under it", "123456"}, {"Elm", "", "7"}, {"Oak"}});
    // The lists are the columns in display order, their widths and the rows. Widths follow the
    // display order, not the column numbers: in the next call 3 belongs to column 2 and 4 to
    // column 0.
    const std::string text = BuildListText(source, {0, 1, 2}, {10, 20, 5}, {0, 1, 2});
    EXPECT_EQ(text,
              "Street nam"
              "Description         "
              "Quantity\r\n"
              "\r\n"
              "Main      A cable of the netwo12345\r\n"
              "Elm                           7    \r\n"
              "Oak                                \r\n");
    // Display order and a choice of rows.
    EXPECT_EQ(BuildListText(source, {2, 0}, {3, 4}, {1}), "QuaStreet name\r\n\r\n7  Elm \r\n");
    // Without columns not even the line ends are written.
    EXPECT_EQ(BuildListText(source, {}, {}, {0}), "");
}

// The fixed font has 7 pixels a character and a margin of 6. Whole characters are counted and one
// is added, so 62 pixels give 8 + 1 = 9, and a column of no width still gets one character.
TEST(ListText, WidthsInCharactersFromPixels) {
    const CListTextMetrics metrics = CListTextMetrics::Fixed(7, 6);
    EXPECT_EQ(metrics.TextWidth("Main"), 28);
    EXPECT_EQ(metrics.CharacterWidth(63), 10);  // 63 / 7 + 1
    EXPECT_EQ(metrics.CharacterWidth(62), 9);
    EXPECT_EQ(metrics.CharacterWidth(0), 1);
    // The first title has 12 characters and would need 90 pixels; the column gets 48, from
    // "abcdef".
    const TableSource source({"A long title", "B"}, {{"abc", "x"}, {"abcdef"}});
    // The widest cell and the margin; the heading does not count.
    EXPECT_EQ(AutoSizeColumns(source, metrics), (std::vector<int>{6 * 7 + 6, 7 + 6}));

    // One advance for each byte value. The sum is rounded up, not each letter: "WW a" is 9.5 + 9.5
    // + 5 + 5 = 29, where rounding letter by letter would give 30.
    std::array<float, 256> advance{};
    advance.fill(5.0F);
    advance['W'] = 9.5F;
    const CListTextMetrics font(advance, 6, 0);
    EXPECT_EQ(font.TextWidth("WW a"), 29);
    EXPECT_EQ(font.TextWidth("Wa"), 15);  // 14.5, rounded up
    // 29 pixels at 5 a character give 5 here, without the one that the fixed metrics add.
    EXPECT_EQ(font.CharacterWidth(29), 5);
}

// Page width 500, line height 10 and a page of 530: (530 - 20) / 10 - 1 = 50 lines.
CListPrintMetrics PrintMetrics(std::vector<int> widths, size_t rows) {
    // The resolutions keep their defaults, which leave the widths unscaled, so the column widths
    // in the tests can be added up directly against the page width of 500.
    CListPrintMetrics metrics;
    metrics.screenWidths = std::move(widths);
    metrics.pageWidth = 500;
    metrics.pageHeight = 530;
    metrics.lineHeight = 10;
    metrics.rowCount = rows;
    return metrics;
}

// 120 rows at 50 a page make three blocks, and two column pages make six pages. The column page
// changes fastest: page 4 has index 3, so it takes column page 3 % 2 = 1 and block 3 / 2 = 1, rows
// 50 to 99. End values are exclusive, and the last block stops at the row count.
TEST(ListPrintLayout, RowBlocksTimesColumnPages) {
    const CListPrintLayout layout(PrintMetrics({300, 300}, 120));
    EXPECT_EQ(layout.GetLinesPerPage(), 50u);
    EXPECT_EQ(layout.GetColumnPageCount(), 2u);
    EXPECT_EQ(layout.GetColumnPages(), (std::vector<unsigned>{0, 1}));
    EXPECT_EQ(layout.GetPageCount(), 6u);
    const struct {
        unsigned page, columnPage;
        size_t firstColumn, endColumn, firstRow, endRow;
    } pages[] = {
        {1, 0, 0, 1, 0, 50},   {2, 1, 1, 2, 0, 50},    {3, 0, 0, 1, 50, 100},
        {4, 1, 1, 2, 50, 100}, {5, 0, 0, 1, 100, 120}, {6, 1, 1, 2, 100, 120},
    };
    for (const auto& p : pages) {
        const CListPrintLayout::Page page = layout.GetPage(p.page);
        EXPECT_EQ(page.columnPage, p.columnPage) << p.page;
        EXPECT_EQ(page.firstColumn, p.firstColumn) << p.page;
        EXPECT_EQ(page.endColumn, p.endColumn) << p.page;
        EXPECT_EQ(page.firstRow, p.firstRow) << p.page;
        EXPECT_EQ(page.endRow, p.endRow) << p.page;
    }
}

// Widths are added until the next column would pass 500. In the last case 100 + 100 + 350 is 550,
// so the third column starts a page, on which 350 + 100 + 50 fits exactly. A first column that is
// too wide stays on page 0 and leaves no empty page before it.
TEST(ListPrintLayout, ColumnPagesByRunningWidth) {
    const struct {
        std::vector<int> widths;
        std::vector<unsigned> columnPages;
    } cases[] = {
        {{200, 300}, {0, 0}},          // exactly the page width fits
        {{200, 301}, {0, 1}},          // one pixel more starts the next page
        {{200, 900, 100}, {0, 1, 2}},  // a too-wide column gets a page of its own
        {{900, 100}, {0, 1}},          // also as the first column
        {{100, 100, 350, 100, 50}, {0, 0, 1, 1, 1}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CListPrintLayout(PrintMetrics(c.widths, 1)).GetColumnPages(), c.columnPages);
}

TEST(ListPrintLayout, EdgeCases) {
    // Widths are scaled from screen to printer resolution: 96 pixels at 96 dpi become 600 at 600
    // dpi, and 48 become 300.
    CListPrintMetrics dpi = PrintMetrics({96, 48}, 10);
    dpi.printerDpiX = 600;
    dpi.pageWidth = 5000;
    EXPECT_EQ(CListPrintLayout(dpi).GetWidths(), (std::vector<int>{600, 300}));

    // At least one line a page is kept whatever the font, so ten rows take ten pages and the page
    // count stays finite.
    CListPrintMetrics hugeFont = PrintMetrics({100}, 10);
    hugeFont.lineHeight = 400;  // not one line fits
    EXPECT_EQ(CListPrintLayout(hugeFont).GetLinesPerPage(), 1u);
    EXPECT_EQ(CListPrintLayout(hugeFont).GetPageCount(), 10u);
    // The line height is a divisor when lines are counted, so 0 needs its own handling.
    hugeFont.lineHeight = 0;
    EXPECT_GE(CListPrintLayout(hugeFont).GetLinesPerPage(), 1u);

    // Without rows or columns there is nothing to print, not even a heading page. Blocks are
    // rounded up: 100 rows fill two pages exactly and row 101 opens a third.
    EXPECT_EQ(CListPrintLayout(PrintMetrics({100}, 0)).GetPageCount(), 0u);
    EXPECT_EQ(CListPrintLayout(PrintMetrics({}, 10)).GetPageCount(), 0u);
    EXPECT_EQ(CListPrintLayout(PrintMetrics({100}, 100)).GetPageCount(), 2u);
    EXPECT_EQ(CListPrintLayout(PrintMetrics({100}, 101)).GetPageCount(), 3u);
}

// Records what a page paints.
class RecordingPainter : public CListPagePainter {
  public:
    struct Text {
        CRect rect;
        // A copy, since the view given to the painter need not outlive the call.
        std::string text;
        char how;  // 'c' clipped, 'm' centred, 'r' right-aligned
    };
    void FillHeadingCell(const CRect& cell) override { fills.push_back(cell); }
    void DrawClipped(const CRect& clip, std::string_view text) override {
        texts.push_back({clip, std::string(text), 'c'});
    }
    void DrawCentred(const CRect& line, std::string_view text) override {
        texts.push_back({line, std::string(text), 'm'});
    }
    void DrawRight(const CRect& line, std::string_view text) override {
        texts.push_back({line, std::string(text), 'r'});
    }
    // Ten pixels a byte, so the expected rectangles can be worked out by hand.
    int TextWidth(std::string_view text) override { return static_cast<int>(text.size()) * 10; }

    // Kept apart from the texts, so the order between a fill and the text drawn over it is not
    // recorded.
    std::vector<CRect> fills;
    std::vector<Text> texts;
};

TEST(ListPrintPage, HeadingRowsAndFooter) {
    std::vector<std::vector<std::string>> rows;
    // Despite its text, the note stands in the rows with even numbers. Each block of 50 rows
    // therefore has 25 notes.
    for (int row = 0; row < 120; ++row)
        rows.push_back({"Street " + std::to_string(row), row % 2 ? "" : "odd", std::to_string(row * 10)});
    const TableSource source({"Name", "Note", "Length"}, rows);
    // Columns 200, 100 and 250 wide: the third starts the second column page. Margin 96 / 16 = 6.
    const CListPrintLayout layout(PrintMetrics({200, 100, 250}, rows.size()));
    ASSERT_EQ(layout.GetPageCount(), 6u);
    RecordingPainter painter;
    PaintListPage(painter, layout, source, {0, 1, 2}, {"Report", "Mon 1 Jan"}, 96, 500, 530, 3, 6);

    // Each heading cell ends one margin before the next column: 200 - 6 = 194 and 300 - 6 = 294.
    // The third column is on the next page and gets no fill here.
    EXPECT_EQ(painter.fills, (std::vector<CRect>{{0, 0, 194, 10}, {200, 0, 294, 10}}));
    ASSERT_GE(painter.texts.size(), 2u);
    EXPECT_EQ(painter.texts[0].text, "Name");
    EXPECT_EQ(painter.texts[0].rect, CRect(0, 0, 194, 10));
    EXPECT_EQ(painter.texts[1].text, "Note");
    // A band of 50 rows is printed across its column pages before the next band begins, so page 3 opens
    // the second band: row 50 at y = 15, each next row one line lower. An empty cell draws no text.
    EXPECT_EQ(painter.texts[2].text, "Street 50");
    EXPECT_EQ(painter.texts[2].rect, CRect(0, 15, 194, 25));
    EXPECT_EQ(painter.texts[3].text, "odd");
    EXPECT_EQ(painter.texts[3].rect, CRect(200, 15, 294, 25));
    EXPECT_EQ(painter.texts[4].text, "Street 51");
    EXPECT_EQ(painter.texts[4].rect, CRect(0, 25, 194, 35));
    // Fifty names and 25 notes; the lengths belong to page 4. With two headings before them and
    // three footer texts after, the page has 80 texts.
    const size_t rowTexts = 50 + 25;
    ASSERT_EQ(painter.texts.size(), 2 + rowTexts + 3);
    EXPECT_EQ(painter.texts[2 + rowTexts - 1].text, "Street 99");
    // The footer: the title clipped before the centred page text, the date at the right.
    const auto& title = painter.texts[2 + rowTexts];
    const auto& page = painter.texts[2 + rowTexts + 1];
    const auto& date = painter.texts[2 + rowTexts + 2];
    EXPECT_EQ(title.text, "Report");
    // The title may reach 189: the middle of the page at 250, less half the page text, 55, and the
    // margin of 6. The footer takes the last line of the page, 520 to 530.
    EXPECT_EQ(title.rect, CRect(0, 520, 250 - 55 - 6, 530));  // "Page 3 of 6" is 110 wide
    EXPECT_EQ(page.text, "Page 3 of 6");
    EXPECT_EQ(page.how, 'm');
    EXPECT_EQ(page.rect, CRect(0, 520, 500, 530));
    EXPECT_EQ(date.text, "Mon 1 Jan");
    EXPECT_EQ(date.how, 'r');

    RecordingPainter second;
    // Page 4 shows the same rows as page 3 with the remaining column, which starts again at the
    // left edge. Its first cell is row 50, whose length is 50 * 10.
    PaintListPage(second, layout, source, {0, 1, 2}, {"Report", ""}, 96, 500, 530, 4, 6);
    EXPECT_EQ(second.fills, (std::vector<CRect>{{0, 0, 244, 10}}));
    EXPECT_EQ(second.texts[0].text, "Length");
    EXPECT_EQ(second.texts[1].text, "500");
}

TEST(ListPrintPage, TheMiddleOfThreePages) {
    std::vector<std::vector<std::string>> rows;
    for (int row = 0; row < 101; ++row)
        rows.push_back({"r" + std::to_string(row)});
    const TableSource source({"Row"}, rows);
    const CListPrintLayout layout(PrintMetrics({100}, rows.size()));
    ASSERT_EQ(layout.GetPageCount(), 3u);
    RecordingPainter painter;
    PaintListPage(painter, layout, source, {0}, {"Report", "today"}, 96, 500, 530, 2, 3);
    ASSERT_EQ(painter.fills.size(), 1u);
    // One heading, 50 rows and the title, page text and date of the footer, in that order, which
    // puts the page text at index 52.
    ASSERT_EQ(painter.texts.size(), 1 + 50 + 3u);
    EXPECT_EQ(painter.texts[0].text, "Row");
    EXPECT_EQ(painter.texts[1].text, "r50");
    EXPECT_EQ(painter.texts[50].text, "r99");
    EXPECT_EQ(painter.texts[52].text, "Page 2 of 3");
}

}  // namespace
