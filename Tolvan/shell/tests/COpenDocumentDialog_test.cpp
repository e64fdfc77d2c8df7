// The open dialog: its rules without a window (no configurations, a stale index, Ctrl, an existing
// default folder) and the dialog itself (the folder it moves into, the filter remembered after
// Cancel, PLAN.GRF under the first filter); and Select Configuration over "b", "a".
#include "shell/COpenDocumentDialog.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QListView>
#include <QListWidget>
#include <QTimer>

#include "kernel/MemoryProfile.h"
#include "kernel/StringTable.h"
#include "kernel_testing/TempFolder.h"
#include "shell/COpenDocumentChoice.h"
#include "ui/AnsiText.h"
#include "ui_testing/QtTestEnvironment.h"

namespace {

class OpenDocumentTest : public ::testing::Test {
  protected:
    // The expected texts are the English ones, so the language is set before each test.
    void SetUp() override { kernel::SetResourceLanguage(kernel::ResourceLanguage::English); }
    // Writes the configuration's own section, then reads the list of names, appends to it and
    // writes it back. The order of the calls is therefore the order of the names. An empty folder
    // leaves DefaultDocDir out altogether.
    void AddConfiguration(const std::string& name, const std::string& documentFolder) {
        profile.WriteString(name, "ConfigurationName", name);
        if (!documentFolder.empty()) profile.WriteString(name, "DefaultDocDir", documentFolder);
        std::vector<std::string> names;
        kernel::GetProfileList(profile, "Tolvan", "Configuration Names", &names);
        names.push_back(name);
        kernel::WriteProfileList(profile, "Tolvan", "Configuration Names", names);
    }

    kernel::MemoryProfile profile;
    tolvan_testing::TempFolder folder;
};

TEST_F(OpenDocumentTest, NoConfigurationsGiveAutoAlone) {
    COpenDocumentChoice choice(profile);
    EXPECT_EQ(choice.GetConfigurationList(), std::vector<std::string>{"<Auto>"});
    EXPECT_EQ(choice.GetInitialSelection(), 0);
    EXPECT_FALSE(choice.OnSelect(0, "<Auto>", false));
    // The result joins path and configuration with a comma and a space.
    EXPECT_EQ(choice.Result("/maps/plan.grf"), "/maps/plan.grf, <Auto>");
    // ReadInt() returns an optional, so this checks that no value was stored, not that it is zero.
    EXPECT_FALSE(profile.ReadInt("Tolvan", "Default Configuration"));  // no folder move, nothing kept
}

TEST_F(OpenDocumentTest, StaleIndexSelectsNothing) {
    AddConfiguration("A", "");
    AddConfiguration("B", "");
    // The list holds "<Auto>", "A" and "B" at 0 to 2, so 3 is the first index past its end.
    profile.WriteInt("Tolvan", "Default Configuration", 3);
    COpenDocumentChoice choice(profile);
    EXPECT_EQ(choice.GetInitialSelection(), -1);
    choice.OnSelect(-1, "", false);
    EXPECT_EQ(choice.Result("/maps/plan.grf"), "/maps/plan.grf, ");  // which opens under <Auto>
}

TEST_F(OpenDocumentTest, DefaultFolderAndCtrl) {
    const std::string maps = folder.MakeFolder("maps");
    AddConfiguration("With Folder", maps);
    AddConfiguration("Missing Folder", folder.Path("nowhere"));
    COpenDocumentChoice choice(profile);
    // Ctrl held: the configuration is taken, the folder and the index are not.
    EXPECT_FALSE(choice.OnSelect(1, "With Folder", true));
    EXPECT_EQ(choice.GetConfiguration(), "With Folder");
    EXPECT_FALSE(profile.ReadInt("Tolvan", "Default Configuration"));
    // The folder does not exist on disk, so there is no move and the index is not stored either.
    EXPECT_FALSE(choice.OnSelect(2, "Missing Folder", false));
    EXPECT_FALSE(profile.ReadInt("Tolvan", "Default Configuration"));
    // Comes last because it is the one selection that stores the index; earlier, it would spoil
    // the checks that nothing was kept.
    EXPECT_EQ(choice.OnSelect(1, "With Folder", false), maps);
    EXPECT_EQ(profile.ReadInt("Tolvan", "Default Configuration"), 1);
}

TEST_F(OpenDocumentTest, DialogMovesIntoTheRememberedConfigurationsFolder) {
    const std::string maps = folder.MakeFolder("maps");
    AddConfiguration("With Folder", maps);
    profile.WriteInt("Tolvan", "Default Configuration", 1);
    // The last argument reports the modifier keys. Returning none keeps a Ctrl key held on the
    // real keyboard from stopping the move.
    COpenDocumentDialog dialog(profile, "Open", nullptr, [] { return Qt::KeyboardModifiers(); });
    EXPECT_EQ(dialog.GetConfigurationList()->objectName(), "1092");
    EXPECT_EQ(dialog.GetConfigurationList()->count(), 2);
    EXPECT_EQ(dialog.GetConfigurationList()->currentText(), "With Folder");
    // The folder is already set when the constructor returns; the dialog is not run here.
    EXPECT_EQ(dialog.directory().absolutePath(), ui::FromAnsi(maps));
    EXPECT_EQ(dialog.windowTitle(), "Open");
}

TEST_F(OpenDocumentTest, FilterRememberedAfterCancel) {
    {
        COpenDocumentDialog dialog(profile, "Open");
        ASSERT_EQ(dialog.nameFilters().size(), 3);
        EXPECT_EQ(dialog.selectedNameFilter(), "Vintrel Files(*.grf)");  // shown without its patterns
        dialog.selectNameFilter(dialog.nameFilters().value(1));
        // exec() blocks, so the cancel is queued first and takes effect once the dialog's event
        // loop runs.
        QTimer::singleShot(0, &dialog, &QDialog::reject);
        EXPECT_EQ(dialog.exec(), QDialog::Rejected);
        // No file was chosen, so nothing stands before the separator.
        EXPECT_TRUE(dialog.GetResult().startsWith(", "));
    }
    // The stored index counts from 1: the filter at position 1 of the list is kept as 2.
    EXPECT_EQ(profile.ReadInt("Tolvan", "Default Filter Index"), 2);
    COpenDocumentDialog again(profile, "Open");
    EXPECT_EQ(again.selectedNameFilter(), "Orvane Files(*.dbg)");
}

TEST_F(OpenDocumentTest, UpperCaseFilesUnderTheFirstFilter) {
    folder.Write("PLAN.GRF", "");
    // A file the filter must leave out, so that the test does not pass with a filter that shows
    // everything.
    folder.Write("notes.txt", "");
    COpenDocumentDialog dialog(profile, "Open");
    dialog.setDirectory(ui::FromAnsi(folder.Path()));
    // This is the object name of the list inside Qt's own file dialog; a native dialog would have
    // no such child.
    auto* list = dialog.findChild<QListView*>("listView");
    ASSERT_NE(list, nullptr);
    // Reads the names through the model and root index the view uses, so they are the names left
    // after filtering.
    const auto shown = [&] {
        QStringList names;
        QAbstractItemModel* model = list->model();
        for (int row = 0; row < model->rowCount(list->rootIndex()); ++row)
            names << model->index(row, 0, list->rootIndex()).data().toString();
        return names;
    };
    // The file model reads folders in the background, so the names appear some time after
    // setDirectory().
    ASSERT_TRUE(ui_testing::PumpUntil([&] { return shown().contains("PLAN.GRF"); }));
    EXPECT_FALSE(shown().contains("notes.txt"));
}

TEST_F(OpenDocumentTest, SelectConfigurationSortsAndSelectsTheFirst) {
    // Added in reverse order, so that the sorting shows. Unlike the open dialog, this one has no
    // "<Auto>" entry.
    AddConfiguration("b", "");
    AddConfiguration("a", "");
    CSelectConfigurationDlg dialog(profile);
    EXPECT_EQ(dialog.GetList()->objectName(), "1014");
    ASSERT_EQ(dialog.GetList()->count(), 2);
    EXPECT_EQ(dialog.GetList()->item(0)->text(), "a");
    EXPECT_EQ(dialog.GetList()->currentItem()->text(), "a");
    dialog.accept();
    EXPECT_EQ(dialog.GetConfiguration(), "a");

    // With no configurations there is no current item, and accepting must still work and give an
    // empty name.
    kernel::MemoryProfile empty;
    CSelectConfigurationDlg none(empty);
    none.accept();
    EXPECT_EQ(none.GetConfiguration(), "");
}

}  // namespace
