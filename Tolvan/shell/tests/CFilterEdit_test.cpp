// The filter edit: its rules as a table, refusals beeping, arrows reaching the parent, paste unfiltered.
#include "shell/CFilterEdit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>

#include "shell/ShellMessages.h"
#include "ui/Messages.h"
#include "ui_testing/QtTestEnvironment.h"

namespace {

TEST(CFilterEdit, RulesTable) {
    const CFilterRules numeric{true, "", ""};
    const CFilterRules abc{false, "abc", ""};
    // The three rule sets run through the same check, one kind of rule at a time. Matching is by
    // exact character: with "abc" allowed, "ABC" is refused, while the point, backspace and tab
    // still pass although the list does not name them.
    const CFilterRules name{false, "", ",[]<>"};
    struct Case {
        const char* what;
        const CFilterRules& rules;
        const char32_t* accepted;
        const char32_t* refused;
    } cases[] = {
        {"numeric: digits and points, no sign or letters", numeric, U"0123456789..\b\t", U"-+eEa x,"},
        {"allowed abc, and the point", abc, U"abc.\b\t", U"dABC1 "},
        {"refused ,[]<>", name, U"Water Sewer-1.\xE9\x20AC", U",[]<>"},
        {"outside Windows-1252", name, U"", U"\x0416\x4E2D\x1F600"},
        {"outside Windows-1252 even when allowed is empty and numeric off", CFilterRules{}, U"\x20AC",
         U"\x0416"},
    };
    for (const Case& c : cases) {
        for (const char32_t* ch = c.accepted; *ch; ++ch)
            EXPECT_TRUE(FilterEditAccepts(c.rules, *ch)) << c.what << " " << int(*ch);
        for (const char32_t* ch = c.refused; *ch; ++ch)
            EXPECT_FALSE(FilterEditAccepts(c.rules, *ch)) << c.what << " " << int(*ch);
    }
}

class CountingEdit : public CFilterEdit {
  public:
    using CFilterEdit::CFilterEdit;
    int refusals = 0;

  protected:
    // Replaces the base reaction, so a refusal only raises the count that the test reads.
    void OnRefused() override { ++refusals; }
};

class Parent : public ui::CMessageReceiver<QWidget> {
  public:
    intptr_t OnMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override {
        // Recording only messages with both parameters zero lets the comparison of message numbers
        // also prove that the arrows carry no data.
        if (wParam == 0 && lParam == 0) received.push_back(message);
        return 0;
    }
    std::vector<uint32_t> received;
};

// Each character goes as its own key press with key code 0, so the edit can judge it only by the
// event's text. Delivery is synchronous, which lets the event live on the stack.
void Type(QWidget& edit, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(&edit, &press);
    }
}
void Press(QWidget& edit, Qt::Key key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(&edit, &press);
}

TEST(CFilterEdit, TypedTextIsFilteredArrowsReachTheParentPasteIsNot) {
    Parent parent;
    auto* edit = new CountingEdit(&parent);
    edit->rules.numeric = true;
    // Of these seven characters "-" and "a" are refused, which leaves "1.5.2" and two refusals.
    // The second point stays, since the filter judges single characters and not whether the text
    // is a number.
    Type(*edit, "1.5-a.2");
    EXPECT_EQ(edit->text(), "1.5.2");
    EXPECT_EQ(edit->refusals, 2);
    Press(*edit, Qt::Key_Up);
    EXPECT_TRUE(parent.received.empty());  // only with the notification on
    edit->notifyArrows = true;
    Press(*edit, Qt::Key_Up);
    Press(*edit, Qt::Key_Down);
    Press(*edit, Qt::Key_Left);
    EXPECT_EQ(parent.received, (std::vector<uint32_t>{WM_EDIT_ARROW_UP, WM_EDIT_ARROW_DOWN}));
    // Pasted and program-set text is not filtered.
    QApplication::clipboard()->setText("x,y");
    // Moves the cursor behind the text without selecting it, so the paste appends.
    edit->end(false);
    edit->paste();
    EXPECT_EQ(edit->text(), "1.5.2x,y");
    EXPECT_EQ(edit->refusals, 2);
}

}  // namespace
