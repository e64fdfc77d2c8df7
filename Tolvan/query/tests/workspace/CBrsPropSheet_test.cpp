// The workspace property sheet offscreen, owned by a workspace bar: each page's fields, the edits that go
// into the items when it closes, the root page's "..." (its own dialog keeps it open in either language;
// the same file changes nothing; a new name makes the default tree), and its closing when the main
// window is activated.
#include "query/workspace/CBrsPropSheet.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

#include "kernel/StringTable.h"
#include "kernel_testing/FileBytes.h"
#include "query/workspace/CBrsPropPages.h"
#include "query/workspace/CWorkspaceProgram.h"
#include "query/workspace/CWorkspaceRoot.h"
#include "query/workspace/CWorkspaceTree.h"
#include "query/workspace/WorkspaceCommands.h"
#include "support/WorkspaceBarHarness.h"
#include "ui/AnsiText.h"
#include "ui_testing/QtTestEnvironment.h"

namespace {

// Each test opens the sheet through the bar's Properties command, reads or edits its fields by
// control id, and then closes it. Edits reach the item tree only when the sheet closes or its root
// page changes file, so the tests look at Root() and the dumped tree after that point. Closing
// destroys the sheet, and the tests see this as the QPointer turning null.
class BrsPropSheet : public ::testing::Test {
  protected:
    // The layout has to be on disk before the bar opens, because the bar loads its browser file as
    // it starts.
    void SetUp() override {
        harness.WriteLayout();
        harness.Open();
    }
    // Properties... on the item showing text ("none": with nothing selected).
    CBrsPropSheet& Open(const std::string& text) {
        if (text == "none")
            harness.Bar().GetTree().Select(nullptr);
        else
            harness.Select(text);
        // The command returns with the sheet still open, so the sheet is fetched from the bar
        // afterwards and stays up while the test works on it.
        harness.Bar().DoCommand(WorkspaceCommand::kProperties);
        sheet = harness.Bar().GetPropertySheet();
        EXPECT_NE(sheet, nullptr);
        return *sheet;
    }
    // Finds the widget whose object name is the decimal id, trying a line edit first and then a
    // label, since a page may show a value in either. A missing id records a failure before
    // returning the empty string, so a case that expects "" cannot pass just because the field is
    // absent.
    std::string Field(int id) const {
        if (const auto* edit = sheet->findChild<QLineEdit*>(QString::number(id)))
            return ui::ToAnsi(edit->text());
        if (const auto* label = sheet->findChild<QLabel*>(QString::number(id)))
            return ui::ToAnsi(label->text());
        ADD_FAILURE() << "no field " << id;
        return {};
    }
    // Changes only the widget. The id must belong to a line edit on the open page, and setText
    // works on a read-only field too, so it proves nothing about what a user could type.
    void SetField(int id, const std::string& text) {
        sheet->findChild<QLineEdit*>(QString::number(id))->setText(ui::FromAnsi(text));
    }
    bool ReadOnly(int id) const { return sheet->findChild<QLineEdit*>(QString::number(id))->isReadOnly(); }
    // Clicks "..." and answers its dialog with `path` (nothing: Cancel); `during` runs while it shows.
    void Browse(const std::optional<std::string>& path,
                const std::function<void(QWidget* dialog)>& during = {}) {
        bool answered = false;
        // Queued before OnBrowse, which blocks in the dialog's own event loop; the timer fires
        // inside that loop. The lambda works on locals of Browse, so it has to run before OnBrowse
        // returns.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            // A failed assertion here leaves only the lambda; `answered` then stays false, and the
            // check at the end of Browse fails as well.
            ASSERT_NE(dialog, nullptr);
            if (during) during(dialog);
            answered = true;
            if (!path) {
                dialog->reject();
                return;
            }
            dialog->selectFile(ui::FromAnsi(*path));
            // accept() is protected in QFileDialog but public in QDialog, so the call goes through
            // the base class and virtual dispatch still reaches the override.
            static_cast<QDialog*>(dialog)->accept();  // QFileDialog's own, reading the typed name
        });
        // Only the root page has this handler, so the sheet must have been opened on "root".
        dynamic_cast<CBrsProp_Root*>(sheet->GetPage())->OnBrowse();
        // Without this, a handler that never showed a dialog would go unnoticed.
        EXPECT_TRUE(answered);
    }
    void CloseSheet() {
        sheet->close();
        // The sheet is destroyed through the event loop, not necessarily within close(), so events
        // are pumped until the pointer clears.
        ASSERT_TRUE(ui_testing::PumpUntil([&] { return sheet.isNull(); }));
    }
    CWorkspaceRoot& Root() { return harness.Bar().GetRoot(); }

    WorkspaceBarHarness harness;
    QPointer<CBrsPropSheet> sheet;
};

TEST_F(BrsPropSheet, EachKindHasItsPage) {
    struct Case {
        const char* item;
        const char* page;
        std::vector<std::pair<int, std::string>> fields;  // id, text; read-only unless the id is 1218
    };
    // The shown values tell the ids apart: 1218 holds the title, 1219 the path, and 1220 the
    // arguments in the case of a program. With nothing selected a page still opens, but it has no
    // fields to check.
    const std::vector<Case> cases = {
        {"root", "104", {{1218, "Tolvan Browser"}, {1219, harness.browserFile}}},
        {"A", "1538", {{1218, "A"}}},
        {"qA", "1539", {{1218, "qA"}, {1219, "/q/qA.qry"}, {1220, ""}}},
        {"dB", "1541", {{1219, ""}, {1220, ""}}},  // no such file: both empty
        {"pB", "1542", {{1218, "pB"}, {1219, "/bin/pB"}, {1220, "--x 'y z'"}}},
        {"none", "1540", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        CBrsPropSheet& opened = Open(c.item);
        EXPECT_EQ(ui::ToAnsi(opened.windowTitle()), "Properties");
        ASSERT_NE(opened.GetPage(), nullptr);
        EXPECT_EQ(opened.GetPage()->objectName().toStdString(), c.page);
        for (const auto& [id, text] : c.fields)
            EXPECT_EQ(Field(id), text) << id;
        CloseSheet();
    }
}

TEST_F(BrsPropSheet, EditsGoIntoTheItemsAndTheTreeShowsThem) {
    Open("pB");
    SetField(1218, "Plotter");
    SetField(1220, "");
    EXPECT_TRUE(ReadOnly(1219));
    // The edits are stored as the sheet closes, so the item may be read only after this.
    CloseSheet();
    // B is the root's second child and pB is B's second, after dB. The cast to a reference throws
    // if the item there is not a program.
    const auto& program = dynamic_cast<const CWorkspaceProgram&>(Root().GetChild(1).GetChild(1));
    EXPECT_EQ(program.GetTitle(), "Plotter");
    EXPECT_EQ(program.GetArguments(), "") << "an emptied field stores empty arguments";
    EXPECT_EQ(program.GetPath(), "/bin/pB") << "kept though the program is missing";
    harness.Bar().GetTree().expandAll();
    // The dump indents two spaces a level, so four put Plotter two levels below the root, where pB
    // was.
    EXPECT_NE(harness.Dump().find("    Plotter\n"), std::string::npos) << "refreshed";
}

TEST_F(BrsPropSheet, ActivatingTheMainWindowClosesItAndRefreshes) {
    Open("A");
    // The sheet must really be the active window first; otherwise activating the bar would take
    // nothing away from it and no closing would follow.
    sheet->activateWindow();
    ASSERT_TRUE(ui_testing::PumpUntil([&] { return QApplication::activeWindow() == sheet; }));
    SetField(1218, "Renamed");
    harness.Bar().activateWindow();
    ASSERT_TRUE(ui_testing::PumpUntil([&] { return sheet.isNull(); })) << "closed by the deactivation";
    // Still the root's first child: renaming does not reorder the items themselves.
    EXPECT_EQ(Root().GetChild(0).GetTitle(), "Renamed");
    // The tree sorts by title ignoring case, so Renamed now comes after empty, although the item
    // behind it is still first in the root.
    EXPECT_EQ(harness.Dump(),
              "Tolvan Browser\n"
              "  B\n"
              "    dB\n"
              "    pB\n"
              "  empty\n"
              "  Renamed\n"
              "    A1\n"
              "      A2\n"
              "    qA\n")
        << "the tree was rebuilt";
}

// Showing the file dialog takes activation from the sheet, which is what closes it in the test
// above, so the sheet has to tell its own dialog from the main window. Running under both
// languages keeps that from resting on the texts of one.
TEST_F(BrsPropSheet, ItsOwnFileDialogKeepsItOpenInEitherLanguage) {
    for (const kernel::ResourceLanguage language :
         {kernel::ResourceLanguage::English, kernel::ResourceLanguage::French}) {
        SCOPED_TRACE(static_cast<int>(language));
        kernel::SetResourceLanguage(language);
        Open("root");
        sheet->activateWindow();
        ASSERT_TRUE(ui_testing::PumpUntil([&] { return QApplication::activeWindow() == sheet; }));
        Browse(std::nullopt, [&](QWidget* dialog) {
            ASSERT_TRUE(ui_testing::PumpUntil([&] { return QApplication::activeWindow() == dialog; }));
            // Nothing is supposed to happen, so there is no condition to wait for; pumping gives a
            // wrongly queued close the time to show itself.
            ui_testing::Pump(20);
            EXPECT_FALSE(sheet.isNull());
        });
        // Activation moves again when the dialog goes away, so a late close is looked for here
        // too.
        ui_testing::Pump(20);
        ASSERT_FALSE(sheet.isNull()) << "still open after its dialog";
        EXPECT_TRUE(sheet->isVisible());
        CloseSheet();
    }
    // The language is set through a free function and outlives the fixture, and other tests
    // compare English texts.
    kernel::SetResourceLanguage(kernel::ResourceLanguage::English);
}

TEST_F(BrsPropSheet, TheSameFileChangesNothingAndANewNameMakesTheDefaultTree) {
    Open("root");
    // Taken before browsing: if the tree were rebuilt, this old handle would no longer lead to the
    // root item.
    const WorkspaceTreeItem rootItem = harness.Item("root");
    const size_t children = Root().GetChildCount();
    Browse(harness.browserFile);
    EXPECT_EQ(Root().GetChildCount(), children);
    EXPECT_EQ(harness.Bar().GetTree().GetItemData(rootItem), &Root()) << "no refresh: the same tree items";

    // Left in the field without closing the sheet, so the change of file itself has to pick it up.
    SetField(1218, "Edited");
    const std::string other = harness.folder / "other.brs";
    Browse(other);
    EXPECT_EQ(Field(1219), other);
    EXPECT_EQ(Field(1218), "Edited") << "a new file keeps the root's title";
    EXPECT_EQ(harness.Dump(), "Edited\n  Queries\n");
    EXPECT_TRUE(tolvan_testing::FileExists(other));

    CWorkspaceRoot before;  // the file left was saved first, with the title edited just before
    before.SetPath(harness.browserFile);
    // A separate root reads the file back, which shows what was written and not what the bar holds
    // in memory.
    ASSERT_TRUE(before.Load());
    EXPECT_EQ(before.GetTitle(), "Edited");
    // The old file keeps its three top-level items, where the new default tree has one; so the old
    // tree was saved before it was replaced.
    EXPECT_EQ(before.GetChildCount(), children);
    CloseSheet();
    harness.Close();
    EXPECT_EQ(harness.profile->GetProfileString("Tolvan", "Browser Path"), other) << "at the bar's next save";
}

}  // namespace
