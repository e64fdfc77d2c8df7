// The configuration dialog's window over its rules: the controls of both templates, the tab a View
// Settings command opens, Apply following the pages' changes, and the list following Add and Delete.
#include "shell/configdlg/CConfigurationDialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>

#include "kernel/MemoryProfile.h"
#include "shell/configdlg/CConfigPage.h"
#include "shell/configdlg/CLayersPage.h"
#include "shell_testing/ConfigDialogFakes.h"
#include "ui_testing/QtTestEnvironment.h"

namespace {

using shell_testing::FakeConfigPrompts;
using shell_testing::FakeConfigView;
using shell_testing::FakeDocumentViews;

// Controls carry their number as object name, so 1013 is looked up as "1013". A missing control is
// recorded as a failure with its number, but the null pointer is still returned; callers that use
// it directly count on the control being there.
template <class W>
W* Find(QWidget& dialog, int id) {
    W* found = dialog.findChild<W*>(QString::number(id));
    EXPECT_NE(found, nullptr) << id;
    return found;
}

// Tab 0 is a real answer (command 33693), so a command without a tab gives an empty optional and
// not a number. The last row, 33690, lies below the other commands in the table.
TEST(ViewSettingsTab, CommandTable) {
    const struct {
        uint32_t command;
        std::optional<int> tab;
    } cases[] = {{33691, 1},  {33692, 8},  {33693, 0},  {33694, 9},  {33695, 4},  {33696, 5},
                 {33697, {}}, {33698, 2},  {33699, 3},  {33700, 7},  {33701, {}}, {33702, 10},
                 {33703, 11}, {33704, 12}, {33705, {}}, {33707, {}}, {33690, {}}};
    for (const auto& c : cases)
        EXPECT_EQ(ViewSettingsTab(c.command), c.tab) << c.command;
}

class ViewDialog : public ::testing::Test {
  protected:
    // The members are all constructed before this body runs, so it can fill the view and list its
    // address. The name "Water" and the view's text "plan, Water" return in the captions of the
    // two check boxes.
    ViewDialog() {
        view.configuration.ConfigurationName = "Water";
        views.views = {&view};
    }
    kernel::MemoryProfile profile;
    FakeConfigPrompts prompts;
    FakeConfigView view{"plan, Water"};
    FakeDocumentViews views;
};

TEST_F(ViewDialog, OpensAtTheCommandsTabWithItsCheckBoxes) {
    // Command 33695 maps to tab 4, so the optional may be dereferenced. The dialog is shown before
    // the checks because visibility and focus depend on it.
    CConfigurationDialog dialog(view, views, *ViewSettingsTab(33695), profile, &prompts);
    dialog.show();
    EXPECT_EQ(dialog.objectName(), "190");
    EXPECT_EQ(dialog.windowTitle(), "View Configuration");
    EXPECT_EQ(Find<QTabBar>(dialog, 1013)->currentIndex(), 4);
    EXPECT_EQ(Find<QTabBar>(dialog, 1013)->count(), kConfigTabCount);
    EXPECT_EQ(Find<QTabBar>(dialog, 1013)->tabText(4), "Levels");
    auto* stack = dialog.findChild<QStackedWidget*>();
    EXPECT_EQ(stack->currentWidget(), dialog.Page(4));
    EXPECT_EQ(dialog.Page(4)->objectName(), "106");
    // Pages 4 and 5 are different pages built on one template, hence the same object name.
    EXPECT_EQ(dialog.Page(5)->objectName(), "106");
    // The keyboard starts on the page's first control that takes it.
    ASSERT_NE(dialog.focusWidget(), nullptr);
    EXPECT_TRUE(dialog.Page(4)->isAncestorOf(dialog.focusWidget()));
    EXPECT_TRUE(dialog.focusWidget()->focusPolicy() & Qt::TabFocus);
    EXPECT_EQ(Find<QCheckBox>(dialog, 1007)->text(), "Save changes to Water.");
    EXPECT_EQ(Find<QCheckBox>(dialog, 1087)->text(), "Apply to all plan, Water views.");
    // The configuration list exists in this form of the dialog as well, but stays hidden.
    EXPECT_FALSE(Find<QListWidget>(dialog, 1014)->isVisible());
    EXPECT_FALSE(Find<QPushButton>(dialog, 1210)->isEnabled());
    // The used numbers of an open view's drawing are known: "List All" can be switched off.
    EXPECT_TRUE(Find<QWidget>(*dialog.Page(4), CLayersPage::kListAllId)->isEnabled());
}

// Follows one edit all the way: the click sets Unit to 1 in the working copy, the page's change
// signal enables Apply, Apply hands the value to the view and disables itself again, and Cancel
// returns the view to 0.
TEST_F(ViewDialog, APageChangeEnablesApplyWhichReachesTheView) {
    CConfigurationDialog dialog(view, views, 0, profile, &prompts);
    dialog.show();
    Find<QTabBar>(dialog, 1013)->setCurrentIndex(9);  // Unit
    // Looked up as QAbstractButton, since clicking does not depend on the exact kind of button.
    Find<QAbstractButton>(*dialog.Page(9), 1006)->click();
    auto* apply = Find<QPushButton>(dialog, 1210);
    ASSERT_TRUE(apply->isEnabled());
    apply->click();
    EXPECT_EQ(view.configuration.Unit, 1);
    EXPECT_FALSE(apply->isEnabled());
    Find<QPushButton>(dialog, 2)->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(view.configuration.Unit, 0);  // Cancel gave back what it had
}

TEST(AllDialog, TheListFollowsAddAndDelete) {
    kernel::MemoryProfile profile;
    FakeConfigPrompts prompts;
    CConfigurationDialog dialog(nullptr, profile, &prompts);
    dialog.show();
    EXPECT_EQ(dialog.objectName(), "175");
    auto* list = Find<QListWidget>(dialog, 1014);
    auto* remove = Find<QPushButton>(dialog, 1017);
    EXPECT_EQ(list->count(), 0);
    EXPECT_EQ(dialog.focusWidget(), list);  // the keyboard starts on the list
    EXPECT_FALSE(remove->isEnabled());
    EXPECT_FALSE(Find<QPushButton>(dialog, 1016)->isVisible());
    EXPECT_FALSE(Find<QPushButton>(dialog, 1210)->isVisible());
    // Both answers are queued ahead, and each click on Add takes one.
    prompts.values = {"Water", "Gas"};
    Find<QPushButton>(dialog, 1015)->click();
    Find<QPushButton>(dialog, 1015)->click();
    ASSERT_EQ(list->count(), 2);
    // "Gas" was added second but stands first: the list is sorted by name, and the selection goes
    // with the new entry to row 0.
    EXPECT_EQ(list->item(0)->text(), "Gas");
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_TRUE(remove->isEnabled());
    // The page works on the model's own copy, not on a duplicate, so its edits need no transfer
    // back.
    EXPECT_EQ(dialog.Page(0)->GetConfig(), &dialog.Model().GetWorkingCopy());
    list->setCurrentRow(1);
    EXPECT_EQ(dialog.Model().GetWorkingCopy().ConfigurationName, "Water");
    prompts.confirms = {true};
    // Row 1, "Water", is deleted; the selection must move to the one row left and the working copy
    // must follow it.
    remove->click();
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_EQ(dialog.Model().GetWorkingCopy().ConfigurationName, "Gas");
    Find<QPushButton>(dialog, 1)->click();
    EXPECT_FALSE(dialog.isVisible());
    // "Water" was added and deleted within one session, so OK must store "Gas" alone.
    EXPECT_EQ(profile.GetProfileString("Tolvan", "Configuration Names"), "Gas");
}

}  // namespace
