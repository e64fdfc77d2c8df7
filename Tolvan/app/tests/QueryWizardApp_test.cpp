// The Query Wizard end to end in-process, offscreen, on the real main window over the generated
// sample: Tools / Query Wizard composes a query of tall poles with a report column headed "Height, m";
// the file reads back with every key, the workspace shows the query, the Tools menu has one entry for
// it, and running it from the workspace fills the report with that heading.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>

#include <memory>
#include <string>
#include <vector>

#include "SampleBundle.h"
#include "app/CKorvoApp.h"
#include "config/CConfiguration.h"
#include "kernel/StringTable.h"
#include "kernel_testing/TempFolder.h"
#include "mapview/CKorvoView.h"
#include "mapview_testing/MapViewHarness.h"
#include "query/CQueryDialog.h"
#include "query/CQueryFile.h"
#include "query/CReportView.h"
#include "query/wizard/CQueryWizard.h"
#include "query/workspace/CWorkspaceBar.h"
#include "query/workspace/CWorkspaceTree.h"
#include "query/workspace/WorkspaceCommands.h"
#include "query_testing/RecordingQueryServices.h"
#include "shell/CMainFrame.h"
#include "shell/CUserTools.h"
#include "shell/FrameIds.h"
#include "shell/ShellHelpers.h"
#include "ui/QSettingsProfile.h"
#include "ui_testing/QtTestEnvironment.h"

namespace {

// Starts the application on a generated 2000-element bundle, then follows one composed query
// through every place it should appear. The test queues Drive() on a timer, and the Query Wizard
// command opens the modal dialog in whose event loop Drive() fills in the pages. Drive() leaves
// the page ids it passed in pages, which the test compares once the command returns. After that
// the query is checked in its saved file, the workspace tree, the user tools and finally the
// report. SetUp replaces the process-wide profile and map view services, and TearDown puts the
// former ones back.
class QueryWizardApp : public ::testing::Test {
  protected:
    void SetUp() override {
        kernel::SetResourceLanguage(kernel::ResourceLanguage::English);
        tolvan_sample::SampleOptions options;
        options.outDir = folder.Path("sample");
        options.elements = 2000;
        ASSERT_EQ(tolvan_sample::WriteSampleBundle(options, &report), vn_ret::Success);
        profile = std::make_shared<ui::QSettingsProfile>(report.iniPath);
        profile->WriteInt("Tip", "StartUp", 1);  // no tip of the day
        // Kept so that TearDown can restore it; the new profile goes in before the application is
        // constructed and initialised.
        previous = kernel::ApplicationProfile();
        kernel::SetApplicationProfile(profile);
        previousServices = SetMapViewServices(&mapServices);
        queries.realReportView = true;
        app = std::make_unique<CKorvoApp>(*profile);
        // Has to precede InitInstance, so that start-up already runs with the session bus switched
        // off.
        app->SetUseSessionBus(false);
        ASSERT_TRUE(app->InitInstance({"tolvan"}));
    }
    void TearDown() override {
        // Query dialogs still open from the run are deleted while the application exists, ahead of
        // app.reset().
        for (CQueryDialog* dialog : FindWindowsByClass<CQueryDialog>())
            delete dialog;
        app.reset();
        // Restored only once the application is gone. mapServices is a member of the fixture, so
        // leaving it registered would leave a dangling pointer after the test.
        SetMapViewServices(previousServices);
        kernel::SetApplicationProfile(previous);
    }

    // Finds a control by its object name, which is the id in decimal. The search covers the
    // current page only, as ids repeat between pages: 1014 is the tree of record types, then a
    // radio button, then a check box. findChild gives null when no child has both that name and
    // type W, so id and W must fit the page now showing.
    template <class W>
    static W* Control(CQueryWizard& wizard, int id) {
        return wizard.currentPage()->findChild<W*>(QString::number(id));
    }

    // Drives the wizard the frame shows: the name, the Pole table, matching records, the expression,
    // a report, the Height column headed "Height, m", and Finish. Notes each page it passed.
    void Drive() {
        // With no wizard on top nothing is driven and pages stays empty, which the test's
        // comparison of page ids then reports.
        auto* wizard = dynamic_cast<CQueryWizard*>(QApplication::activeModalWidget());
        if (wizard == nullptr) return;
        pages.push_back(wizard->currentId());
        Control<QLineEdit>(*wizard, 1000)->setText("tall");
        Control<QLineEdit>(*wizard, 1001)->setText("Tall poles");
        wizard->next();
        pages.push_back(wizard->currentId());
        QTreeWidget* types = Control<QTreeWidget>(*wizard, 1014);
        // The table name is matched in column 1 of the tree, not in its first column.
        const QList<QTreeWidgetItem*> pole = types->findItems("Pole", Qt::MatchExactly, 1);
        if (!pole.isEmpty()) types->setCurrentItem(pole.front());
        wizard->next();
        pages.push_back(wizard->currentId());
        Control<QRadioButton>(*wizard, 1014)->setChecked(true);
        wizard->next();
        pages.push_back(wizard->currentId());
        Control<QPlainTextEdit>(*wizard, 1027)->setPlainText("[Height] >= 15");
        wizard->next();
        pages.push_back(wizard->currentId());
        Control<QCheckBox>(*wizard, 1014)->setChecked(true);
        wizard->next();
        pages.push_back(wizard->currentId());
        QListWidget* fields = Control<QListWidget>(*wizard, 1006);
        const QList<QListWidgetItem*> height = fields->findItems("Height", Qt::MatchExactly);
        if (!height.isEmpty()) fields->setCurrentItem(height.front());
        QLineEdit* text = Control<QLineEdit>(*wizard, 1030);
        text->setText("Height, m");
        // QLineEdit emits textEdited for typing but not for setText, so the signal is raised by
        // hand. The heading is in place before button 1160 is clicked.
        emit text->textEdited(text->text());
        Control<QPushButton>(*wizard, 1160)->click();
        wizard->next();
        pages.push_back(wizard->currentId());
        // Finishing closes the modal dialog, which lets the test's ExecuteCommand return.
        wizard->button(QWizard::FinishButton)->click();
    }

    // Declared first and so destroyed last, after the profile and the application that work on the
    // bundle inside it.
    tolvan_testing::TempFolder folder{tolvan_testing::TempFolder::Tmpdir::Inside};
    tolvan_sample::SampleBundleReport report;
    std::shared_ptr<ui::QSettingsProfile> profile;
    std::shared_ptr<kernel::Profile> previous;
    mapview_testing::RecordingMapViewServices mapServices;
    CMapViewServices* previousServices = nullptr;
    query_testing::RecordingQueryServices queries;
    std::unique_ptr<CKorvoApp> app;
    // Ids of the wizard pages in the order Drive() reached them.
    std::vector<int> pages;
};

TEST_F(QueryWizardApp, AQueryComposedInTheWizardIsSavedListedAndRunsWithItsHeading) {
    auto* document =
        app->OpenDocumentText(QString::fromStdString(folder.Path("sample/plan.grf") + ", Sample Network"));
    ASSERT_NE(document, nullptr);
    auto* view = dynamic_cast<CKorvoView*>(app->GetFrame()->GetActiveView());
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(ui_testing::PumpUntil([&] { return view->IsReady(); }, 30000));
    CMainFrame& frame = *app->GetFrame();
    const std::string queryFolder = view->GetConfiguration().QueryDocDir.GetString();
    const std::string formatFile = view->GetConfiguration().DatabaseFormatFile.GetString();
    ASSERT_FALSE(queryFolder.empty());

    // Queued before the command, because ExecuteCommand does not return until the wizard closes;
    // the timer fires inside the dialog's own event loop.
    QTimer::singleShot(0, [this] { Drive(); });
    ASSERT_TRUE(frame.ExecuteCommand(ID_TOOLS_QUERY_WIZARD));
    // The ids are not in visiting order: page 5, where the radio button is checked, comes between
    // the table on page 2 and the expression on page 3.
    EXPECT_EQ(pages, (std::vector<int>{1, 2, 5, 3, 4, 6, 7}));

    // The file holds every key the wizard wrote.
    const std::string path = queryFolder + (queryFolder.back() == '/' ? "" : "/") + "tall.QRY";
    CQueryFile query;
    ASSERT_TRUE(query.Read(path.c_str()));
    CZEB_PropertyBag& bag = query.GetBag();
    const auto text = [&bag](const char* key) {
        CZEB_String value;
        EXPECT_EQ(bag.GetString(key, value), 1) << key;
        return std::string(value.GetString());
    };
    // Starts from -1 so that a key that could not be read is not mistaken for a stored 0.
    const auto flag = [&bag](const char* key) {
        std::int32_t value = -1;
        EXPECT_EQ(bag.GetBool(key, value), 1) << key;
        return value;
    };
    EXPECT_EQ(text(CQueryFile::kName), path);
    EXPECT_EQ(text(CQueryFile::kDescription), "Tall poles");
    EXPECT_EQ(text(CQueryFile::kInitialQuery), "");
    EXPECT_EQ(text(CQueryFile::kDefaultDir), queryFolder);
    EXPECT_EQ(text(CQueryFile::kDefaultDbf), formatFile);
    EXPECT_EQ(text(CQueryFile::kDbf), formatFile);
    EXPECT_EQ(text(CQueryFile::kRecordName), "Pole");
    EXPECT_EQ(text(CQueryFile::kExpression), "[Height] >= 15");
    std::int32_t recordType = -1, count = -1;
    bag.GetLong(CQueryFile::kRecordType, recordType);
    bag.GetLong(CQueryFile::kColumnCount, count);
    EXPECT_EQ(recordType, 10);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(flag(CQueryFile::kHilite), 1);
    EXPECT_EQ(flag(CQueryFile::kLocate), 0);
    EXPECT_EQ(flag(CQueryFile::kReport), 1);
    EXPECT_EQ(flag(CQueryFile::kEntire), 1);
    EXPECT_EQ(flag(CQueryFile::kFindAll), 0);
    std::int32_t field = 0;
    CZEB_String heading;
    bag.GetLongs(CQueryFile::kColumnFields, &field, 1);
    bag.GetStrings(CQueryFile::kColumnNames, &heading, 1);
    // Height is field 2 of the Pole record.
    EXPECT_EQ(field, 2);
    EXPECT_STREQ(heading.GetString(), "Height, m");

    // The workspace lists it, and the Tools menu has one entry for it.
    auto* bar = FindWindowByClass<CWorkspaceBar>();
    ASSERT_NE(bar, nullptr);
    const QList<QTreeWidgetItem*> items =
        bar->GetTree().findItems("Tall poles", Qt::MatchExactly | Qt::MatchRecursive);
    // Fatal checks, since the first item and the first tool are used below.
    ASSERT_EQ(items.size(), 1);
    ASSERT_EQ(frame.GetUserTools().Tools().size(), 1u);
    EXPECT_EQ(frame.GetUserTools().Tools()[0].command, path);
    EXPECT_EQ(frame.GetUserTools().Tools()[0].text, "Tall poles");

    // Run Query from the workspace: the report has the column with its heading.
    bar->GetTree().setCurrentItem(items.front());
    // The command acts on the tree's current item, hence the selection just before it.
    ASSERT_TRUE(bar->DoCommand(WorkspaceCommand::kRunQuery));
    // The query runs from the event loop, so the report is read only when no open query dialog is
    // still unfinished.
    ASSERT_TRUE(ui_testing::PumpUntil([] {
        for (CQueryDialog* dialog : FindWindowsByClass<CQueryDialog>())
            if (!dialog->HasRun()) return false;
        return true;
    }));
    auto* reportView = dynamic_cast<CReportView*>(frame.GetReportBar()->GetReportView());
    ASSERT_NE(reportView, nullptr);
    const CReportTable* table = reportView->GetTable();
    ASSERT_NE(table, nullptr);
    // Drive() typed "tall" as the name and "Tall poles" as the description: the first gives
    // tall.QRY and this title, the second the workspace and menu text.
    EXPECT_EQ(table->GetTitle(), "tall");  // the query file's name
    ASSERT_EQ(table->GetColumnCount(), 1u);
    EXPECT_EQ(table->GetColumns()[0].text, "Height, m");
    EXPECT_GT(table->GetRowCount(), 0u);
}

}  // namespace
