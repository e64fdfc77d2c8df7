// Enter and Escape on every control of every page leave the configuration dialog open and the working
// copy as it was, in both templates.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>

#include "kernel/MemoryProfile.h"
#include "shell/configdlg/CConfigPage.h"
#include "shell/configdlg/CConfigurationDialog.h"
#include "shell_testing/ConfigDialogFakes.h"
#include "ui_testing/QtTestEnvironment.h"

namespace {

using shell_testing::FakeConfigPrompts;
using shell_testing::FakeConfigView;
using shell_testing::FakeDocumentViews;

// The controls of a page that take keys.
std::vector<QWidget*> KeyControls(QWidget* page) {
    // Gathered before a key is pressed, so controls that become enabled or hidden later do not
    // alter the list being walked.
    std::vector<QWidget*> controls;
    // The search goes through all levels, so the line edit inside a spin box is tried as well as
    // the spin box itself.
    for (QWidget* child : page->findChildren<QWidget*>()) {
        const bool takesKeys = qobject_cast<QLineEdit*>(child) || qobject_cast<QAbstractButton*>(child) ||
                               qobject_cast<QAbstractItemView*>(child) ||
                               qobject_cast<QAbstractSpinBox*>(child);
        // isVisibleTo asks whether the control would show along with its page, which leaves out
        // controls hidden on purpose.
        if (takesKeys && child->isVisibleTo(page) && child->isEnabled()) controls.push_back(child);
    }
    return controls;
}

void PressEverywhere(CConfigurationDialog& dialog, int tab, const CConfiguration& before) {
    CConfigPage* page = dialog.Page(tab);
    const std::vector<QWidget*> controls = KeyControls(page);
    // Without this check a page with no controls found would pass untested. A failed ASSERT leaves
    // just this helper, and the caller goes on to the next tab.
    ASSERT_FALSE(controls.empty()) << "tab " << tab;
    for (QWidget* control : controls) {
        // Qt reports the main key as Return and the keypad one as Enter, so both are tried.
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
            // Set again before every key, since the previous one may have moved the focus.
            control->setFocus();
            QTest::keyClick(control, key);
            ASSERT_TRUE(dialog.isVisible())
                << "tab " << tab << " " << control->objectName().toStdString() << " key " << key;
            // A rejected dialog also has the result 0, so this catches acceptance alone; the
            // visibility check above covers Escape.
            EXPECT_EQ(dialog.result(), 0);
        }
    }
    EXPECT_TRUE(dialog.Model().GetWorkingCopy() == before) << "tab " << tab;
}

TEST(ConfigPageKeys, EnterAndEscapeNeitherCloseTheViewDialogNorEditAnything) {
    kernel::MemoryProfile profile;
    FakeConfigPrompts prompts;
    FakeConfigView view;
    view.configuration.ConfigurationName = "Water";
    FakeDocumentViews views;
    views.views = {&view};
    CConfigurationDialog dialog(view, views, 0, profile, &prompts);
    dialog.show();
    for (int tab = 0; tab < kConfigTabCount; ++tab) {
        dialog.findChild<QTabBar*>("1013")->setCurrentIndex(tab);
        ASSERT_TRUE(dialog.Page(tab)->isVisible());
        // Showing a page may apply what it shows (the Monitor page does); compare from there.
        const CConfiguration before = dialog.Model().GetWorkingCopy();
        PressEverywhere(dialog, tab, before);
    }
    // Nothing may have reached the view itself, not even from pages that adjust the working copy
    // when shown.
    EXPECT_EQ(view.applied, 0);
}

TEST(ConfigPageKeys, EnterAndEscapeNeitherCloseTheDialogOfAllConfigurations) {
    kernel::MemoryProfile profile;
    CConfiguration stored;
    stored.ConfigurationName = "Water";
    // This dialog has no view to take a configuration from, so the profile must hold both the
    // stored configuration and its name in the list of names.
    ASSERT_TRUE(stored.WriteProfile(profile));
    profile.WriteString("Tolvan", "Configuration Names", "Water");
    FakeConfigPrompts prompts;
    CConfigurationDialog dialog(nullptr, profile, &prompts);
    dialog.show();
    for (int tab = 0; tab < kConfigTabCount; ++tab) {
        dialog.findChild<QTabBar*>("1013")->setCurrentIndex(tab);
        const CConfiguration before = dialog.Model().GetWorkingCopy();
        PressEverywhere(dialog, tab, before);
    }
}

}  // namespace
