// The value prompt: blanks kept by an immediate OK and trimmed after an edit, the required flag, and
// OK held back while the text holds a refused character.
#include "shell/CGetValueDlg.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include "ui_testing/QtTestEnvironment.h"

namespace {

TEST(CGetValueState, BlanksStayUntilTheFirstEdit) {
    CGetValueState state("  North  ", ",[]<>", false);
    EXPECT_EQ(state.Value(), "  North  ");
    EXPECT_TRUE(state.IsOkEnabled());
    state.OnTextChanged("  North 2 ");
    EXPECT_EQ(state.Value(), "North 2");
}

TEST(CGetValueState, OkTable) {
    struct Case {
        const char* text;
        bool required;
        bool ok;
        const char* value;
    } cases[] = {
        {"", false, true, ""},
        {"", true, false, ""},
        {"   ", true, false, ""},
        {" a ", true, true, "a"},
        {"a,b", false, false, "a,b"},  // pasted past the filter: "Configuration Names" would split
        {"<x>", true, false, "<x>"},
        {"\xD0\x96", false, false, "?"},  // no Windows-1252 form
        {"Caf\xC3\xA9", true, true, "Caf\xE9"},
    };
    for (const Case& c : cases) {
        CGetValueState state("start", ",[]<>", c.required);
        state.OnTextChanged(QString::fromUtf8(c.text));
        EXPECT_EQ(state.IsOkEnabled(), c.ok) << c.text;
        EXPECT_EQ(state.Value(), c.value) << c.text;
    }
}

TEST(CGetValueDlg, TheDialogFollowsItsState) {
    CGetValueDlg dialog;
    dialog.caption = "New Configuration";
    dialog.prompt = "Configuration Name:";
    dialog.value = "  Water  ";
    dialog.refusedChars = ",[]<>";
    dialog.required = true;
    dialog.show();
    auto* edit = dialog.findChild<QLineEdit*>("1020");
    auto* ok = dialog.findChild<QPushButton*>("1");
    ASSERT_NE(edit, nullptr);
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(dialog.windowTitle(), "New Configuration");
    EXPECT_EQ(edit->text(), "  Water  ");
    EXPECT_EQ(edit->cursorPosition(), 9);
    EXPECT_TRUE(ok->isEnabled());
    edit->setText("a,b");  // as a paste gives it
    EXPECT_FALSE(ok->isEnabled());
    dialog.accept();  // refused while OK is disabled
    EXPECT_TRUE(dialog.isVisible());
    edit->setText(" Sewer ");
    EXPECT_TRUE(ok->isEnabled());
    ok->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.value, "Sewer");

    CGetValueDlg atOnce;
    atOnce.value = "  Water  ";
    atOnce.show();
    atOnce.findChild<QPushButton*>("1")->click();
    EXPECT_EQ(atOnce.value, "  Water  ");
}

}  // namespace
