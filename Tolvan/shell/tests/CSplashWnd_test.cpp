// The splash: the key press that hides it is swallowed (the focused edit never sees it), the next one
// arrives; a late hide leaves the next splash alone; without input it goes after 750 ms; disabled, it
// never shows.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <memory>

#include "shell/CSplashWnd.h"
#include "shell/ShellResources.h"
#include "ui_testing/QtTestEnvironment.h"

namespace {

TEST(CSplashWnd, SwallowsTheKeyThatHidesIt) {
    InitShellResources();
    QLineEdit edit;
    edit.show();
    edit.setFocus();
    CSplashWnd::EnableSplashScreen(true);
    CSplashWnd::ShowSplashScreen(&edit);
    ASSERT_NE(CSplashWnd::Current(), nullptr);
    QTest::keyClick(&edit, Qt::Key_A);
    EXPECT_EQ(edit.text(), "");
    ui_testing::PumpUntil([] { return CSplashWnd::Current() == nullptr; });
    EXPECT_EQ(CSplashWnd::Current(), nullptr);
    QTest::keyClick(&edit, Qt::Key_B);
    EXPECT_EQ(edit.text(), "b");
}

// A press hides the splash a moment later; when its window goes first (the main window closed at once),
// that late hide must not take the next splash with it.
TEST(CSplashWnd, ALateHideLeavesTheNextSplashAlone) {
    InitShellResources();
    CSplashWnd::EnableSplashScreen(true);
    auto first = std::make_unique<QLineEdit>();
    first->show();
    CSplashWnd::ShowSplashScreen(first.get());
    ASSERT_NE(CSplashWnd::Current(), nullptr);
    QTest::keyClick(first.get(), Qt::Key_A);
    first.reset();
    ASSERT_EQ(CSplashWnd::Current(), nullptr);

    QWidget second;
    CSplashWnd::ShowSplashScreen(&second);
    ASSERT_NE(CSplashWnd::Current(), nullptr);
    QCoreApplication::processEvents();
    EXPECT_NE(CSplashWnd::Current(), nullptr);
    CSplashWnd::HideSplashScreen();
}

TEST(CSplashWnd, GoesByItselfAndNeverShowsWhenDisabled) {
    InitShellResources();
    QWidget main;
    CSplashWnd::EnableSplashScreen(true);
    CSplashWnd::ShowSplashScreen(&main);
    ASSERT_NE(CSplashWnd::Current(), nullptr);
    EXPECT_TRUE(ui_testing::PumpUntil([] { return CSplashWnd::Current() == nullptr; }, 3000));
    CSplashWnd::EnableSplashScreen(false);
    CSplashWnd::ShowSplashScreen(&main);
    EXPECT_EQ(CSplashWnd::Current(), nullptr);
}

}  // namespace
