// The small controls: the persistent font, item data of combo boxes, the check list's colours and the
// dialog bar's spin steps.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QSpinBox>

#include "kernel/MemoryProfile.h"
#include "shell/CCheckListBoxEx.h"
#include "shell/CDialogBarEx.h"
#include "shell/CItemDataComboBox.h"
#include "shell/CPersistentFont.h"
#include "ui_testing/QtTestEnvironment.h"

namespace {

// A fresh, empty in-memory profile is installed as the application's profile for each test.
// CPersistentFont is given only a section and an entry name, so this is how its loads and saves
// reach `profile`, which the tests also read and write directly.
class PersistentFontTest : public ::testing::Test {
  protected:
    void SetUp() override { kernel::SetApplicationProfile(profile); }
    // The application profile is global state. Clearing it here keeps the next test from seeing
    // values stored by this one.
    void TearDown() override { kernel::SetApplicationProfile(nullptr); }
    std::shared_ptr<kernel::MemoryProfile> profile = std::make_shared<kernel::MemoryProfile>();
};

TEST_F(PersistentFontTest, NoValueAndNoWindowFontGivesFalse) {
    QWidget window;
    CPersistentFont font;
    // The window was never given a font, so neither the profile nor the window can supply one. The
    // failed load leaves the object without a font, and saving then must not create the entry, not
    // even as an empty string.
    EXPECT_FALSE(font.LoadFromProfile(&window, "Tolvan", "Browse Font"));
    EXPECT_FALSE(font.GetFont().has_value());
    EXPECT_FALSE(font.SaveToProfile("Tolvan", "Browse Font"));
    EXPECT_FALSE(profile->ReadString("Tolvan", "Browse Font").has_value());
}

TEST_F(PersistentFontTest, AMalformedValueCountsAsAbsent) {
    QWidget window;
    QFont own("Monospace", 11);
    window.setFont(own);
    // Four ways to be unreadable: empty, plain words, control characters with empty fields, and a
    // family name followed by fields that are not numbers. Loading still returns true, because the
    // window's font steps in, so true does not prove that the stored value was used.
    for (const char* stored : {"", "not a font", "\x01\x02\x03,,,,", "Sans,abc,def"}) {
        profile->WriteString("Tolvan", "Browse Font", stored);
        // A new object for each value, so a font kept from the previous turn cannot satisfy the
        // checks.
        CPersistentFont font;
        EXPECT_TRUE(font.LoadFromProfile(&window, "Tolvan", "Browse Font")) << stored;
        ASSERT_TRUE(font.GetFont().has_value());
        EXPECT_EQ(*font.GetFont(), window.font()) << stored;  // a copy of the window's own font
    }
}

TEST_F(PersistentFontTest, RoundTripsThroughTheProfile) {
    QWidget first, second;
    CPersistentFont font;
    QFont chosen("Serif", 13);
    chosen.setBold(true);
    // SetLogFont both applies the font to the window and keeps it in the object, which is why
    // SaveToProfile needs no window.
    ASSERT_TRUE(font.SetLogFont(&first, chosen));
    EXPECT_EQ(first.font(), chosen);
    ASSERT_TRUE(font.SaveToProfile("Tolvan", "Browser Font"));
    CPersistentFont again;
    // Another object and another window are used, so the chosen font can only arrive through the
    // profile entry.
    ASSERT_TRUE(again.LoadFromProfile(&second, "Tolvan", "Browser Font"));
    EXPECT_EQ(second.font().toString(), chosen.toString());
}

TEST(CItemDataComboBox, DuplicateItemDataSelectsTheFirstItem) {
    QComboBox combo;
    combo.addItem("[3] Pole", 3);
    combo.addItem("[7] Cable", 7);
    combo.addItem("[7] Cable again", 7);
    // The data of this item is an invalid QVariant, which converts to 0. The search for 0 below
    // therefore fails only if validity is checked as well as the number.
    combo.addItem("no data");
    combo.setCurrentIndex(0);
    // Rows 1 and 2 both hold 7. The lower row is returned and also becomes the current one.
    EXPECT_EQ(SelectItemData(combo, 7), 1);
    EXPECT_EQ(combo.currentIndex(), 1);
    EXPECT_EQ(SelectItemData(combo, 99), -1);
    EXPECT_EQ(combo.currentIndex(), 1);       // unchanged
    EXPECT_EQ(SelectItemData(combo, 0), -1);  // an item without data holds no value
    int64_t value = -5;
    EXPECT_EQ(GetSelectedItemData(combo, value), 1);
    EXPECT_EQ(value, 7);
    combo.setCurrentIndex(-1);
    // Set back to -5 so that a write to the output would show: without a selection the function
    // returns -1 and leaves the value alone.
    value = -5;
    EXPECT_EQ(GetSelectedItemData(combo, value), -1);
    EXPECT_EQ(value, -5);
}

struct Kind : CCheckListItemKind {
    Kind(bool isRedline, bool isDrawing) : m_redline(isRedline), m_drawing(isDrawing) {}
    bool IsRedline() const override { return m_redline; }
    bool IsDrawing() const override { return m_drawing; }
    bool m_redline, m_drawing;
};

TEST(CCheckListBoxEx, ColourTable) {
    // In order: background, text, selected background, selected text. The low byte is red, so
    // 0x0000FF is red and 0xFF0000 is blue.
    const CCheckListSystemColors system{0xFFFFFF, 0x000000, 0x6A2400, 0xFFFFFF};
    const Kind redline(true, false), drawing(false, true), overlay(false, false);
    struct Case {
        const char* what;
        bool listEnabled, itemEnabled, selected;
        const CCheckListItemKind* kind;
        uint32_t text, background;
    } cases[] = {
        {"an overlay", true, true, false, &overlay, 0x000000, 0xFFFFFF},
        {"a selected overlay", true, true, true, &overlay, 0xFFFFFF, 0x6A2400},
        {"the redline overlay is red", true, true, false, &redline, 0x0000FF, 0xFFFFFF},
        {"the selected redline overlay", true, true, true, &redline, 0x0000FF, 0x6A2400},
        {"the drawing is blue on grey", true, true, false, &drawing, 0xFF0000, 0xA4A0A0},
        {"the drawing never shows selected", true, true, true, &drawing, 0xFF0000, 0xA4A0A0},
        {"a disabled item is grey", true, false, true, &redline, 0x808080, 0xFFFFFF},
        {"a disabled list", false, true, false, &overlay, 0x808080, 0xFFFFFF},
        {"no kind", true, true, false, nullptr, 0x000000, 0xFFFFFF},
    };
    for (const Case& c : cases) {
        // Disabling outranks everything: the disabled redline row is also selected, yet gets grey
        // on the plain background. The drawing ignores selection, the redline keeps its red text
        // but takes the selected background, and a null kind is coloured like a plain overlay.
        const CCheckListColors colors =
            CheckListItemColors(c.listEnabled, c.itemEnabled, c.selected, c.kind, system);
        EXPECT_EQ(colors.text, c.text) << c.what;
        EXPECT_EQ(colors.background, c.background) << c.what;
    }
    // A text that would vanish in its background becomes light grey.
    const CCheckListSystemColors sameColors{0x808080, 0x000000, 0x6A2400, 0xFFFFFF};
    // The item is disabled, so its text would be 0x808080, the same as this background; hence the
    // lighter 0xC0C0C0.
    EXPECT_EQ(CheckListItemColors(true, false, false, &overlay, sameColors).text, 0xC0C0C0u);
}

TEST(CDialogBarEx, SpinStepsReachTheOwnerAsASignal) {
    CDialogBarEx bar;
    auto* spin = new QSpinBox(&bar);
    // The object name carries the control's number: "1001" arrives as the integer 1001 in the
    // signal's first argument.
    spin->setObjectName("1001");
    bar.ForwardSpin(spin);
    // A spy records only what is emitted after its creation, so it must exist before the keys are
    // sent.
    QSignalSpy steps(&bar, &CDialogBarEx::spinStepped);
    QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    // sendEvent delivers at once, so no event loop is needed. A new spin box stands at its minimum
    // of 0; Up goes first, to 1, which leaves Down room to step back.
    QCoreApplication::sendEvent(spin, &up);
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QCoreApplication::sendEvent(spin, &down);
    ASSERT_EQ(steps.count(), 2);
    EXPECT_EQ(steps[0][0].toInt(), 1001);
    EXPECT_EQ(steps[0][1].toInt(), 1);
    EXPECT_EQ(steps[1][1].toInt(), -1);
}

}  // namespace
