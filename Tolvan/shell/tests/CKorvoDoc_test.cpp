// The document: a failed open with 23 over its causes in the error dialog; the analysis cache (miss,
// empty blob, stale, zero times, a future file time, the stored configuration for "<Auto>", no
// keeper, a damaged blob); its views (EnumViews, SendToView, BroadcastToViews, the View Configuration
// dialog reaching them, a joined pane that none of them takes for a map view); a close refused while an
// automation object refers to it; and the mapping of an external selection.
#include "shell/CKorvoDoc.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QTreeWidget>

#include "TolvanCore/CZEB_ErrorStack.h"
#include "VN_Doc/VN_LayerHandler.h"
#include "VN_Doc_testing/DocumentTestSet.h"
#include "archive/Archive.h"
#include "config/CConfiguration.h"
#include "kernel/MemoryProfile.h"
#include "kernel/StringTable.h"
#include "shell/CKorvoErrorDialog.h"
#include "shell/CTolvanAutoDocInterface.h"
#include "shell/configdlg/CConfigurationDialogModel.h"
#include "shell/configdlg/CKorvoDocViews.h"
#include "shell_testing/ConfigDialogFakes.h"
#include "shell_testing/FakeMapView.h"
#include "shell_testing/HeadlessAnalysis.h"
#include "shell_testing/MemoryDrawingInfo.h"
#include "ui/CDocTemplate.h"
#include "ui/CMDIChildWnd.h"
#include "ui/CMDIFrameWnd.h"
#include "ui/CView.h"
#include "ui/CWinApp.h"
#include "ui_testing/QtTestEnvironment.h"
#include "vn_draw/CKorvoViewInterface.h"

namespace {

using shell_testing::MemoryDrawingInfo;

// Builds an analysis blob as the keeper stores it: the used levels first, then the used fcodes,
// with nothing between them. The document reads them back in that order, so a change on either
// side must be made on both.
std::vector<uint8_t> UsedSetsBlob(int16_t level, int16_t fcode) {
    VN_LayerHandler levels, fcodes;
    levels.SetUsed(level);
    fcodes.SetUsed(fcode);
    CArchive ar;
    levels.SerializeUsed(ar);
    fcodes.SerializeUsed(ar);
    return ar.TakeBuffer();
}

// The file must exist, as the result of stat is not checked. The nanoseconds are kept, because the
// cache compares this time with the stored one and whole seconds could turn their order round.
CFileTime MtimeOf(const std::string& path) {
    struct stat st {};
    stat(path.c_str(), &st);
    return CFileTime::FromUnix(st.st_mtim.tv_sec, static_cast<uint32_t>(st.st_mtim.tv_nsec));
}

// Gives the file an access and a modification time relative to the current clock; 3600 puts both
// an hour into the future.
void SetMtime(const std::string& path, int64_t secondsFromNow) {
    timespec times[2];
    clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec += secondsFromNow;
    times[1] = times[0];
    utimensat(AT_FDCWD, path.c_str(), times, 0);
}

// The document's hooks for a test: the in-memory keeper (or none), the error dialog's tree taken from
// the stack, and the analysis run headless.
class DocumentTest : public ::testing::Test {
  protected:
    void SetUp() override {
        kernel::SetResourceLanguage(kernel::ResourceLanguage::English);
        profile->WriteString("Sample Network", "ConfigurationName", "Sample Network");
        m_previousProfile = kernel::ApplicationProfile();
        kernel::SetApplicationProfile(profile);
        set.AddMarkerPerCell();
        path = set.Write();
        CKorvoDoc::Hooks hooks;
        // The flag is read at each call and not when the hook is made, so a test may switch the
        // keeper off after this set-up has run.
        hooks.findDrawingInfoReceiver = [this]() -> QObject* { return withKeeper ? &keeper : nullptr; };
        hooks.showErrors = [this] {
            // The records are copied before the dialog is built, so the tests see the stack just
            // as the document left it.
            shown.push_back(theErrorStack.Snapshot());
            CKorvoErrorDialog dialog;
            QTreeWidgetItem* top = dialog.GetTree()->topLevelItem(0);
            shownTop.push_back(top != nullptr ? top->text(0).toStdString() : std::string());
            std::string cause;  // the first item below the top that is a record, not its extended data
            // Stops at the first child that gives a text, so only the topmost cause is kept.
            for (int i = 0; top != nullptr && i < top->childCount() && cause.empty(); ++i) {
                if (top->child(i)->text(0) != "Extended error data")
                    cause = top->child(i)->text(0).toStdString();
            }
            // Pushed even when no cause was found, so that shown, shownTop and shownBelow keep one
            // entry per call and the same index.
            shownBelow.push_back(cause);
        };
        hooks.runAnalysis = [this](VN_Document& core, VN_LayerHandler& levels, VN_LayerHandler& fcodes,
                                   int32_t& total) {
            // Counting the runs is how the tests tell a cache hit from a miss: a hit leaves the
            // count alone.
            ++analyses;
            return shell_testing::RunAnalysisHeadless(core, levels, fcodes, total);
        };
        m_previousHooks = CKorvoDoc::SetHooks(std::move(hooks));
        ClearErrors();
    }
    void TearDown() override {
        // The hooks hold a pointer to this fixture, so they must be replaced before it is
        // destroyed.
        CKorvoDoc::SetHooks(std::move(m_previousHooks));
        kernel::SetApplicationProfile(m_previousProfile);
        ClearErrors();
    }

    std::shared_ptr<kernel::MemoryProfile> profile = std::make_shared<kernel::MemoryProfile>();
    tolvan_testing::DocumentTestSet set;
    std::string path;
    MemoryDrawingInfo keeper;
    bool withKeeper = true;
    int analyses = 0;
    std::vector<std::vector<CZEB_ErrorRecord>> shown;
    std::vector<std::string> shownTop, shownBelow;

  private:
    CKorvoDoc::Hooks m_previousHooks;
    std::shared_ptr<kernel::Profile> m_previousProfile;
};

TEST_F(DocumentTest, MissingFileShowsTwentyThreeOverItsCauses) {
    CKorvoDoc document;
    const std::string missing = set.Folder() + "missing.grf";
    EXPECT_FALSE(document.OnOpenDocument(missing + ", Sample Network"));
    ASSERT_EQ(shown.size(), 1u);
    const std::vector<CZEB_ErrorRecord>& records = shown[0];
    ASSERT_GE(records.size(), 2u);
    // The newest record is the last one. The document adds its own error after the lower layers
    // have added theirs, and the dialog turns this round, showing it at the top with the causes
    // beneath.
    EXPECT_EQ(records.back().GetId(), CKorvoDoc::kOpenFailedError);
    EXPECT_EQ(records.back().GetSeverity(), 3u);
    EXPECT_STREQ(records.back().GetModule(), "KorvoDoc");
    EXPECT_EQ(shownTop[0], "Failed to open document " + missing);
    EXPECT_FALSE(shownBelow[0].empty());  // a lower layer's record beneath it
    EXPECT_EQ(analyses, 0);
}

TEST_F(DocumentTest, CacheTable) {
    const std::vector<uint8_t> blob = UsedSetsBlob(-7, 9);
    const CFileTime written = MtimeOf(path);
    // Ten million ticks before the file's last write, so an entry with this time is older than the
    // drawing and must not be used.
    const CFileTime older = CFileTime::FromTicks(written.Ticks() - 10'000'000);
    struct Case {
        const char* what;
        bool entry;
        MemoryDrawingInfo::Entry stored;
        bool analysed;
    };
    // An entry serves only if its blob can be read, is within the size limit and is not older than
    // the file. Only a time with both words zero skips the age check: CFileTime{0, older.high}
    // lies no later than older, so it is stale like any other early time. The oversized blob is
    // just one byte past the limit.
    const Case cases[] = {
        {"miss", false, {}, true},
        {"a blob of length 0 is a miss", true, {"<Auto>", 5, CFileTime::Now(), {}}, true},
        {"stale: stored before the last write", true, {"<Auto>", 5, older, blob}, true},
        {"current: stored after it", true, {"<Auto>", 5, CFileTime::Now(), blob}, false},
        {"an all-zero time counts as current", true, {"<Auto>", 5, CFileTime{}, blob}, false},
        {"one zero word is a time like any other", true, {"<Auto>", 5, CFileTime{0, older.high}, blob}, true},
        {"a damaged blob is a miss", true, {"<Auto>", 5, CFileTime::Now(), {1, 2, 3}}, true},
        {"an oversized blob is a miss",
         true,
         {"<Auto>", 5, CFileTime::Now(), std::vector<uint8_t>(CKorvoDoc::kMaxAnalysisBlob + 1)},
         true},
    };
    for (const Case& c : cases) {
        // The keeper outlives the rows, so an entry written by the analysis of one row would
        // otherwise be a hit in the next.
        keeper.Entries().clear();
        if (c.entry) keeper.Entries()[path] = c.stored;
        analyses = 0;
        CKorvoDoc document;
        ASSERT_TRUE(document.OnOpenDocument(path)) << c.what;
        EXPECT_EQ(analyses, c.analysed ? 1 : 0) << c.what;
        // A stale or damaged entry is no error for the user: it is replaced without a dialog.
        EXPECT_TRUE(shown.empty()) << c.what;
        ASSERT_EQ(keeper.Entries().count(path), 1u) << c.what;
        const MemoryDrawingInfo::Entry& now = keeper.Entries()[path];
        VN_LayerHandler levels, fcodes;
        ASSERT_TRUE(document.GetUsedLayers(levels, fcodes)) << c.what;
        if (c.analysed) {
            // The rows store 5 here, so 16, one bucket for each marker of the four by four grid,
            // proves that the entry was written anew.
            EXPECT_EQ(now.value, 16) << c.what;  // the grid's buckets, stored with the analysis
            EXPECT_NE(now.time.Ticks(), 0u) << c.what;
            // Level -7 occurs only in the stored blob. Finding it here would mean that the
            // rejected blob had leaked into the new result.
            EXPECT_FALSE(levels.IsUsed(-7)) << c.what;
        } else {
            EXPECT_TRUE(levels.IsUsed(-7)) << c.what;
            EXPECT_TRUE(fcodes.IsUsed(9)) << c.what;
        }
        EXPECT_EQ(document.GetConfiguration(), "<Auto>") << c.what;
    }
}

TEST_F(DocumentTest, AutoTakesTheStoredConfiguration) {
    const std::vector<uint8_t> blob = UsedSetsBlob(1, 1);
    for (const char* stored : {"Sample Network", ""}) {
        // Written anew in each round. The blob is current, so all four opens of this test are
        // served from it and the count of analyses stays 0.
        keeper.Entries()[path] = {stored, 3, CFileTime::Now(), blob};
        CKorvoDoc automatic;
        ASSERT_TRUE(automatic.OnOpenDocument(path + ", <Auto>"));
        EXPECT_EQ(automatic.GetConfiguration(), stored);
        CKorvoDoc named;  // a named configuration keeps its name
        ASSERT_TRUE(named.OnOpenDocument(path + ", Sample Network"));
        EXPECT_EQ(named.GetConfiguration(), "Sample Network");
    }
    EXPECT_EQ(analyses, 0);
}

TEST_F(DocumentTest, FutureFileTimeGivesFortyOneAndStillOpens) {
    // An hour ahead, so even an analysis stored right now would look older than the file.
    SetMtime(path, 3600);
    CKorvoDoc document;
    ASSERT_TRUE(document.OnOpenDocument(path));
    EXPECT_EQ(analyses, 1);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].back().GetId(), CKorvoDoc::kTimestampError);
    // A lower severity than the 3 of a failed open: this is a message about the cache, and the
    // document stays open.
    EXPECT_EQ(shown[0].back().GetSeverity(), 0u);
    VN_LayerHandler levels, fcodes;
    EXPECT_TRUE(document.GetUsedLayers(levels, fcodes));  // the analysis serves this open all the same
}

TEST_F(DocumentTest, WithoutAKeeperTheAnalysisRunsEachTimeAndNothingIsShown) {
    withKeeper = false;
    // The same future time that gives an error with a keeper gives none here.
    SetMtime(path, 3600);
    for (int i = 0; i < 2; ++i) {
        CKorvoDoc document;
        ASSERT_TRUE(document.OnOpenDocument(path));
    }
    // Nothing is remembered between two documents of the same file; only a keeper spares the
    // second run.
    EXPECT_EQ(analyses, 2);
    EXPECT_TRUE(shown.empty());
}

TEST_F(DocumentTest, CloseTellsTheConfigurationOnlyOfAnOpenedDocument) {
    {
        CKorvoDoc document;
        ASSERT_TRUE(document.OnOpenDocument(path + ", Sample Network"));
        // Overwritten after the open, so that finding "Sample Network" again below can only be the
        // work of the close.
        keeper.Entries()[path].configuration = "other";
        document.OnCloseDocument();
    }
    // The mask names the configuration alone, so closing leaves the stored analysis and its time
    // as they are.
    EXPECT_EQ(keeper.lastSetMask, DrawingInfo::kConfiguration);
    EXPECT_EQ(keeper.Entries()[path].configuration, "Sample Network");
    const int sets = keeper.sets;
    {
        CKorvoDoc failed;
        EXPECT_FALSE(failed.OnOpenDocument(set.Folder() + "missing.grf"));
        failed.OnCloseDocument();
    }
    EXPECT_EQ(keeper.sets, sets);  // a document that never opened leaves the workspace alone
}

// ---- Views and automation objects ----------------------------------------------------------------------

// The document's map view, which also records the save hints it is given.
class TestMapView : public shell_testing::FakeDocumentMapView {
  public:
    using FakeDocumentMapView::FakeDocumentMapView;
    void OnUpdate(ui::CView*, intptr_t hint, void* hintObject) override {
        // Other hints are dropped. The hint object is kept as the bare pointer it came as, to be
        // compared by address.
        if (hint == CKorvoDoc::kHintSaveModified) saveHints.push_back(hintObject);
    }
    std::vector<void*> saveHints;
};

// A view of a docking bar that joins the document (as the browse panes do): a window, but no map view.
class DockedPane : public ui::CMessageReceiver<QWidget>, public ui::CView {
  public:
    DockedPane() : CView(this) {}
    intptr_t OnMessage(uint32_t message, uintptr_t, intptr_t) override {
        received.push_back(message);
        return 1;
    }
    std::vector<uint32_t> received;
};

class FakeAutoDoc : public CTolvanAutoDocInterface {
  public:
    void DetachDocument() override { detached = true; }
    void OnExternalSelection(int32_t record, int32_t element) override {
        picks.emplace_back(record, element);
    }
    bool detached = false;
    std::vector<std::pair<int32_t, int32_t>> picks;
};

// A document with two map views in their own frames, opened through the application and its
// template as the program would. Tests rely on the order: first was made by the open, second by
// the extra frame.
class DocumentViewsTest : public DocumentTest {
  protected:
    void SetUp() override {
        DocumentTest::SetUp();
        // Must follow the base set-up. Without a keeper each open runs the analysis, and no stored
        // entry plays a part.
        withKeeper = false;
        app.AddDocTemplate(
            std::make_unique<ui::CMultiDocTemplate<CKorvoDoc, ui::CMDIChildWnd, TestMapView>>("Tolvan"));
        app.SetMainFrame(&frame);
        document = dynamic_cast<CKorvoDoc*>(app.OpenDocumentFile(path + ", Sample Network"));
        ASSERT_NE(document, nullptr);
        ASSERT_NE(app.GetDocTemplates().front()->CreateNewFrame(*document), nullptr);
        ASSERT_EQ(document->GetViews().size(), 2u);
        first = dynamic_cast<TestMapView*>(document->GetViews()[0]);
        second = dynamic_cast<TestMapView*>(document->GetViews()[1]);
    }
    void TearDown() override {
        // The documents go first, while the hooks and the application they use are still in place.
        app.GetDocTemplates().front()->CloseAllDocuments();
        DocumentTest::TearDown();
    }

    // The order of these three matters: the application refers to the profile and the frame to the
    // application, and they are destroyed in reverse.
    kernel::MemoryProfile appProfile;
    ui::CWinApp app{appProfile};
    ui::CMDIFrameWnd frame{&app};
    CKorvoDoc* document = nullptr;
    TestMapView* first = nullptr;
    TestMapView* second = nullptr;
};

TEST_F(DocumentViewsTest, EnumViewsCountsFromOne) {
    ui::CView* view = nullptr;
    // There are two views, so index 3 is out of range: the count is still returned and the pointer
    // stays null. Index 0 asks for the count alone and needs no pointer.
    EXPECT_EQ(document->EnumViews(3, &view), 2);
    EXPECT_EQ(view, nullptr);
    EXPECT_EQ(document->EnumViews(0, nullptr), 2);
    EXPECT_EQ(document->GetViewCount(), 2);
    EXPECT_EQ(document->EnumViews(2, &view), 2);
    EXPECT_EQ(view, second);
}

TEST_F(DocumentViewsTest, SendToViewByName) {
    EXPECT_EQ(document->SendToView("CKorvoView 0", 0x412, 5, 0), 0);
    EXPECT_TRUE(first->received.empty() && second->received.empty());
    EXPECT_EQ(document->SendToView(second->GetViewName(), 0x413, 5, 0), 1);
    EXPECT_EQ(second->MessageNumbers(), std::vector<uint32_t>{0x413});
    EXPECT_EQ(document->SendToView("", 0x414, 5, 0), 1);
    EXPECT_EQ(first->MessageNumbers(), std::vector<uint32_t>{0x414});
    // The view passed as the fourth argument is left out, so one of the two is reached and the
    // result is 1. The first view still holds just its one earlier message.
    EXPECT_EQ(document->BroadcastToViews(0x40B, 0, 0, first, true), 1);
    EXPECT_EQ(second->received.back().message, 0x40Bu);
    EXPECT_EQ(first->received.size(), 1u);
}

TEST_F(DocumentViewsTest, AJoinedPaneIsNoMapView) {
    DockedPane pane;
    // The steps put the pane in front: the list goes from first, second, pane to first, pane,
    // second once the second view has left and joined again, and to pane, second once the first
    // frame is closed. Code that took the first view for a map view would now pick the pane.
    pane.AttachDocument(document);
    second->AttachDocument(nullptr);  // back after the pane
    second->AttachDocument(document);
    ui::CMDIChildWnd* firstFrame = first->GetParentFrame();
    firstFrame->close();  // the pane now stands before the second map view
    // The closed frame's view leaves the document only as events are handled, so the list is
    // checked after pumping.
    ASSERT_TRUE(ui_testing::PumpUntil([&] { return document->GetViews().size() == 2u; }));
    ASSERT_EQ(document->GetViews().front(), &pane);
    EXPECT_EQ(document->GetViewCount(), 1);
    ui::CView* view = nullptr;
    EXPECT_EQ(document->EnumViews(1, &view), 1);
    EXPECT_EQ(view, second);
    document->BroadcastToViews(0x40B, 0, 0, nullptr, true);
    EXPECT_EQ(document->SendToView("", 0x414, 5, 0), 1);
    EXPECT_TRUE(pane.received.empty());
    EXPECT_EQ(second->MessageNumbers(), (std::vector<uint32_t>{0x40B, 0x414}));
    EXPECT_TRUE(document->SaveModified());
    // The cast matters: the view has several bases, and the address of its CView part may differ
    // from that of the whole object once both are plain void pointers.
    EXPECT_EQ(second->saveHints, std::vector<void*>{static_cast<ui::CView*>(second)})
        << "the first map view offers to save";
    // The pane is a local and dies before TearDown closes the document, which must not be left
    // with a pointer to it.
    pane.AttachDocument(nullptr);
}

TEST_F(DocumentViewsTest, TheViewConfigurationDialogReachesEveryMapViewAndGivesEachItsOwnBack) {
    first->configuration.ConfigurationName = "A";
    second->configuration.ConfigurationName = "B";
    CKorvoDocViews views(*document);
    ASSERT_EQ(views.GetMapViews(), (std::vector<CKorvoViewInterface*>{first, second}));
    shell_testing::FakeConfigPrompts prompts;
    CConfigurationDialogModel model(appProfile, prompts, *first, views, 0);
    model.Start();
    model.GetWorkingCopy().Unit = 1;
    model.applyToAll = true;
    // Applying to all copies the whole configuration of the first view, its name included, so the
    // second view turns from "B" to "A" along with the new unit.
    model.Apply();
    EXPECT_EQ(second->configuration.Unit, 1);
    EXPECT_EQ(second->configuration.ConfigurationName, "A");
    // Cleared before the cancel, to show that taking back does not depend on the flag: a view that
    // was changed by an earlier Apply gets its own configuration back.
    model.applyToAll = false;
    ASSERT_TRUE(model.Cancel());
    EXPECT_EQ(first->configuration.ConfigurationName, "A");
    EXPECT_EQ(second->configuration.ConfigurationName, "B");
    EXPECT_EQ(second->configuration.Unit, 0);
}

TEST_F(DocumentViewsTest, CloseRefusedWhileAnAutomationObjectRefers) {
    FakeAutoDoc client;
    document->AddAutoDoc(&client);
    ui::CMDIChildWnd* lastFrame = second->GetParentFrame();
    ASSERT_NE(lastFrame, nullptr);
    EXPECT_FALSE(document->CanCloseFrame(lastFrame));
    // The refusal reaches the window too: close returns false and both views remain.
    EXPECT_FALSE(lastFrame->close());
    EXPECT_EQ(document->GetViewCount(), 2);

    // Record 0 and element 1 each stand for no selection and reach the client as -1, each on its
    // own: (0, 34) becomes (-1, 34) and (12, 1) becomes (12, -1).
    document->NotifyExternalSelection(0, 1);
    document->NotifyExternalSelection(12, 34);
    document->NotifyExternalSelection(0, 34);
    document->NotifyExternalSelection(12, 1);
    const std::vector<std::pair<int32_t, int32_t>> mapped = {{-1, -1}, {12, 34}, {-1, 34}, {12, -1}};
    EXPECT_EQ(client.picks, mapped);

    // Removing the object also tells it to let go of the document, and with no object left the
    // frame may close.
    document->RemoveAutoDoc(&client);
    EXPECT_TRUE(client.detached);
    EXPECT_TRUE(document->CanCloseFrame(lastFrame));
}

TEST_F(DocumentViewsTest, AutomationCloseDetachesFirst) {
    FakeAutoDoc a, b;
    document->AddAutoDoc(&a);
    document->AddAutoDoc(&b);
    // An automation object would make the document refuse an ordinary close, so Close detaches
    // them all first. The document is gone afterwards, which is why the check asks the template
    // and not the pointer.
    document->Close();
    EXPECT_TRUE(a.detached && b.detached);
    EXPECT_TRUE(app.GetDocTemplates().front()->GetDocuments().empty());
}

}  // namespace
