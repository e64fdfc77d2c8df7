// The overlay file dialog offscreen: its title, filter, modes and default extension, and the question of
// an existing file in a save dialog (Yes takes the name, No keeps the dialog open).
#include "mapview/COverlayFileDialog.h"

#include <gtest/gtest.h>

#include "kernel_testing/FileBytes.h"
#include "kernel_testing/TempFolder.h"
#include "ui_testing/QtTestEnvironment.h"

namespace {

TEST(OverlayFileDialogTest, OpenAndSaveDialogs) {
    // The first field picks a save dialog over an open one, and the second becomes the directory
    // the dialog starts in. No dialog is shown here; its properties are read straight after
    // construction.
    const COverlayFileDialog open({false, "/tmp", "", nullptr});
    EXPECT_EQ(open.windowTitle(), "Open Overlay");
    EXPECT_EQ(open.acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(open.fileMode(), QFileDialog::ExistingFile);
    EXPECT_TRUE(open.testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_EQ(open.nameFilters(), QStringList{"Overlay File (*.grf)"});
    EXPECT_EQ(open.defaultSuffix(), "grf");
    EXPECT_EQ(open.directory().absolutePath(), "/tmp");

    const COverlayFileDialog save({true, "", "", nullptr});
    EXPECT_EQ(save.windowTitle(), "Save Overlay");
    EXPECT_EQ(save.acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(save.fileMode(), QFileDialog::AnyFile);
}

TEST(OverlayFileDialogTest, MfcFiltersBecomeQtFilters) {
    // MFC pairs a label with its patterns by bars and ends the list with two bars. This label
    // already names its pattern in brackets, so the pattern is not added again. In the next case
    // "Drawings" has none, so "*.grf;*.dbg" is appended as "(*.grf *.dbg)", with the semicolon
    // turned into a space.
    EXPECT_EQ(QtNameFilters("Overlay File (*.grf)|*.grf||"), QStringList{"Overlay File (*.grf)"});
    EXPECT_EQ(QtNameFilters("Drawings|*.grf;*.dbg|All|*.*||"),
              (QStringList{"Drawings (*.grf *.dbg)", "All (*.*)"}));
    EXPECT_TRUE(QtNameFilters("").isEmpty());
}

TEST(OverlayFileDialogTest, AnExistingFileInASaveDialogIsTakenOnlyOnYes) {
    tolvan_testing::TempFolder folder;
    const std::string existing = folder.Write("old.grf", std::string_view("x"));
    COverlayFileDialog save({true, folder.Path(), "", nullptr});
    std::vector<QString> asked;
    bool answer = false;
    // The callback captures by reference, so setting answer to true further down changes its next
    // reply, and asked counts the questions put so far.
    save.SetAskYesNo([&](const QString& text, const QString& caption) {
        asked.push_back(caption + "|" + text);
        return answer;
    });
    EXPECT_FALSE(save.AcceptFileName(QString::fromStdString(existing)));
    answer = true;
    EXPECT_TRUE(save.AcceptFileName(QString::fromStdString(existing)));
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0], "Save Overlay|" + QString::fromStdString(existing) +
                            "\nThis file already exists.\n\nUse existing file?");
    EXPECT_TRUE(save.AcceptFileName(QString::fromStdString(folder.Path("new.grf"))));  // no question
    // Neither a new name nor a folder raises the question, so the count below stays at the two
    // from the existing file.
    EXPECT_TRUE(save.AcceptFileName(QString::fromStdString(folder.Path())));           // a folder
    EXPECT_EQ(asked.size(), 2u);

    COverlayFileDialog open({false, folder.Path(), "", nullptr});
    open.SetAskYesNo([&](const QString&, const QString&) {
        // An existing file is what an open dialog is for, so reaching this callback at all fails
        // the test.
        ADD_FAILURE() << "an open dialog asks nothing";
        return false;
    });
    EXPECT_TRUE(open.AcceptFileName(QString::fromStdString(existing)));
}

}  // namespace
