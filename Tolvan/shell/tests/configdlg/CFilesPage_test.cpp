// The Files page: what an edit stores and signals, Browse through the prompts, the filters in Qt's form,
// the neutral state, and a support file under "Réseau" that still opens after OK and a fresh read of the
// profile the application keeps.
#include "shell/configdlg/CFilesPage.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "config/CConfiguration.h"
#include "config_testing/ConfigTestFiles.h"
#include "kernel_testing/TempFolder.h"
#include "shell/CFileDialogs.h"
#include "shell/configdlg/CConfigurationDialogModel.h"
#include "shell_testing/ConfigDialogFakes.h"
#include "ui/AnsiText.h"
#include "ui/QSettingsProfile.h"
#include "ui_testing/QtTestEnvironment.h"

namespace {

using shell_testing::ConfigPageHost;
using shell_testing::FakeConfigPrompts;
using tolvan_testing::TempFolder;

// Keys by which CFilesPageRows::Store picks the field to change. The layer names file's key has a
// side effect the symbol file's has not: a different path resets LayerFileLoaded.
constexpr uint32_t kSymbolKey = 33477;
constexpr uint32_t kLayerKey = 33483;

// Store returns true when the text differs from what the field holds, and the page relies on that
// to signal real changes only. Blanks count as part of the text.
TEST(CFilesPageRows, StoresUntrimmedAndTellsADifference) {
    CConfiguration configuration;
    configuration.SymbolFile = "/maps/sym.grf";
    configuration.LayerFileLoaded = 1;
    EXPECT_FALSE(CFilesPageRows::Store(configuration, kSymbolKey, "/maps/sym.grf"));
    EXPECT_TRUE(CFilesPageRows::Store(configuration, kSymbolKey, " /maps/other.grf "));
    EXPECT_EQ(configuration.SymbolFile, " /maps/other.grf ");
    // Another row's change leaves the loaded flag alone.
    EXPECT_EQ(configuration.LayerFileLoaded, 1);
    EXPECT_FALSE(CFilesPageRows::Store(configuration, kLayerKey, ""));
    EXPECT_EQ(configuration.LayerFileLoaded, 1);
    EXPECT_TRUE(CFilesPageRows::Store(configuration, kLayerKey, "/maps/net.lyr"));
    // The sets in memory belong to the former path, so the flag drops to 0 and the file is dealt
    // with when the tab is left.
    EXPECT_EQ(configuration.LayerFileLoaded, 0);
    EXPECT_FALSE(CFilesPageRows::Store(configuration, 1, "x"));  // no such row
}

// A table entry is a label and its patterns separated by bars. Each pattern is followed by its
// other case, so "*.FNT" gives "*.FNT *.fnt"; "*.*" becomes "*"; and a label without brackets,
// such as "Fonts", has the patterns added after it.
TEST(QtFileFilter, TableFiltersInQtsFormInBothCases) {
    const struct {
        const char* table;
        const char* qt;
    } cases[] = {
        {"Symbol File (*.grf)|*.grf||", "Symbol File (*.grf *.GRF)"},
        {"XML Files (*.xml)|*.xml|All Files (*.*)|*.*||", "XML Files (*.xml *.XML);;All Files (*)"},
        {"Fonts|*.idx;*.FNT||", "Fonts (*.idx *.IDX *.FNT *.fnt)"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QtFileFilter(c.table), c.qt) << c.table;
}

class FilesPage : public ::testing::Test {
  protected:
    // The page is created inside the host's initializer and handed over there; the pointer member
    // just keeps it within reach for the tests.
    FilesPage() : host(page = new CFilesPage) { host.show(); }

    QLineEdit* Edit() const { return page->findChild<QLineEdit*>("1022"); }
    QTreeWidget* List() const { return page->findChild<QTreeWidget*>("1019"); }
    void SelectRow(int row) const { List()->setCurrentItem(List()->topLevelItem(row)); }
    void Browse() const { QTest::mouseClick(page->findChild<QPushButton*>("1041"), Qt::LeftButton); }

    CFilesPage* page;
    ConfigPageHost host;
    CConfiguration configuration;
};

TEST_F(FilesPage, NoConfigurationShowsBlanksAndDisablesEverything) {
    page->SetConfig(nullptr);
    // Column 1 shows a single blank, not an empty text, when there is no configuration.
    for (int row = 0; row < List()->topLevelItemCount(); ++row)
        EXPECT_EQ(List()->topLevelItem(row)->text(1), " ");
    EXPECT_TRUE(Edit()->text().isEmpty());
    EXPECT_FALSE(Edit()->isEnabled());
    EXPECT_FALSE(List()->isEnabled());
}

TEST_F(FilesPage, BrowseStoresTheChoiceAndTheSameChoiceSendsNothing) {
    configuration.SymbolFile = "/maps/sym.grf";
    page->SetConfig(&configuration);
    EXPECT_EQ(Edit()->text(), "/maps/sym.grf");
    // One answer for each of the three Browse clicks: the path already stored, a different one,
    // and a cancelled dialog. Only the second may count as a change.
    host.prompts.paths = {"/maps/sym.grf", "/maps/other.grf", std::nullopt};
    Browse();
    EXPECT_EQ(host.changes, 0);
    ASSERT_EQ(host.prompts.fileQuestions.size(), 1u);
    EXPECT_EQ(host.prompts.fileQuestions[0].filter, "Symbol File (*.grf *.GRF)");
    // The stored path is split for the file dialog: "/maps/sym.grf" opens in "/maps/", slash
    // included, with "sym.grf" as the name.
    EXPECT_EQ(host.prompts.fileQuestions[0].folder, "/maps/");
    EXPECT_EQ(host.prompts.fileQuestions[0].fileName, "sym.grf");
    Browse();
    EXPECT_EQ(host.changes, 1);
    EXPECT_EQ(configuration.SymbolFile, "/maps/other.grf");
    EXPECT_EQ(List()->topLevelItem(0)->text(1), "/maps/other.grf");
    Browse();  // cancelled
    EXPECT_EQ(host.changes, 1);
}

TEST_F(FilesPage, TypingStoresEachDifferentTextAndFolderRowsAskForAFolder) {
    page->SetConfig(&configuration);
    SelectRow(7);  // Default Document Directory
    // Selecting everything first makes the first key replace the old text instead of adding to it.
    Edit()->selectAll();
    QTest::keyClicks(Edit(), "/docs ");
    EXPECT_EQ(configuration.DefaultDocDir, "/docs ");
    // "/docs " has six characters, and each key leaves a different text, so there are six changes;
    // the blank at the end counts as well.
    EXPECT_EQ(host.changes, 6);
    host.prompts.paths = {std::nullopt};
    QTest::keyClick(Edit(), Qt::Key_Return);  // Enter in the edit runs Browse
    ASSERT_EQ(host.prompts.log.size(), 1u);
    EXPECT_EQ(host.prompts.log[0], "folder: Select Default Document Directory");
    // The text just typed is already the starting folder, since every key stored it.
    EXPECT_EQ(host.prompts.fileQuestions[0].folder, "/docs ");
    // Enter must be used up by the edit; passed on to the host, it could close the dialog.
    EXPECT_TRUE(host.isVisible());
}

TEST_F(FilesPage, UpAndDownInTheEditMoveTheRow) {
    configuration.QuickSymbolFile = "/maps/quick.qsy";
    page->SetConfig(&configuration);
    QTest::keyClick(Edit(), Qt::Key_Down);
    EXPECT_EQ(List()->indexOfTopLevelItem(List()->currentItem()), 1);
    EXPECT_EQ(Edit()->text(), "/maps/quick.qsy");
    QTest::keyClick(Edit(), Qt::Key_Up);
    EXPECT_EQ(List()->indexOfTopLevelItem(List()->currentItem()), 0);
    // Moving to another row fills the edit with that row's path. This must not be taken for
    // typing, or walking through the list would mark the configuration as modified.
    EXPECT_EQ(host.changes, 0);
}

// A configuration's paths are ANSI, the profile's file UTF-8, the file system's names UTF-8 bytes.
TEST(ReseauRoundTrip, ASupportFileUnderReseauOpensAfterOkAndAFreshRead) {
    TempFolder folder;
    // The letter é is two bytes in UTF-8, C3 A9. The escape ends by itself before the "s", which
    // is not a hexadecimal digit.
    const std::string utf8Folder = folder.MakeFolder("R\xC3\xA9seau");
    folder.Write("R\xC3\xA9seau/sym.grf", "symbols");
    // The number is found again in DBFID at the end, which shows that the schema in the accented
    // folder was really read.
    tolvan_testing::WriteSchema(folder, "R\xC3\xA9seau/net", 4711);
    const std::string ini = folder.Path("Tolvan.ini");
    const std::string ansiFolder = ui::ToAnsi(QString::fromUtf8(utf8Folder.c_str()));
    // In ANSI the letter is the single byte E9. If the path did not contain it, the two encodings
    // would not differ and the test would prove nothing.
    ASSERT_NE(ansiFolder.find("R\xE9seau"), std::string::npos);
    {
        // This profile ends with the block, after OK, so the one opened below is a new object that
        // has to take its values from the file.
        ui::QSettingsProfile profile(ini);
        FakeConfigPrompts prompts;
        CConfigurationDialogModel model(profile, prompts);
        model.Start();
        prompts.values = {"Net"};
        model.Add();
        CFilesPage* page = new CFilesPage;
        // The host brings its own prompts for the page, apart from those given to the model: the
        // name "Net" is answered by one, the two paths by the other.
        ConfigPageHost host(page);
        page->SetConfig(model.GetPageConfiguration());
        // The file dialog's answer, as the application's prompts hand it over: ANSI.
        host.prompts.paths = {ansiFolder + "/sym.grf", ansiFolder};
        QTest::mouseClick(page->findChild<QPushButton*>("1041"), Qt::LeftButton);
        // Row 9 holds the folder that is read back as QueryDocDir, so the second queued answer is
        // a folder without a file name.
        page->findChild<QTreeWidget*>("1019")->setCurrentItem(
            page->findChild<QTreeWidget*>("1019")->topLevelItem(9));
        QTest::mouseClick(page->findChild<QPushButton*>("1041"), Qt::LeftButton);
        ASSERT_EQ(model.GetWorkingCopy().SymbolFile, (ansiFolder + "/sym.grf").c_str());
        // A layer names file there: leaving the tab writes it, since it cannot be read yet.
        model.GetWorkingCopy().LevelLayers.SetName(4, "Poles");
        // Store is called directly, as the page would do it for an edit. It also resets the loaded
        // flag, without which the tab change would have no reason to deal with the file.
        CFilesPageRows::Store(model.GetWorkingCopy(), kLayerKey, ansiFolder + "/net.lyr");
        CFilesPageRows::Store(model.GetWorkingCopy(), 33481, ansiFolder + "/net.fmt");
        model.SelectTab(static_cast<int>(CConfigTab::Save));
        ASSERT_TRUE(model.Ok());
    }
    ui::QSettingsProfile reread(ini);
    CConfiguration configuration;
    ASSERT_TRUE(configuration.ReadProfile(reread, "Net"));
    EXPECT_EQ(configuration.SymbolFile, (ansiFolder + "/sym.grf").c_str());
    EXPECT_EQ(configuration.QueryDocDir, ansiFolder.c_str());
    EXPECT_EQ(configuration.LayerFileLoaded, 1);
    EXPECT_EQ(configuration.DBFID, 4711u);
    EXPECT_TRUE(configuration.DbFormat.IsLoaded());
    EXPECT_STREQ(configuration.LevelLayers.GetName(4), "Poles");
    // The complete list of files: three were prepared above and net.lyr was written when the tab
    // was left. A file with a wrongly encoded name, or a leftover one, would show up here.
    EXPECT_EQ(folder.Files("R\xC3\xA9seau"),
              (std::vector<std::string>{"net.fmt", "net.idx", "net.lyr", "sym.grf"}));
    EXPECT_TRUE(configuration.ValidateFiles());
    EXPECT_EQ(theErrorStack.GetErrorCount(), 0u);
}

}  // namespace
