// The query run end to end in-process, offscreen, with the application's wiring on the generated sample:
// a sample query run through WM_RUN_QUERY reports exactly the records an independent scan of the records
// file finds, highlights each of them in the map view, and Tools / Execute Query and the recent queries
// keep the main frame's list as they should, and a query tool with no map window opens the document the
// query last ran on and runs there.
#include <gtest/gtest.h>

#include <QDockWidget>
#include <QFile>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "SampleBundle.h"
#include "SchemaWriter.h"
#include "TolvanCore/CZEB_File_w32.h"
#include "VN_Doc/VN_NgfFile.h"
#include "app/CKorvoApp.h"
#include "config/CConfiguration.h"
#include "kernel/AnsiCase.h"
#include "kernel/StringTable.h"
#include "kernel_testing/TempFolder.h"
#include "mapview/CKorvoView.h"
#include "mapview_testing/MapViewHarness.h"
#include "query/CQueryDialog.h"
#include "query/CQueryFile.h"
#include "query/CReportView.h"
#include "query_testing/RecordingQueryServices.h"
#include "shell/CKorvoDoc.h"
#include "shell/CMainFrame.h"
#include "shell/CUserTools.h"
#include "shell/FrameIds.h"
#include "shell/ShellHelpers.h"
#include "shell/ShellMessages.h"
#include "support/SampleProfile.h"
#include "ui/CDocTemplate.h"
#include "ui/CRecentFileList.h"
#include "ui_testing/QtTestEnvironment.h"

namespace {

using tolvan_sample::kSamplePoleTable;
constexpr uint32_t kPoleMaterial = 3;
constexpr uint32_t kPoleHeight = 2;

// Records the highlight messages a window receives.
class HighlightRecorder : public QObject {
  public:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == ui::CMessageEvent::EventType()) {
            const auto* message = static_cast<const ui::CMessageEvent*>(event);
            if (message->Message() == WM_HIGHLIGHT_NGR)
                highlighted.push_back(static_cast<uint32_t>(message->WParam()));
        }
        return false;
    }
    std::vector<uint32_t> highlighted;
};

class QueryRunApp : public ::testing::Test {
  protected:
    void SetUp() override {
        kernel::SetResourceLanguage(kernel::ResourceLanguage::English);
        ASSERT_TRUE(sample.Install(folder.Path("sample"), 2000));
        ASSERT_EQ(sample.report.queryPaths.size(), 2u);
        previousServices = SetMapViewServices(&mapServices);
        queries.realReportView = true;
        app = std::make_unique<CKorvoApp>(*sample.profile);
        app->SetUseSessionBus(false);
        ASSERT_TRUE(app->InitInstance({"tolvan"}));
    }
    void TearDown() override {
        for (CQueryDialog* dialog : FindWindowsByClass<CQueryDialog>())
            delete dialog;
        app.reset();
        SetMapViewServices(previousServices);
    }
    CKorvoView* Open(const std::string& configuration) {
        auto* document = dynamic_cast<CKorvoDoc*>(app->OpenDocumentText(
            QString::fromStdString(folder.Path("sample/plan.grf") + ", " + configuration)));
        if (document == nullptr) return nullptr;
        auto* view = dynamic_cast<CKorvoView*>(app->GetFrame()->GetActiveView());
        return view != nullptr && view->GetDocument() == document ? view : nullptr;
    }
    // Runs the event loop until every query dialog has run.
    static bool RunsDone() {
        return ui_testing::PumpUntil([] {
            for (CQueryDialog* dialog : FindWindowsByClass<CQueryDialog>())
                if (!dialog->HasRun() && dialog->isVisible() && !dialog->GetStatusText().startsWith("Failed"))
                    return false;
            return true;
        });
    }
    ui::CRecentFileList& Recent() { return *app->GetFrame()->GetRecentQueries(); }
    std::vector<std::string> RecentEntries() {
        std::vector<std::string> entries;
        for (size_t i = 0; i < Recent().GetCount(); ++i)
            entries.push_back(Recent()[i]);
        return entries;
    }

    // The wooden poles of 15 m and more, read record by record from the records file itself.
    std::vector<uint32_t> ScanWoodenPoles() {
        VN_DbFormat format;
        EXPECT_EQ(format.Load((sample.report.sets.schemaBase + ".fmt").c_str()), vn_ret::Success);
        VN_NgfFile records;
        EXPECT_EQ(records.Open(folder.Path("sample/plan.ngf").c_str(),
                               CZEB_File_w32::kModeRead | CZEB_File_w32::kModeOpenExisting),
                  vn_ret::Success);
        std::vector<uint32_t> found;
        uint32_t ngr = 0;
        uint32_t type = 0;
        while (records.NextRecord(ngr, &type) == vn_ret::Success) {
            if (type != kSamplePoleTable) continue;
            VN_Field material;
            VN_Field height;
            if (records.GetFieldValue(ngr, kPoleMaterial, &format, material) != vn_ret::Success ||
                records.GetFieldValue(ngr, kPoleHeight, &format, height) != vn_ret::Success)
                continue;
            CZEB_String text;
            (void)material.Format(text, false);
            std::string name = text.GetString();
            name.erase(name.find_last_not_of(' ') + 1);
            kernel::AnsiMakeLower(name);
            CZEB_String metres;
            (void)height.Format(metres, false);
            if (name == "wood" && std::stod(metres.GetString()) >= 15.0) found.push_back(ngr);
        }
        return found;
    }

    tolvan_testing::TempFolder folder{tolvan_testing::TempFolder::Tmpdir::Inside};
    SampleProfile sample;
    mapview_testing::RecordingMapViewServices mapServices;
    CMapViewServices* previousServices = nullptr;
    query_testing::RecordingQueryServices queries;
    std::unique_ptr<CKorvoApp> app;
};

TEST_F(QueryRunApp, ASampleQueryReportsAndHighlightsWhatAScanOfTheRecordsFinds) {
    CKorvoView* view = Open("Sample Network");
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(ui_testing::PumpUntil([&] { return view->IsReady(); }, 30000));
    HighlightRecorder recorder;
    view->installEventFilter(&recorder);
    const std::string woodenPoles = sample.report.queryPaths[0];
    ASSERT_NE(woodenPoles.find("Wooden Poles"), std::string::npos);

    EXPECT_EQ(ui::SendMessage(view, WM_RUN_QUERY, reinterpret_cast<uintptr_t>(woodenPoles.c_str()), 0), 1);
    ASSERT_TRUE(RunsDone());
    const std::vector<uint32_t> expected = ScanWoodenPoles();
    ASSERT_GE(expected.size(), 2u);
    EXPECT_EQ(recorder.highlighted, expected);

    // The report shows in the Report bar, one row per pole in Ngr# order, each naming its view.
    auto* reportView = dynamic_cast<CReportView*>(app->GetFrame()->GetReportBar()->GetReportView());
    ASSERT_NE(reportView, nullptr);
    const CReportTable* table = reportView->GetTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetTitle(), "Wooden Poles");
    ASSERT_EQ(table->GetColumnCount(), 5u);
    std::vector<uint32_t> rows;
    for (size_t row = 0; row < table->GetRowCount(); ++row) {
        rows.push_back(table->GetRowId(row));
        EXPECT_EQ(table->CellText(row, 0), std::to_string(table->GetRowId(row)));
        EXPECT_EQ(table->CellText(row, 3).substr(0, 4), "Wood");
    }
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(reportView->GetMapViewName(), view->GetViewName());
    EXPECT_TRUE(app->GetFrame()->GetDockBar(kReportBarId)->isVisible());
    EXPECT_TRUE(RecentEntries().empty());  // WM_RUN_QUERY leaves the recent queries alone
    view->removeEventFilter(&recorder);
}

TEST_F(QueryRunApp, ExecuteQueryAndTheRecentQueriesKeepTheList) {
    CKorvoView* view = Open("Sample Network");
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(ui_testing::PumpUntil([&] { return view->IsReady(); }, 30000));
    CMainFrame& frame = *app->GetFrame();
    const std::string woodenPoles = sample.report.queryPaths[0];
    const std::string gone = folder.Path("sample/Gone.QRY");
    ASSERT_TRUE(QFile::copy(QString::fromStdString(woodenPoles), QString::fromStdString(gone)));

    // Execute Query asks in the configuration's query folder and puts the query first.
    queries.queryFile = woodenPoles;
    ASSERT_TRUE(frame.ExecuteCommand(ID_TOOLS_EXECUTE_QUERY));
    ASSERT_EQ(queries.fileFolders.size(), 1u);
    EXPECT_EQ(queries.fileFolders[0], std::string(view->GetConfiguration().QueryDocDir.GetString()));
    queries.queryFile = gone;
    ASSERT_TRUE(frame.ExecuteCommand(ID_TOOLS_EXECUTE_QUERY));
    EXPECT_EQ(RecentEntries(), (std::vector<std::string>{gone, woodenPoles}));
    ASSERT_TRUE(RunsDone());

    // A recent query that starts moves to the top.
    ASSERT_TRUE(frame.ExecuteCommand(ID_RECENT_QUERY_FIRST + 1));
    EXPECT_EQ(RecentEntries(), (std::vector<std::string>{woodenPoles, gone}));
    // One whose file is gone still opens the dialog, which says so; the entry stays, now at the top.
    ASSERT_TRUE(QFile::remove(QString::fromStdString(gone)));
    queries.messages.clear();
    ASSERT_TRUE(frame.ExecuteCommand(ID_RECENT_QUERY_FIRST + 1));
    EXPECT_EQ(queries.messages, std::vector<std::string>{"Error retrieving query!"});
    EXPECT_EQ(RecentEntries(), (std::vector<std::string>{gone, woodenPoles}));

    // In a view whose configuration has no records format an entry cannot start and leaves the list.
    CConfiguration noFormat;
    ASSERT_TRUE(noFormat.ReadProfile(*sample.profile, "Sample Network"));
    noFormat.ConfigurationName = "No Format";
    noFormat.DatabaseFormatFile = folder.Path("sample/missing.fmt").c_str();
    ASSERT_TRUE(noFormat.WriteProfile(*sample.profile));
    CKorvoView* bare = Open("No Format");
    ASSERT_NE(bare, nullptr);
    ASSERT_TRUE(ui_testing::PumpUntil([&] { return bare->IsReady(); }, 30000));
    ASSERT_EQ(bare->GetDbFormat(), nullptr);
    queries.messages.clear();
    ASSERT_TRUE(frame.ExecuteCommand(ID_RECENT_QUERY_FIRST + 1));
    EXPECT_EQ(queries.messages, std::vector<std::string>{"Failed to load query.\n"});
    EXPECT_EQ(RecentEntries(), std::vector<std::string>{gone});
}

TEST_F(QueryRunApp, AQueryToolWithoutAMapWindowOpensTheQuerysLastDocument) {
    CKorvoView* view = Open("Sample Network");
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(ui_testing::PumpUntil([&] { return view->IsReady(); }, 30000));
    const std::string woodenPoles = sample.report.queryPaths[0];
    const std::string document = view->GetDocument()->GetPathName();
    ui::SendMessage(view, WM_RUN_QUERY, reinterpret_cast<uintptr_t>(woodenPoles.c_str()), 0);
    ASSERT_TRUE(RunsDone());
    EXPECT_EQ(CQueryFile::GetLastDocument(woodenPoles.c_str()), document.c_str());

    // The drawing closes, and its query dialog with its view.
    app->GetDocTemplates()[0]->CloseAllDocuments();
    ASSERT_TRUE(ui_testing::PumpUntil([] { return FindWindowsByClass<CQueryDialog>().empty(); }));
    ASSERT_EQ(app->GetFrame()->GetActiveView(), nullptr);

    CMainFrame& frame = *app->GetFrame();
    frame.GetUserTools().Tools().push_back({"Wooden poles", woodenPoles, "", ""});
    ASSERT_TRUE(frame.ExecuteCommand(ID_USER_TOOL_FIRST));
    auto* reopened = dynamic_cast<CKorvoView*>(frame.GetActiveView());
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->GetDocument()->GetPathName(), document);
    ASSERT_TRUE(RunsDone());
    const std::vector<CQueryDialog*> dialogs = FindWindowsByClass<CQueryDialog>();
    ASSERT_EQ(dialogs.size(), 1u);  // three or more hits: it waits for Next
    EXPECT_EQ(dialogs[0]->GetResults(), ScanWoodenPoles());
}

}  // namespace
