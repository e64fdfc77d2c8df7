// The titleblock with a measurer whose text is `points` pixels a character and twice that high: the
// default layout, the fitting size, all items off, the notes of a footer, the codes, the date list and
// the profile keys under French resources.
#include <gtest/gtest.h>

#include "kernel/MemoryProfile.h"
#include "kernel/StringTable.h"
#include "shell/CTitleBlock.h"
#include "shell/TitleBlockLayout.h"

namespace {

// Replaces real font metrics with plain arithmetic, so expected pixels can be worked out by hand:
// at 12 points, ten characters are 120 pixels wide and a line is 24 high. The size is state, so
// SetPointSize must come before any measuring; until then every width and height is 0.
class FakeMeasurer : public CTitleBlockMeasurer {
  public:
    void SetPointSize(int points) override { m_points = points; }
    int TextWidth(const QString& text) const override { return static_cast<int>(text.size()) * m_points; }
    int LineHeight() const override { return 2 * m_points; }
    int WrappedHeight(const QString& text, int width) const override {
        // Rounds up to whole lines: 3600 pixels in a width of 1980 give (3600 + 1979) / 1980 = 2.
        // The width must be above zero, and an empty text still counts as one line.
        const int lines = (TextWidth(text) + width - 1) / width;
        return std::max(lines, 1) * LineHeight();
    }

  private:
    int m_points = 0;
};

// The order matters, because the stored date format is a zero-based index into this list.
const std::vector<QString> kDates = {"19/12/2024", "Thursday 19 December 2024", "09:30", "09:30:00"};

// Each test starts from the defaults that Load yields for an empty profile, changes `settings` or
// `values` as needed, and calls Layout again to see the effect.
class TitleBlockTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The language must be set before Load, since the default texts come from the resources of
        // the current language.
        kernel::SetResourceLanguage(kernel::ResourceLanguage::English);
        settings.Load(profile, kDates);
    }
    // The language is shared by the whole process, so a test that switches to French must not pass
    // it on.
    void TearDown() override { kernel::SetResourceLanguage(kernel::ResourceLanguage::English); }

    // A page 2000 x 1000 pixels at 254 dpi: the inset is 10 pixels and the gap 20.
    TitleBlockLayout Layout(const TitleBlockPlace& place = {}) {
        // Codes are expanded first, because the fitting has to measure the final texts and not
        // their templates.
        const TitleBlockTexts texts = ExpandTitleBlockTexts(settings, values, place);
        return LayOutTitleBlock(settings, texts, QSize(2000, 1000), 254, 254, measurer);
    }

    kernel::MemoryProfile profile;
    CTitleBlockSettings settings;
    TitleBlockValues values{"plan.grf", "District 7", "1\"", "50.80'"};
    FakeMeasurer measurer;
};

TEST_F(TitleBlockTest, DefaultLayoutIsAHeaderOfDateTitleAndScaleWithPage) {
    const TitleBlockLayout layout = Layout();
    EXPECT_EQ(layout.left, "19/12/2024");
    EXPECT_EQ(layout.centre, "plan.grf District 7");
    EXPECT_EQ(layout.right, "Scale: 1\" : 50.80',  Page: 1 of 1");
    // These texts would fit in larger type too, so 12 is the upper limit and not the result of a
    // tight fit.
    EXPECT_EQ(layout.pointSize, 12);
    EXPECT_EQ(layout.inset, 10);
    EXPECT_EQ(layout.gap, 20);
    // One line of 24 pixels plus the inset of 10 above and below makes 44.
    EXPECT_EQ(layout.row, QRect(0, 0, 2000, 44));
    EXPECT_TRUE(layout.notes.isEmpty());
    EXPECT_EQ(layout.height, 44);
    EXPECT_TRUE(settings.outlinePage);
}

TEST_F(TitleBlockTest, TheLargestSizeThatFitsIsChosenAndFourPointAtTheLeast) {
    values.title = std::string(100, 'T');  // 111 characters in the centre: 11 points fit, 12 do not
    EXPECT_EQ(Layout().pointSize, 11);
    // Even at 4 points this title needs 3600 pixels on a page of 2000. The size stops at 4 all the
    // same, so a chosen size does not guarantee that the text fits.
    values.title = std::string(900, 'T');
    const TitleBlockLayout tight = Layout();
    EXPECT_EQ(tight.pointSize, 4);
    // A line of 2 * 4 pixels plus two insets of 10; the inset does not shrink with the type.
    EXPECT_EQ(tight.height, 8 + 20);
}

TEST_F(TitleBlockTest, AllItemsOffGiveNoTitleBlock) {
    // Column 3 takes an item out of the row. The height falls to 0 only because the default notes
    // are empty as well.
    settings.dateColumn = settings.titleColumn = settings.scaleColumn = settings.pageColumn = 3;
    const TitleBlockLayout layout = Layout();
    EXPECT_FALSE(layout.hasRow);
    EXPECT_TRUE(layout.row.isEmpty());
    EXPECT_EQ(layout.height, 0);
}

TEST_F(TitleBlockTest, NotesSitBelowAHeaderAndAboveAFooter) {
    settings.notes = std::string(300, 'n');  // 3600 pixels at 12 points: two lines of 1980
    TitleBlockLayout layout = Layout();
    // The wrapping width is the page less an inset on either side, 2000 - 20 = 1980. Two lines of
    // 24 plus an inset above and below give 68, starting where the row ends.
    EXPECT_EQ(layout.notes, QRect(0, 44, 2000, 48 + 20));
    EXPECT_EQ(layout.height, 44 + 68);
    settings.placement = 1;
    layout = Layout();
    EXPECT_EQ(layout.row, QRect(0, 1000 - 44, 2000, 44));
    EXPECT_EQ(layout.notes, QRect(0, 1000 - 44 - 68, 2000, 68));
    // QRect::bottom() is the last row inside the rectangle, here 888 + 68 - 1 = 955, so 1 is added
    // to meet the footer's top at 956.
    EXPECT_EQ(layout.notes.bottom() + 1, layout.row.top());
    EXPECT_EQ(layout.height, 112);
}

TEST_F(TitleBlockTest, CodesAreReplacedAtTheirFirstOccurrence) {
    settings.pageText = "%i/%i of %j (%x,%y in %cx x %cy)";
    settings.titleText = "%p: %f %f";
    settings.scaleText = "%d = %n";
    // Column 2 and row 3 in a grid of 4 by 5 make page (3 - 1) * 4 + 2 = 10 of 4 * 5 = 20. A
    // repeated %i or %f stays as typed.
    const TitleBlockTexts texts = ExpandTitleBlockTexts(settings, values, TitleBlockPlace{2, 3, 4, 5});
    EXPECT_EQ(texts.page, "10/%i of 20 (2,3 in 4 x 5)");
    EXPECT_EQ(texts.title, "District 7: plan.grf %f");
    EXPECT_EQ(texts.scale, "50.80' = 1\"");
}

TEST_F(TitleBlockTest, DateFormatIndexPicksFromTheListOrGivesNothing) {
    profile.WriteInt("Tolvan", "TB_Date", 2);
    settings.Load(profile, kDates);
    EXPECT_EQ(settings.dateText, "09:30");
    profile.WriteInt("Tolvan", "TB_Date", 9);
    // The date text is picked during Load, so a changed profile has no effect until then. Index 9
    // lies beyond the four entries: the number is kept, but the text becomes empty.
    settings.Load(profile, kDates);
    EXPECT_EQ(settings.dateFormat, 9);
    EXPECT_EQ(settings.dateText, "");
    EXPECT_EQ(Layout().left, "");
}

TEST_F(TitleBlockTest, DateListHoldsEachTextOnce) {
    const QDateTime when(QDate(2024, 12, 19), QTime(9, 30));
    const std::vector<QString> list = TitleBlockDateList(QLocale::c(), when);
    // With fewer than two entries the loops below would compare nothing and pass, and front()
    // needs an entry.
    ASSERT_GE(list.size(), 2u);
    for (size_t i = 0; i < list.size(); ++i)
        for (size_t k = i + 1; k < list.size(); ++k)
            EXPECT_NE(list[i], list[k]);
    EXPECT_TRUE(list.front().contains("19")) << list.front().toStdString();
}

TEST_F(TitleBlockTest, FrenchResourcesKeepTheEnglishKeys) {
    kernel::SetResourceLanguage(kernel::ResourceLanguage::French);
    kernel::MemoryProfile french;
    CTitleBlockSettings loaded;
    loaded.Load(french, kDates);
    EXPECT_EQ(loaded.pageText, "Page: %i de %j");
    EXPECT_EQ(loaded.scaleText, "Echelle: %n : %d, ");
    EXPECT_EQ(loaded.titleText, "%f %p");
    loaded.outlinePage = false;
    loaded.Save(french);
    const std::vector<std::string> expected = {
        "TB_Placement", "TB_JustDate", "TB_JustFileName", "TB_JustScale", "TB_JustPage", "TB_OutlinePage",
        "TB_OutlineTB", "TB_Date",     "TB_Page",         "TB_Scale",     "TB_Title"};
    // The whole key list is compared, so a translated, additional or reordered key fails. Keys
    // that followed the language would lose the settings on a switch.
    EXPECT_EQ(french.Keys("Tolvan"), expected);
    CTitleBlockSettings again;
    again.Load(french, kDates);
    // The default is true, so false can only have come from the saved value.
    EXPECT_FALSE(again.outlinePage);
    EXPECT_EQ(again.scaleText, "Echelle: %n : %d, ");
}

}  // namespace
