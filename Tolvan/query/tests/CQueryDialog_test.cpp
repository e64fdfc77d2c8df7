// Tests of the query run dialog offscreen, over a set written by the sample writers and a fake map view
// that records the messages it receives: the format check, the write-back of "Last Document", locate with
// Next and Previous, the runs that end the dialog by themselves, the report, the polygon step, the
// loading failures, and the view closing while the prompt waits.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPushButton>
#include <QTest>

#include <sys/stat.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "config/CConfiguration.h"
#include "kernel/StringTable.h"
#include "kernel_testing/TempFolder.h"
#include "query/CQueryDialog.h"
#include "query/CQueryFile.h"
#include "query/CQueryRunView.h"
#include "query_testing/RecordingQueryServices.h"
#include "shell/CKorvoDoc.h"
#include "support/QuerySampleSet.h"
#include "ui/AnsiText.h"
#include "ui/Messages.h"
#include "ui_testing/QtTestEnvironment.h"
#include "vn_draw/CKorvoViewInterface.h"

namespace {

using namespace sample_values;
using query_testing::RecordingQueryServices;

struct Message {
    uint32_t message;
    uintptr_t wParam;
    intptr_t lParam;
};

// A map view as the run sees it: the set's drawing and format, a document with a path, and every
// message it receives.
class FakeQueryView : public ui::CMessageReceiver<QWidget>, public CQueryRunView {
  public:
    // Borrows the drawing and the format. Both belong to the sample set, so the view has to go
    // before the set does.
    FakeQueryView(VN_Document* core, const VN_DbFormat* format, std::string formatFile)
        : m_core(core), m_format(format) {
        configuration.DatabaseFormatFile = formatFile.c_str();
        document.SetPathName("/maps/plan.grf, Sample", false);
        resize(400, 300);
    }
    intptr_t OnMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override {
        // Messages are only recorded, never acted on, so a test can check their order and
        // parameters afterwards.
        messages.push_back({message, wParam, lParam});
        return 1;
    }
    QWidget* GetViewWidget() override { return this; }
    VN_Document* GetCoreDocument() const override { return m_core; }
    const VN_DbFormat* GetDbFormat() const override { return m_format; }
    const CConfiguration& GetConfiguration() const override { return configuration; }
    CKorvoDoc* GetKorvoDoc() const override { return &document; }
    std::string GetViewName() const override { return "CKorvoView 7"; }

    // Filters by message and keeps the order of arrival, which gives the record numbers
    // highlighted or located one after another.
    std::vector<uint32_t> Received(uint32_t message) const {
        std::vector<uint32_t> numbers;
        for (const Message& m : messages)
            if (m.message == message) numbers.push_back(static_cast<uint32_t>(m.wParam));
        return numbers;
    }

    CConfiguration configuration;
    // Mutable because the const GetKorvoDoc hands out a pointer through which the document can be
    // changed.
    mutable CKorvoDoc document;
    std::vector<Message> messages;

  private:
    VN_Document* m_core;
    const VN_DbFormat* m_format;
};

// The contents of a query file. As it stands it finds the wooden poles in the whole database,
// highlights them and locates them; a test changes only what it is about.
struct QuerySpec {
    std::string expression = "[POLE_TYPE] = Wood";
    std::string dbf = "schema.fmt";
    // Tells whether the record type is written at all, not which type; a file without it must fail
    // to load.
    bool recordType = true;
    bool hilite = true;
    bool locate = true;
    bool report = false;
    bool entire = true;
    bool findAll = false;
    // Field number and heading of each report column.
    std::vector<std::pair<int32_t, std::string>> columns;
};

// Three wooden poles, one of steel and one of concrete without graphics; the first four link to the
// network's pole symbols, the first and third inside the first district.
class QueryDialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The tests compare whole message texts, so the language must not depend on the machine.
        kernel::SetResourceLanguage(kernel::ResourceLanguage::English);
        set = std::make_unique<QuerySampleSet>(folder);
        ASSERT_GE(set->Fences().size(), 2u);
        // Two poles inside the first district, two outside, one without graphics.
        const CBox district = set->Fences()[0].box;
        std::vector<const QuerySampleSet::Symbol*> in;
        std::vector<const QuerySampleSet::Symbol*> out;
        for (const QuerySampleSet::Symbol& s : set->Symbols()) {
            // The comparisons are strict: a symbol on the district's border counts as outside.
            const bool inside =
                s.x > district.x1 && s.x < district.x2 && s.y > district.y1 && s.y < district.y2;
            (inside ? in : out).push_back(&s);
        }
        ASSERT_GE(in.size(), 2u);
        ASSERT_GE(out.size(), 2u);
        // Inside and outside alternate, so poles 0 and 2 lie in the district, 1 and 3 do not, and
        // 4 has no symbol. The tests name the poles by these positions.
        const QuerySampleSet::Symbol* symbols[] = {in[0], out[0], in[1], out[1], nullptr};
        const std::pair<const char*, int32_t> poles[] = {
            {"Wood", 10}, {"Wood", 20}, {"Wood", 30}, {"Steel", 40}, {"Concrete", 50}};
        for (size_t i = 0; i < 5; ++i)
            set->AddPole({Text(poles[i].first), Long(poles[i].second)}, symbols[i]);
        // The poles are all added before the set is opened, and the view takes its drawing and
        // format only after that.
        set->Open();
        view = std::make_unique<FakeQueryView>(&set->Doc(), &set->Format(), folder.Path("schema.fmt"));
    }
    void TearDown() override {
        // A dialog that has deleted itself has already cleared the QPointer, so it is not deleted
        // twice. One that still waits is deleted here, while the view and the set it works with
        // are alive.
        if (dialog) delete dialog.data();
    }

    // Writes the query into the temporary folder and returns its full path.
    std::string WriteQuery(const std::string& name, const QuerySpec& spec) {
        const std::string path = folder.Path(name);
        CQueryFile query;
        CZEB_PropertyBag& bag = query.GetBag();
        bag.SetString(CQueryFile::kDbf, spec.dbf.c_str());
        // Left out altogether when the spec says so, since a missing property is what the loading
        // test needs.
        if (spec.recordType) bag.SetLong(CQueryFile::kRecordType, QuerySampleSet::kPole);
        bag.SetString(CQueryFile::kExpression, spec.expression.c_str());
        bag.SetBool(CQueryFile::kHilite, spec.hilite);
        bag.SetBool(CQueryFile::kLocate, spec.locate);
        bag.SetBool(CQueryFile::kReport, spec.report);
        bag.SetBool(CQueryFile::kEntire, spec.entire);
        bag.SetBool(CQueryFile::kFindAll, spec.findAll);
        std::vector<int32_t> fields;
        std::vector<CZEB_String> names;
        // Splits the pairs into two parallel lists: entry i of the fields belongs to entry i of
        // the names.
        for (const auto& [field, heading] : spec.columns) {
            fields.push_back(field);
            names.emplace_back(heading.c_str());
        }
        const auto count = static_cast<int32_t>(fields.size());
        // Without columns none of the three column properties is written.
        if (count > 0) {
            bag.SetLongs(CQueryFile::kColumnFields, fields.data(), count);
            bag.SetStrings(CQueryFile::kColumnNames, names.data(), count);
            bag.SetLong(CQueryFile::kColumnCount, count);
        }
        // EXPECT and not ASSERT: the fatal form returns without a value, which this function can't
        // do.
        EXPECT_TRUE(query.Write(path.c_str()));
        return path;
    }

    // Starts the dialog and delivers the message with which it starts its run; the dialog then ends itself
    // (or not) from the event loop, in Ended.
    int Run(const std::string& path, bool loads = true) {
        // On the heap because the dialog deletes itself when it ends. The QPointer then turns
        // null, which is what Ended looks for.
        dialog = new CQueryDialog;
        const int started = dialog->Execute(*view, false, path);
        // A dialog that did not start won't end itself, so it is deleted here.
        if (started == 0) {
            delete dialog.data();
            return 0;
        }
        // Delivers only this kind of message and only to this dialog. The run takes place, but the
        // events that end the dialog stay queued, so a test can look at results and status before
        // calling Ended.
        QCoreApplication::sendPostedEvents(dialog.data(), ui::CMessageEvent::EventType());
        // A dialog that is already gone counts as one that did not run. Pass false for loads when
        // the file must be refused.
        EXPECT_EQ(dialog && dialog->HasRun(), loads);
        return started;
    }
    // A few rounds of the event loop: a dialog that ends itself is gone afterwards.
    bool Ended() {
        // Stops as soon as the dialog is gone. A dialog that survives all rounds is taken to be
        // waiting for the user.
        for (int i = 0; i < 3 && dialog; ++i)
            ui_testing::PumpOnce();
        return dialog.isNull();
    }
    // Needs a live dialog; after Ended has returned true there is nothing to search.
    QPushButton* Button(uint32_t id) const { return dialog->findChild<QPushButton*>(QString::number(id)); }
    // Turns positions in the fixture's table of poles into the record numbers that the results and
    // messages carry.
    std::vector<uint32_t> Poles(std::initializer_list<size_t> indexes) const {
        std::vector<uint32_t> ngr;
        for (const size_t i : indexes)
            ngr.push_back(set->Ngr(i));
        return ngr;
    }
    std::string Status() const { return dialog ? ui::ToAnsi(dialog->GetStatusText()) : std::string(); }

    tolvan_testing::TempFolder folder{tolvan_testing::TempFolder::Tmpdir::Inside};
    // Declared before the view, so it is destroyed after it; the view points into the set's
    // drawing and format.
    std::unique_ptr<QuerySampleSet> set;
    std::unique_ptr<FakeQueryView> view;
    RecordingQueryServices services;
    QPointer<CQueryDialog> dialog;
};

TEST_F(QueryDialogTest, TheFormatFileMustHaveTheSameNameWhateverItsFolderAndExtension) {
    struct Case {
        const char* dbf;
        bool runs;
    };
    // The view's file is schema.fmt, and only the bare name counts. Case is ignored and both kinds
    // of slash end a folder, so "C:\Maps\SCHEMA.FMT" matches. An empty name matches nothing.
    const Case cases[] = {{"schema.fmt", true},           {"/elsewhere/schema.fmt", true},
                          {"C:\\Maps\\SCHEMA.FMT", true}, {"schema.dbf", true},
                          {"/maps/Other.fmt", false},     {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dbf);
        services.messages.clear();
        QuerySpec spec;
        spec.dbf = c.dbf;
        spec.locate = false;
        // Execute returns 1 for a refused file too, because the dialog opens to show the failure.
        // Whether the query ran is told by c.runs, which Run checks.
        ASSERT_EQ(Run(WriteQuery("format.qry", spec), c.runs), 1);
        if (c.runs) {
            EXPECT_TRUE(services.messages.empty());
            EXPECT_TRUE(Ended());  // without Locate the run ends the dialog
        } else {
            // The message gives the required path in lower case: "/maps/Other.fmt" appears as
            // "/maps/other.fmt".
            std::string lower = c.dbf;
            for (char& ch : lower)
                ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            ASSERT_EQ(services.messages.size(), 1u);
            EXPECT_EQ(services.messages[0],
                      "This query requires the following database format file:\n" + lower);
            EXPECT_EQ(Status(), "Failed to load query.\n");
            EXPECT_FALSE(Ended());  // stays until the user closes it
            EXPECT_TRUE(Button(CQueryDialog::kCancelId)->isEnabled());
            // The refused dialog does not end itself, and the next Run would overwrite the only
            // pointer to it.
            delete dialog.data();
        }
    }
}

TEST_F(QueryDialogTest, LastDocumentIsWrittenOncePerNewDocument) {
    QuerySpec spec;
    spec.locate = false;
    const std::string path = WriteQuery("last.qry", spec);
    // The file is replaced when it is written back, not changed in place, so a new inode number
    // shows a write and the same number shows that none took place.
    auto inode = [&] {
        struct stat st {};
        EXPECT_EQ(::stat(path.c_str(), &st), 0);
        return st.st_ino;
    };
    const auto written = inode();
    ASSERT_EQ(Run(path), 1);
    EXPECT_EQ(CQueryFile::GetLastDocument(path.c_str()), "/maps/plan.grf, Sample");
    const auto first = inode();
    EXPECT_NE(first, written);  // the write-back replaced the file
    // The first dialog must be gone before Run stores the next one in the same pointer.
    ASSERT_TRUE(Ended());
    ASSERT_EQ(Run(path), 1);
    EXPECT_EQ(inode(), first);  // the same document: not written again
    ASSERT_TRUE(Ended());
    // Only the document's path changes, and that is enough for one more write.
    view->document.SetPathName("/maps/other.grf", false);
    ASSERT_EQ(Run(path), 1);
    EXPECT_EQ(CQueryFile::GetLastDocument(path.c_str()), "/maps/other.grf");
    EXPECT_NE(inode(), first);
}

TEST_F(QueryDialogTest, ThreeLocatedHitsStepWithNextAndPrevious) {
    // The default spec: wooden poles, highlight and locate on, whole database.
    ASSERT_EQ(Run(WriteQuery("wood.qry", {})), 1);
    ASSERT_TRUE(dialog);
    const std::vector<uint32_t> wood = Poles({0, 1, 2});
    EXPECT_EQ(dialog->GetResults(), wood);
    // Every hit highlighted in the view's own drawing, then the first located in the core document.
    std::vector<Message> received = view->messages;
    // Three highlights and one zoom. All hits are highlighted first, and only the first hit is
    // located until the user steps on.
    ASSERT_EQ(received.size(), 4u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(received[i].message, WM_HIGHLIGHT_NGR);
        EXPECT_EQ(received[i].wParam, wood[i]);
        EXPECT_EQ(received[i].lParam, 0);
    }
    EXPECT_EQ(received[3].message, WM_ZOOM_TO_NGR);
    EXPECT_EQ(received[3].wParam, wood[0]);
    // Here lParam names the core document, while a highlight passes 0.
    EXPECT_EQ(received[3].lParam, reinterpret_cast<intptr_t>(&set->Doc()));
    EXPECT_EQ(Status(), "Complete. \n1 of 3 items found.");
    EXPECT_TRUE(Button(CQueryDialog::kNextId)->isEnabled());
    EXPECT_FALSE(Button(CQueryDialog::kPreviousId)->isEnabled());
    EXPECT_EQ(Button(CQueryDialog::kCancelId)->text(), "Close");

    // Two steps lead from hit 1 to hit 3. There Next is disabled, just as Previous is at hit 1; on
    // hit 2 both are enabled.
    QTest::mouseClick(Button(CQueryDialog::kNextId), Qt::LeftButton);
    QTest::mouseClick(Button(CQueryDialog::kNextId), Qt::LeftButton);
    EXPECT_EQ(Status(), "Complete. \n3 of 3 items found.");
    EXPECT_FALSE(Button(CQueryDialog::kNextId)->isEnabled());
    EXPECT_TRUE(Button(CQueryDialog::kPreviousId)->isEnabled());
    QTest::mouseClick(Button(CQueryDialog::kPreviousId), Qt::LeftButton);
    EXPECT_EQ(Status(), "Complete. \n2 of 3 items found.");
    EXPECT_TRUE(Button(CQueryDialog::kNextId)->isEnabled());
    EXPECT_TRUE(Button(CQueryDialog::kPreviousId)->isEnabled());
    // The hit shown at the start, two steps forward and one back: 1, 2, 3, 2. Each step sends one
    // zoom.
    EXPECT_EQ(view->Received(WM_ZOOM_TO_NGR), (std::vector<uint32_t>{wood[0], wood[1], wood[2], wood[1]}));
    EXPECT_FALSE(Ended());  // two or more located hits keep the dialog
    QTest::mouseClick(Button(CQueryDialog::kCancelId), Qt::LeftButton);
    EXPECT_TRUE(Ended());
}

TEST_F(QueryDialogTest, TheViewClosingEndsADialogThatWaitsForNext) {
    ASSERT_EQ(Run(WriteQuery("wood.qry", {})), 1);
    EXPECT_FALSE(Ended());
    // Nobody presses Close here. Losing the view alone has to end the dialog.
    view.reset();
    EXPECT_TRUE(Ended());
}

TEST_F(QueryDialogTest, RunsWithoutAStepToTakeEndTheDialog) {
    struct Case {
        const char* name;
        const char* expression;
        bool locate;
        size_t hits;
        bool noItemsMessage;
    };
    // Two located hits are the least that keep the dialog open. "No items" is reported only for a
    // search that worked and found nothing; the unknown field of the last row fails the search and
    // brings no such message.
    const Case cases[] = {
        {"one located hit", "[POLE_TYPE] = Steel", true, 1, false},
        {"no locate", "[POLE_TYPE] = Wood", false, 3, false},
        {"no hits", "[POLE_TYPE] = Granite", true, 0, true},
        {"a failed search", "[NOSUCH] = 1", true, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        services.messages.clear();
        // One view serves all the rows, so the messages of the row before must go.
        view->messages.clear();
        QuerySpec spec;
        spec.expression = c.expression;
        spec.locate = c.locate;
        ASSERT_EQ(Run(WriteQuery("ends.qry", spec)), 1);
        // The run is over but the dialog is still there, since it ends from the event loop; its
        // results can be read until then.
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->GetResults().size(), c.hits);
        // A single hit is located too, although there is nothing to step to.
        EXPECT_EQ(view->Received(WM_ZOOM_TO_NGR).size(), c.locate && c.hits > 0 ? 1u : 0u);
        EXPECT_EQ(services.messages, c.noItemsMessage
                                         ? std::vector<std::string>{"Query complete.  No items were found."}
                                         : std::vector<std::string>{});
        // A search at position 0 only, so it tests that the status begins with this text. It does
        // so in all four rows, the failed search included.
        EXPECT_EQ(Status().rfind("Complete. \n", 0), 0u) << Status();
        EXPECT_TRUE(Ended());
    }
}

TEST_F(QueryDialogTest, TheReportGoesToTheReportBarsViewWithTheViewsName) {
    QuerySpec spec;
    spec.report = true;
    spec.locate = false;
    spec.columns = {{-1, "Ngr#"}, {2, "Height"}, {-2, "Position"}};
    ASSERT_EQ(Run(WriteQuery("Wooden Poles.qry", spec)), 1);
    const CReportTable* table = services.reportView.GetTable();
    ASSERT_NE(table, nullptr);
    // The title is the query file's name without folder and extension.
    EXPECT_EQ(table->GetTitle(), "Wooden Poles");
    ASSERT_EQ(table->GetRowCount(), 3u);
    EXPECT_EQ(table->GetColumnCount(), 3u);
    EXPECT_EQ(services.reportView.GetMapViewName(), "CKorvoView 7");
    // The report gets the view's own document, the one with the path, not the core drawing.
    EXPECT_EQ(services.reportView.GetReportDocument(), &view->document);
    EXPECT_EQ(services.reportBarShown, 1);
    EXPECT_TRUE(Ended());
}

TEST_F(QueryDialogTest, CancelInTheChooserEndsTheRunWithoutASearch) {
    QuerySpec spec;
    spec.expression = "[HEIGHT] > [User_Select]";
    spec.entire = false;
    // An answer for [User_Select] is ready but must not be asked for: the polygon is chosen before
    // the prompt, and cancelling there skips the prompt as well. No polygon is set in the
    // services, which is what cancels the chooser.
    services.value = "5";
    ASSERT_EQ(Run(WriteQuery("district.qry", spec)), 1);
    ASSERT_EQ(services.offeredPolygons.size(), 1u);
    EXPECT_EQ(services.offeredPolygons[0].size(), set->Fences().size());
    EXPECT_TRUE(services.prompts.empty());
    EXPECT_TRUE(view->messages.empty());
    EXPECT_TRUE(dialog->GetResults().empty());
    EXPECT_EQ(Status(), "Complete. \n0 of 0 items found.");
    EXPECT_TRUE(Ended());
}

TEST_F(QueryDialogTest, AChosenPolygonKeepsOnlyTheRecordsInsideIt) {
    std::vector<VN_Field> polygons;
    ASSERT_EQ(set->Doc().GetPolygons(polygons), vn_ret::Success);
    // The services pick a polygon by its position in the offered list, so the first district's
    // position is looked up by its Gr#.
    for (size_t i = 0; i < polygons.size(); ++i)
        if (polygons[i].GetIndex() == set->Fences()[0].gr) services.polygon = i;
    // If none were found, the chooser would be cancelled and the test would check something else.
    ASSERT_TRUE(services.polygon.has_value());
    QuerySpec spec;
    // All heights are from 10 to 50, so every pole passes the expression and the polygon alone
    // decides. Poles 0 and 2 remain; pole 4 has no graphics and drops out with the two outside.
    spec.expression = "[HEIGHT] > 0";
    spec.entire = false;
    spec.locate = false;
    ASSERT_EQ(Run(WriteQuery("district.qry", spec)), 1);
    EXPECT_EQ(services.offeredPolygons.size(), 1u);
    EXPECT_EQ(view->Received(WM_HIGHLIGHT_NGR), Poles({0, 2}));
}

TEST_F(QueryDialogTest, LoadingFailuresKeepTheDialogWithTheirStatus) {
    struct Case {
        const char* name;
        std::string path;
        const char* status;
        const char* message;
    };
    QuerySpec broken;
    broken.expression = "[HEIGHT] >";
    QuerySpec untyped;
    untyped.recordType = false;
    // A file that can't be read and one without a record type look alike to the user. A query
    // whose expression does not parse has its own status and message.
    const Case cases[] = {
        {"missing file", folder.Path("none.qry"), "Failed to load query.\n", "Error retrieving query!"},
        {"no record type", WriteQuery("untyped.qry", untyped), "Failed to load query.\n",
         "Error retrieving query!"},
        {"bad expression", WriteQuery("broken.qry", broken), "Invalid query expression.\n",
         "Error initializing expression tree!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        services.messages.clear();
        // Run is not used: these failures are reported by Execute itself, before the message that
        // would start the run is delivered.
        dialog = new CQueryDialog;
        ASSERT_EQ(dialog->Execute(*view, false, c.path), 1);
        EXPECT_EQ(Status(), c.status);
        EXPECT_EQ(services.messages, std::vector<std::string>{c.message});
        EXPECT_FALSE(Ended());
        EXPECT_FALSE(dialog->HasRun());
        EXPECT_TRUE(view->messages.empty());
        delete dialog.data();
    }
}

TEST_F(QueryDialogTest, ExecuteFailsWithoutAFormatOrAChosenFile) {
    FakeQueryView bare(&set->Doc(), nullptr, "schema.fmt");
    // The dialogs that fail to start are held by a unique_ptr, since Execute returning 0 leaves
    // them with the caller.
    auto first = std::make_unique<CQueryDialog>();
    EXPECT_EQ(first->Execute(bare, false, WriteQuery("wood.qry", {})), 0);
    EXPECT_EQ(services.messages, std::vector<std::string>{"Failed to load query.\n"});

    auto second = std::make_unique<CQueryDialog>();
    // With true the path is the folder in which the file dialog opens; with false it is the query
    // file itself. No file is set in the services yet, so the file dialog counts as cancelled.
    EXPECT_EQ(second->Execute(*view, true, "/queries"), 0);  // the file dialog cancelled
    EXPECT_EQ(services.fileFolders, std::vector<std::string>{"/queries"});
    services.queryFile = WriteQuery("chosen.qry", {});
    // This one starts, so it may delete itself and must not be held by a unique_ptr. TearDown
    // deletes it if it is still there.
    dialog = new CQueryDialog;
    EXPECT_EQ(dialog->Execute(*view, true, "/queries"), 1);
    EXPECT_EQ(dialog->GetQueryPath(), *services.queryFile);
}

TEST_F(QueryDialogTest, TheViewClosingDuringThePromptEndsTheRun) {
    QuerySpec spec;
    // The right side alone would find the wooden poles. Empty results therefore show that the
    // whole search was given up, not just the comparison with the prompt.
    spec.expression = "[HEIGHT] > [User_Select] | [POLE_TYPE] = Wood";
    services.value = "15";
    // The view goes, and its drawing with it.
    services.duringPrompt = [&] {
        view.reset();
        set.reset();
    };
    ASSERT_EQ(Run(WriteQuery("prompt.qry", spec)), 1);
    ASSERT_EQ(services.prompts.size(), 1u);
    // The dialog may be gone by now or still wait for the event loop; either is right as long as
    // it has no results.
    EXPECT_TRUE(dialog.isNull() || dialog->GetResults().empty());
    EXPECT_TRUE(Ended());
}

}  // namespace

namespace {

// A drawing whose index names no polygon: a query limited to a polygon runs over the whole database.
TEST(QueryDialogNoPolygonsTest, NoPolygonsSearchesEverything) {
    kernel::SetResourceLanguage(kernel::ResourceLanguage::English);
    tolvan_testing::TempFolder folder{tolvan_testing::TempFolder::Tmpdir::Inside};
    // The false gives a set whose index names no polygon.
    QuerySampleSet set(folder, false);
    set.AddPole({Text("Wood"), Long(10)});
    set.AddPole({Text("Wood"), Long(20)});
    set.Open();
    FakeQueryView view(&set.Doc(), &set.Format(), folder.Path("schema.fmt"));
    RecordingQueryServices services;
    const std::string path = folder.Path("district.qry");
    CQueryFile query;
    query.GetBag().SetString(CQueryFile::kDbf, "schema.fmt");
    query.GetBag().SetLong(CQueryFile::kRecordType, QuerySampleSet::kPole);
    query.GetBag().SetString(CQueryFile::kExpression, "[POLE_TYPE] = Wood");
    query.GetBag().SetBool(CQueryFile::kHilite, 1);
    // Asks for a polygon, which this drawing can't offer.
    query.GetBag().SetBool(CQueryFile::kEntire, 0);
    ASSERT_TRUE(query.Write(path.c_str()));

    QPointer<CQueryDialog> dialog = new CQueryDialog;
    ASSERT_EQ(dialog->Execute(view, false, path), 1);
    QCoreApplication::sendPostedEvents(dialog.data(), ui::CMessageEvent::EventType());
    ASSERT_TRUE(dialog && dialog->HasRun());
    EXPECT_EQ(services.messages, std::vector<std::string>{"No polygons defined!"});
    // The user gets a message in place of an empty chooser, and the search goes on without a
    // limit, so both poles are highlighted.
    EXPECT_TRUE(services.offeredPolygons.empty());
    EXPECT_EQ(view.Received(WM_HIGHLIGHT_NGR), (std::vector<uint32_t>{set.Ngr(0), set.Ngr(1)}));
    // Waits until the dialog has deleted itself, because the view, the services and the set are
    // locals that are destroyed when the test returns.
    EXPECT_TRUE(ui_testing::PumpUntil([&] { return dialog.isNull(); }));
}

}  // namespace
