// The Query Wizard's window offscreen: the page flow forward and back over Find All × Report, each
// page filled from the query file in both directions, the buttons each page offers, the expression
// label's colours, and a Finish that reaches the real workspace bar once while Cancel leaves nothing.
#include "query/wizard/CQueryWizard.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "TolvanCore/CZEB_FaultFileSystem.h"
#include "query/wizard/QueryWizardKeys.h"
#include "query/workspace/CWorkspaceRoot.h"
#include "shell/CUserTools.h"
#include "support/WizardFixture.h"
#include "support/WorkspaceBarHarness.h"
#include "ui/AnsiText.h"
#include "ui_testing/QtTestEnvironment.h"

namespace {

using namespace wizard_testing;

// Drives a shown wizard through its own controls, found by numeric id, and checks its pages,
// buttons and the query file behind them. FillAndNext gives the current page input that should
// enable Next; Forward repeats it up to page 7 and BackTo steps back to a given page, both
// returning the pages seen, so a flow can be compared as a list of numbers. Open makes a wizard
// whose messages and added paths land in the fixture. The Cancel and Finish test also builds one
// without addToWorkspace, which reaches a real bar instead.
class QueryWizardTest : public ::testing::Test {
  protected:
    // dbf is a member that Open reads when called, so a test can point it at another file before
    // opening a wizard.
    void SetUp() override { dbf = WriteFormat(folder); }

    std::unique_ptr<CQueryWizard> Open(const std::string& initial = "") {
        CQueryWizard::Services services;
        services.message = [this](QWidget*, const std::string& text) { messages.push_back(text); };
        services.addToWorkspace = [this](const std::string& path) { added.push_back(path); };
        services.tools = &tools;
        auto wizard =
            std::make_unique<CQueryWizard>(nullptr, folder.Path(), dbf, initial, std::move(services));
        // A QWizard starts when it is first shown; before that there is no current page for
        // Control to search.
        wizard->show();
        return wizard;
    }

    // A control of the current page, looked up within it: ids repeat across pages.
    template <class W>
    static W* Control(CQueryWizard& wizard, int id) {
        // For example, 1014 is the table list on page 2, a check box on page 4 and a radio button
        // on page 5. A miss marks the test failed and returns null.
        W* control = wizard.currentPage()->findChild<W*>(QString::number(id));
        EXPECT_NE(control, nullptr) << "no control " << id << " on page " << wizard.currentId();
        return control;
    }
    static bool NextEnabled(CQueryWizard& wizard) { return wizard.button(QWizard::NextButton)->isEnabled(); }

    // Fills the current page so that Next is offered, with the choices given, and goes on.
    static void FillAndNext(CQueryWizard& wizard, bool findAll, bool report) {
        switch (wizard.currentId()) {
            case 1:
                Control<QLineEdit>(wizard, 1000)->setText("poles");
                break;
            case 2: {
                QTreeWidget* list = Control<QTreeWidget>(wizard, 1014);
                for (int row = 0; row < list->topLevelItemCount(); ++row)
                    if (list->topLevelItem(row)->text(0) == "10")
                        list->setCurrentItem(list->topLevelItem(row));
                break;
            }
            case 3:
                Control<QPlainTextEdit>(wizard, 1027)->setPlainText("[HEIGHT] > 40");
                break;
            case 4:
                Control<QCheckBox>(wizard, 1014)->setChecked(report);
                break;
            case 5:
                // 1013 is Find All and leads past the expression page; 1014 leads to it.
                Control<QRadioButton>(wizard, findAll ? 1013 : 1014)->setChecked(true);
                break;
            case 6:
                // Adds a column without choosing a field or typing a heading.
                Control<QPushButton>(wizard, 1160)->click();
                break;
        }
        // A failure ends only this helper, before next(), so the caller's loop sees the same page
        // again.
        ASSERT_TRUE(NextEnabled(wizard)) << "page " << wizard.currentId();
        wizard.next();
    }

    static std::vector<int> Forward(CQueryWizard& wizard, bool findAll, bool report) {
        std::vector<int> pages{wizard.currentId()};
        // The longest flow has 7 pages. The limit of 10 ends the loop when a page refuses to move
        // on.
        while (wizard.currentId() != 7 && pages.size() < 10) {
            FillAndNext(wizard, findAll, report);
            pages.push_back(wizard.currentId());
        }
        return pages;
    }

    // Both ends are in the result: going back from the summary to page 4 in a flow without a
    // report gives 7, 4.
    static std::vector<int> BackTo(CQueryWizard& wizard, int page) {
        std::vector<int> pages{wizard.currentId()};
        while (wizard.currentId() != page && pages.size() < 10) {
            wizard.back();
            pages.push_back(wizard.currentId());
        }
        return pages;
    }

    tolvan_testing::TempFolder folder;
    std::string dbf;
    // The wizards hold a pointer to this. They are locals of the test body, so they are gone
    // before the fixture's members.
    CUserTools tools;
    std::vector<std::string> messages, added;
};

TEST_F(QueryWizardTest, PagesFollowTheFlowBothWaysAndAfterAChangeOfChoices) {
    struct Case {
        bool findAll, report;
        std::vector<int> forward;
    };
    // Page 3, the expression, appears only without Find All, and page 6, the columns, only with a
    // report.
    const Case cases[] = {
        {true, false, {1, 2, 5, 4, 7}},
        {false, false, {1, 2, 5, 3, 4, 7}},
        {true, true, {1, 2, 5, 4, 6, 7}},
        {false, true, {1, 2, 5, 3, 4, 6, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "find all " << c.findAll << ", report " << c.report);
        auto wizard = Open();
        EXPECT_EQ(Forward(*wizard, c.findAll, c.report), c.forward);
        std::vector<int> back(c.forward.rbegin(), c.forward.rend());
        EXPECT_EQ(BackTo(*wizard, 1), back);

        // Forward again, back to the scope page, the other choices, and on to the summary.
        Forward(*wizard, c.findAll, c.report);
        BackTo(*wizard, 5);
        // Starts at page 5, so the result lacks pages 1 and 2. From the first case the choices
        // turn into those of the last, and the list must be 5, 3, 4, 6, 7.
        std::vector<int> changed = Forward(*wizard, !c.findAll, !c.report);
        // The table holds all four combinations, so exactly one case differs in both choices and
        // the search always finds it.
        const Case& other = *std::find_if(std::begin(cases), std::end(cases), [&](const Case& o) {
            return o.findAll != c.findAll && o.report != c.report;
        });
        EXPECT_EQ(changed, std::vector<int>(other.forward.begin() + 2, other.forward.end()));
        std::vector<int> changedBack(changed.rbegin(), changed.rend());
        // BackTo goes one page beyond the start of the changed run: 7, 6, 4, 3, 5 and then 2.
        changedBack.push_back(2);
        EXPECT_EQ(BackTo(*wizard, 2), changedBack);
    }
}

TEST_F(QueryWizardTest, PagesAreTheirDialogsAndRefillFromTheQueryFileOnTheWayBack) {
    auto wizard = Open();
    // Page 1 is named 1107 and page 7 is named 1113.
    for (int page = 1; page <= 7; ++page)
        EXPECT_EQ(wizard->page(page)->objectName(), QString::number(1106 + page));
    EXPECT_EQ(wizard->windowTitle(), "Query Wizard");
    EXPECT_EQ(wizard->page(3)->windowTitle(), "Tolvan QueryWizard");
    EXPECT_FALSE(NextEnabled(*wizard));  // no name yet
    Forward(*wizard, false, true);
    ASSERT_EQ(wizard->currentId(), 7);
    CQueryFile& query = wizard->GetQueryFile();
    EXPECT_EQ(Text(query, CQueryFile::kExpression), "[HEIGHT] > 40");
    EXPECT_EQ(Text(query, CQueryFile::kRecordName), "Pole");

    // Back to the expression: the text left there is shown again; a key changed meanwhile shows too.
    BackTo(*wizard, 4);
    // Set while page 4 is current, so the new text can reach the edit on page 3 only from the
    // query file.
    query.GetBag().SetString(CQueryFile::kExpression, "[DEPTH] < 2");
    wizard->back();
    ASSERT_EQ(wizard->currentId(), 3);
    EXPECT_EQ(Control<QPlainTextEdit>(*wizard, 1027)->toPlainText(), "[DEPTH] < 2");
    BackTo(*wizard, 2);
    EXPECT_FALSE(Control<QTreeWidget>(*wizard, 1014)->selectedItems().isEmpty());
    EXPECT_EQ(Control<QLineEdit>(*wizard, 1015)->text(), ui::FromAnsi(dbf));
}

TEST_F(QueryWizardTest, AMissingFormatListsNothingAndTypingWaitsForTheEditToBeLeft) {
    const std::string real = dbf;
    // Replaced before Open, so the wizard starts with a path to a file that does not exist.
    dbf = folder / "missing.fmt";
    auto wizard = Open();
    FillAndNext(*wizard, true, false);
    ASSERT_EQ(wizard->currentId(), 2);
    auto* list = Control<QTreeWidget>(*wizard, 1014);
    EXPECT_EQ(list->topLevelItemCount(), 0);
    EXPECT_FALSE(NextEnabled(*wizard));

    QLineEdit* path = Control<QLineEdit>(*wizard, 1015);
    path->setText(ui::FromAnsi(real));
    // setText does not emit textEdited, so the signal of a typing user is sent by hand. The list
    // must stay empty until editingFinished.
    emit path->textEdited(path->text());
    EXPECT_EQ(list->topLevelItemCount(), 0);
    emit path->editingFinished();
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->topLevelItem(0)->text(1), "Pole");  // id 10 before 20
    // The tables are listed, but none is selected yet.
    EXPECT_FALSE(NextEnabled(*wizard));
    list->setCurrentItem(list->topLevelItem(1));
    EXPECT_TRUE(NextEnabled(*wizard));
}

TEST_F(QueryWizardTest, NoCheckedActionLeavesOnlyBack) {
    auto wizard = Open();
    Forward(*wizard, true, false);
    BackTo(*wizard, 4);
    EXPECT_TRUE(Control<QCheckBox>(*wizard, 1013)->isChecked());  // "Hilite" preset
    // The flow left the report box, 1014, unchecked, so this clears the last checked action.
    Control<QCheckBox>(*wizard, 1013)->setChecked(false);
    EXPECT_FALSE(NextEnabled(*wizard));
    EXPECT_TRUE(wizard->button(QWizard::BackButton)->isEnabled());
    // The page has not been left since the click: the check box writes to the query file at once.
    EXPECT_TRUE(QueryActions::Read(wizard->GetQueryFile()).hilite == false);
    Control<QCheckBox>(*wizard, 1010)->setChecked(true);
    EXPECT_TRUE(NextEnabled(*wizard));
}

TEST_F(QueryWizardTest, TheExpressionLabelIsGreenWhenValidAndInsertionsGoOverTheSelection) {
    auto wizard = Open();
    // Without Find All, since that flow has no page 3 to go back to.
    Forward(*wizard, false, false);
    BackTo(*wizard, 3);
    QPlainTextEdit* edit = Control<QPlainTextEdit>(*wizard, 1027);
    QLabel* label = Control<QLabel>(*wizard, 1042);
    const auto colour = [label] { return label->palette().color(QPalette::WindowText); };
    EXPECT_EQ(colour(), QColor(0, 191, 0));
    // HEIGHT in lower case is not accepted as the field, which turns the label red and takes Next
    // away.
    edit->setPlainText("[height] > 40");
    EXPECT_EQ(colour(), QColor(255, 0, 0));
    EXPECT_FALSE(NextEnabled(*wizard));

    edit->setPlainText("[HEIGHT]");
    // setPlainText leaves the cursor at the start, and the operator goes in at the cursor.
    edit->moveCursor(QTextCursor::End);
    auto* operators = Control<QListWidget>(*wizard, 1025);
    // The list shows the operator, a tab and its description. Only the operator is inserted, with
    // a blank before it.
    operators->setCurrentItem(operators->findItems("<=\tLess than, equal", Qt::MatchExactly).value(0));
    Control<QPushButton>(*wizard, 1041)->click();
    EXPECT_EQ(edit->toPlainText(), "[HEIGHT] <=");
    // Goes in where the insertion left the cursor and completes the text to "[HEIGHT] <= 4", which
    // is valid.
    edit->insertPlainText(" 4");
    EXPECT_EQ(colour(), QColor(0, 191, 0));
    auto* operands = Control<QListWidget>(*wizard, 1024);
    EXPECT_EQ(operands->item(0)->text(), "User_Select");
    // With everything selected, the operand replaces the whole text; its leading blank stays, as
    // the next check shows.
    edit->selectAll();
    operands->setCurrentRow(2);  // HEIGHT
    Control<QPushButton>(*wizard, 1040)->click();
    EXPECT_EQ(edit->toPlainText(), " [HEIGHT]");
    EXPECT_EQ(Text(wizard->GetQueryFile(), CQueryFile::kExpression), " [HEIGHT]");
    EXPECT_EQ(colour(), QColor(255, 0, 0));  // an operand alone
}

TEST_F(QueryWizardTest, TheColumnsPageStartsWithoutColumnsAndPreviewsItsHeadings) {
    auto wizard = Open();
    Forward(*wizard, true, true);
    BackTo(*wizard, 4);
    // Enters the columns page a second time; the column from the first visit must still be there.
    wizard->next();
    ASSERT_EQ(wizard->currentId(), 6);
    auto* preview = Control<QTreeWidget>(*wizard, 1005);
    ASSERT_EQ(preview->columnCount(), 1);  // the column added on the way
    auto* fields = Control<QListWidget>(*wizard, 1006);
    fields->setCurrentRow(3);  // HEIGHT
    Control<QLineEdit>(*wizard, 1030)->setText("Height, m");
    // setText emits no textEdited, so the page is told of the new heading by calling the signal
    // directly.
    Control<QLineEdit>(*wizard, 1030)->textEdited("Height, m");
    Control<QPushButton>(*wizard, 1160)->click();
    ASSERT_EQ(preview->columnCount(), 2);
    EXPECT_EQ(preview->headerItem()->text(1), "Height, m");
    EXPECT_EQ(preview->topLevelItem(0)->text(1), "HEIGHT");
    EXPECT_EQ(preview->topLevelItem(0)->text(0), " ");
    EXPECT_FALSE(Control<QPushButton>(*wizard, 1008)->isEnabled());  // ">>" at the last
    EXPECT_TRUE(Control<QPushButton>(*wizard, 1007)->isEnabled());
    wizard->next();
    // The first name belongs to the column added on the way, for which no heading was typed. The
    // comma in the second does not split it in two.
    EXPECT_EQ(Strings(wizard->GetQueryFile(), CQueryFile::kColumnNames),
              (std::vector<std::string>{"_NonGraphicID_", "Height, m"}));
}

TEST_F(QueryWizardTest, CancelLeavesNothingAndFinishReachesTheWorkspaceBarOnce) {
    // The bar must exist before the wizards, since the second one looks for it when it finishes.
    WorkspaceBarHarness harness;
    harness.WriteLayout();
    CWorkspaceBar& bar = harness.Open();
    const size_t before = bar.GetRoot().GetChildCount();
    {
        auto wizard = Open();
        Forward(*wizard, true, false);
        // Cancelled on the summary page, after every choice was made, so nothing may have been
        // saved along the way.
        wizard->reject();
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "poles.QRY"));
    EXPECT_TRUE(tools.Tools().empty());
    EXPECT_TRUE(added.empty());
    EXPECT_EQ(bar.GetRoot().GetChildCount(), before);

    {
        // The real workspace bar, found by its class.
        CQueryWizard::Services services;
        services.tools = &tools;
        services.message = [this](QWidget*, const std::string& text) { messages.push_back(text); };
        CQueryWizard wizard(nullptr, folder.Path(), dbf, "", std::move(services));
        wizard.show();
        Forward(wizard, true, false);
        wizard.button(QWizard::FinishButton)->click();
        EXPECT_FALSE(wizard.isVisible());
        EXPECT_EQ(wizard.result(), QDialog::Accepted);
    }
    EXPECT_TRUE(messages.empty());
    // Exactly one more child: a second report to the bar would give before + 2. The cancelled
    // wizard added none, as checked above.
    EXPECT_EQ(bar.GetRoot().GetChildCount(), before + 1);
    ASSERT_EQ(tools.Tools().size(), 1u);
    // The tool's command is the path of the saved query file, named after the "poles" typed on
    // page 1.
    EXPECT_EQ(tools.Tools()[0].command, folder / "poles.QRY");
    EXPECT_TRUE(std::filesystem::exists(folder / "poles.QRY"));
}

TEST_F(QueryWizardTest, AFailedFinishShowsTheMessageAndKeepsTheWizardOpen) {
    auto wizard = Open();
    Forward(*wizard, true, false);
    CZEB_FaultFileSystem fs;
    // Saving includes a rename, so failing that one operation is enough to make Finish fail.
    fs.Fail(CZEB_FileOp::Rename, EIO);
    {
        // The failing file system is installed for this click alone. The pages were walked before
        // it, and the second Finish runs after it is gone.
        CZEB_ScopedFileSystem installed(fs);
        wizard->button(QWizard::FinishButton)->click();
    }
    EXPECT_EQ(messages, std::vector<std::string>{"Error saving query!"});
    EXPECT_TRUE(wizard->isVisible());
    EXPECT_EQ(wizard->currentId(), 7);
    EXPECT_TRUE(added.empty());
    EXPECT_TRUE(tools.Tools().empty());
    // The same wizard can finish once the fault is gone. The single path in added shows that the
    // failed attempt reported nothing.
    wizard->button(QWizard::FinishButton)->click();
    EXPECT_FALSE(wizard->isVisible());
    EXPECT_EQ(added, std::vector<std::string>{folder / "poles.QRY"});
}

}  // namespace
