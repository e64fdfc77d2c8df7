// The colour side of a configuration: the Color page's names and schemes, the Blink page's rate and
// preview, and the Connects page's spins.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>

#include "config/CConfiguration.h"
#include "shell/configdlg/CBlinkPage.h"
#include "shell/configdlg/CColorPage.h"
#include "shell/configdlg/CConnectsPage.h"
#include "shell_testing/ConfigDialogFakes.h"
#include "ui_testing/QtTestEnvironment.h"

namespace {

using shell_testing::ConfigPageHost;

// Runs the naming rules without a widget. SetName is given text alone, yet the result is read from
// the configuration: Load ties the rules to it and Select picks the colour that is renamed.
TEST(CColorPageRules, NameTable) {
    using Outcome = CColorPageRules::NameOutcome;
    // The third column is the name held afterwards. Surrounding spaces are cut before the checks,
    // so "  Sea  " is stored as "Sea" and "   " counts as blank; refused text leaves "Red" in
    // place.
    const struct {
        const char* text;
        Outcome outcome;
        const char* stored;
    } cases[] = {
        {"Sea", Outcome::Changed, "Sea"}, {"  Sea  ", Outcome::Changed, "Sea"},
        {"Red", Outcome::Stored, "Red"},  // the name it had
        {"", Outcome::Blank, "Red"},      {"   ", Outcome::Blank, "Red"},
        {"a,b", Outcome::Comma, "Red"},
    };
    for (const auto& c : cases) {
        // A fresh configuration for every case, because the outcome Stored depends on the name
        // held before; a "Sea" left by an earlier case would turn "Red" into a change.
        CConfiguration configuration;
        CColorPageRules rules;
        rules.Load(configuration);
        bool repaired = false;
        ASSERT_EQ(rules.Select(2, repaired), "Red");
        EXPECT_EQ(rules.SetName(c.text), c.outcome) << c.text;
        EXPECT_EQ(configuration.ColorName[2], c.stored) << c.text;
    }
}

// Selecting a colour with an empty name not only returns the default name but also writes it into
// the configuration, and the flag tells the caller that this happened.
TEST(CColorPageRules, AnEmptiedNameComesBackAsTheDefaultWhenSelected) {
    CConfiguration configuration;
    configuration.ColorName[4] = "";
    configuration.ColorSelect = 4;
    CColorPageRules rules;
    rules.Load(configuration);
    bool repaired = false;
    EXPECT_EQ(rules.Select(4, repaired), configuration.DefaultColorName[4].GetString());
    EXPECT_TRUE(repaired);
    EXPECT_EQ(configuration.ColorName[4], configuration.DefaultColorName[4]);
}

class ColorPage : public ::testing::Test {
  protected:
    // The page pointer is set while the host is being constructed from it. The host is shown here,
    // which the later check that Enter left it visible relies on.
    ColorPage() : host(page = new CColorPage) { host.show(); }
    // Controls are found by object name, which is a numeric id written as text. A changed id gives
    // a null pointer here, not a compile error.
    QRadioButton* Radio(const char* id) const { return page->findChild<QRadioButton*>(id); }
    QLineEdit* Name() const { return page->findChild<QLineEdit*>("1076"); }
    QListWidget* List() const { return page->findChild<QListWidget*>("1019"); }

    CColorPage* page;
    ConfigPageHost host;
    CConfiguration configuration;
};

TEST_F(ColorPage, BlackOnWhiteThenUseColorsBringsTheColoursBack) {
    // One colour differs from the defaults, so going back to the default colours instead of the
    // ones in use before would be caught. The palette is rebuilt to match before the copy is
    // taken.
    configuration.ColorValue[3] = 0x123456;
    configuration.BuildPalette();
    const CConfiguration before = configuration;
    page->SetConfig(&configuration);
    EXPECT_TRUE(Radio("1077")->isChecked());
    // Black on white overwrites ColorValue itself: entry 0 becomes white and 1 to 15 black. The
    // earlier colours must therefore be kept elsewhere for the second radio to restore them.
    Radio("1057")->click();
    EXPECT_EQ(configuration.ColorSet, 1);
    EXPECT_EQ(configuration.ColorValue[0], 0xFFFFFFu);
    for (size_t i = 1; i < 16; ++i)
        EXPECT_EQ(configuration.ColorValue[i], 0u) << i;
    // The mask drops the top byte, so just the colour part of the palette entry is compared.
    EXPECT_EQ(configuration.Palette.GetColor(0) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_FALSE(List()->isEnabled());
    EXPECT_FALSE(Name()->isEnabled());
    Radio("1077")->click();
    EXPECT_EQ(configuration.ColorSet, 0);
    EXPECT_EQ(configuration.ColorValue, before.ColorValue);
    EXPECT_EQ(configuration.Palette, before.Palette);
    EXPECT_TRUE(List()->isEnabled());
    EXPECT_EQ(host.changes, 2);
}

TEST_F(ColorPage, APastedCommaIsRefusedLikeABlankName) {
    page->SetConfig(&configuration);
    List()->setCurrentRow(3);
    const CZEB_String was = configuration.ColorName[3];
    // A paste delivers the comma together with its neighbours and without key presses, so a filter
    // on typed keys would not catch it. The whole text is refused and no "ab" is stored.
    QApplication::clipboard()->setText("a,b");
    Name()->selectAll();
    Name()->paste();
    EXPECT_EQ(configuration.ColorName[3], was);
    ASSERT_EQ(host.prompts.Count("inform: A color name may not contain a comma."), 1u);
    Name()->selectAll();
    QTest::keyClick(Name(), Qt::Key_Delete);
    EXPECT_EQ(host.prompts.Count("inform: Blank color name is not allowed"), 1u);
    EXPECT_EQ(configuration.ColorName[3], was);
    // Letters arrive one by one and may each be reported as a change, hence the loose lower bound
    // on the count at the end.
    QTest::keyClicks(Name(), "Sea");
    EXPECT_EQ(configuration.ColorName[3], "Sea");
    // The list row repeats the name behind its index and a tab, and has to follow the edit.
    EXPECT_EQ(List()->item(3)->text(), "[3]\tSea");
    EXPECT_GE(host.changes, 1);
}

TEST_F(ColorPage, ChangeGivesTheDialogTheSixteenColoursAndStoresTheChoice) {
    page->SetConfig(&configuration);
    List()->setCurrentRow(5);
    host.prompts.colors = {0x00ABCDEF};
    QTest::keyClick(List(), Qt::Key_Return);  // Enter on the list runs Change...
    // Compared with a new configuration, because the chosen colour has by now replaced entry 5 in
    // the edited one.
    EXPECT_EQ(host.prompts.lastCustomColors, CConfiguration().ColorValue);
    EXPECT_EQ(configuration.ColorValue[5], 0x00ABCDEFu);
    EXPECT_EQ(configuration.Palette.GetColor(5) & 0xFFFFFF, 0x00ABCDEFu);
    EXPECT_EQ(host.changes, 1);
    EXPECT_TRUE(host.isVisible());
}

// The slider runs against the value: its low end is the slow 1000 and its high end the fast 100.
// The preview limits a stored rate to the same range, so 0 becomes 100, 5000 becomes 1000 and 350
// stays.
TEST(BlinkRate, SliderEndsAndPreviewBounds) {
    EXPECT_EQ(CBlinkRate::FromSlider(CBlinkRate::kSliderMin), 1000);
    EXPECT_EQ(CBlinkRate::FromSlider(CBlinkRate::kSliderMax), 100);
    EXPECT_EQ(CBlinkRate::PreviewPeriod(0), 100);
    EXPECT_EQ(CBlinkRate::PreviewPeriod(5000), 1000);
    EXPECT_EQ(CBlinkRate::PreviewPeriod(350), 350);
}

TEST(BlinkPage, TheSliderSetsTheRateAndTheRateThePreview) {
    CBlinkPage* page = new CBlinkPage;
    ConfigPageHost host(page);
    CConfiguration configuration;
    configuration.BlinkRate = 0;  // as an edited profile may hold
    page->SetConfig(&configuration);
    EXPECT_EQ(page->GetPreview()->Period(), 100);
    auto* slider = page->findChild<QSlider*>("1024");
    // A QSlider signals only when its value differs, so the moves to one end and then the other
    // give exactly two changes, and loading the rate 0 adds none.
    slider->setValue(slider->minimum());
    EXPECT_EQ(configuration.BlinkRate, 1000);
    EXPECT_EQ(page->GetPreview()->Period(), 1000);
    slider->setValue(slider->maximum());
    EXPECT_EQ(configuration.BlinkRate, 100);
    EXPECT_EQ(host.changes, 2);
    // Called directly, so the test need not wait for a timer.
    page->GetPreview()->Tick();  // the preview swaps the two blink colours
    EXPECT_EQ(page->GetPalette().GetColor(16), configuration.Palette.GetColor(17));
}

TEST(BlinkPage, ABlackAndWhiteSchemeBlinksBetweenItsColoursInBothPalettes) {
    CBlinkPage* page = new CBlinkPage;
    ConfigPageHost host(page);
    CConfiguration configuration;
    configuration.ColorSet = 1;
    configuration.ColorValue.fill(0);
    configuration.ColorValue[0] = 0xFFFFFF;
    // Colours 5 and 7 are both black in this scheme, so a blink between them could not be seen.
    // Loading the page replaces them with 0 and 1, white and black.
    configuration.BlinkColor1 = 5;
    configuration.BlinkColor2 = 7;
    // Built while the blink colours are still 5 and 7, so the palette checks below also show that
    // SetConfig brings entries 16 and 17 up to date.
    configuration.BuildPalette();
    page->SetConfig(&configuration);
    EXPECT_EQ(configuration.BlinkColor1, 0);
    EXPECT_EQ(configuration.BlinkColor2, 1);
    EXPECT_EQ(configuration.Palette.GetColor(16) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(configuration.Palette.GetColor(17) & 0xFFFFFF, 0u);
    EXPECT_EQ(page->GetPalette(), configuration.Palette);
    EXPECT_FALSE(page->findChild<QSpinBox*>("1001")->isEnabled());
    // The correction made while loading is not reported as a change by the user.
    EXPECT_EQ(host.changes, 0);
}

TEST(ConnectsPage, SpinsStoreTheirValuesAndNameTheColours) {
    CConnectsPage* page = new CConnectsPage;
    ConfigPageHost host(page);
    CConfiguration configuration;
    page->SetConfig(&configuration);
    // The Blink page has a spin with this id too. Ids need to be unique only within a page, so the
    // search starts at the page.
    auto* up = page->findChild<QSpinBox*>("1001");
    auto* color = page->findChild<QSpinBox*>("1072");
    EXPECT_EQ(up->maximum(), 2000);
    EXPECT_EQ(color->maximum(), 15);
    // With wrapping on, a step up from 15 goes round to the lowest colour.
    EXPECT_TRUE(color->wrapping());
    EXPECT_FALSE(color->isAccelerated());
    up->setValue(7);
    color->setValue(3);
    EXPECT_EQ(configuration.ConnectsDepthUp, 7);
    EXPECT_EQ(configuration.ConnectsColorUp, 3);
    EXPECT_EQ(page->findChild<QLineEdit*>("1070")->text().toStdString(),
              configuration.ColorName[3].GetString());
    EXPECT_EQ(host.changes, 2);
    // Without a configuration the page shows zero and an empty colour name, not the values of the
    // one it had.
    page->SetConfig(nullptr);
    EXPECT_EQ(up->value(), 0);
    EXPECT_TRUE(page->findChild<QLineEdit*>("1070")->text().isEmpty());
}

}  // namespace
