// Documents, views and child frames over the MDI area, through a fake template: opening, reopening,
// File New, refused and accepted closes (with a guarded pointer to the closed document), the two menus,
// relative path names and failed opens, and a view outside any frame that joins a document.
#include <gtest/gtest.h>

#include <QDir>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>

#include "kernel/MemoryProfile.h"
#include "support/FakeDocView.h"
#include "ui/AnsiText.h"
#include "ui/CMDIFrameWnd.h"
#include "ui/CWinApp.h"
#include "ui/CommandIds.h"
#include "ui_testing/QtTestEnvironment.h"

namespace {

using ui_fakes::FakeDocument;

// Runs a real application object, main frame and document template together, so that a test can
// see what one command or close does to all of them. The fixture is built anew for each test. Open
// sends a path name through the application, and the outcome is read back from the template's
// document list, the frame's child count and the active view. A close through a child frame
// finishes only once the event loop runs, so such tests pump events before checking the result.
class DocViewTest : public ::testing::Test {
  protected:
    DocViewTest() : app(profile), frame(&app) {
        auto docTemplate = std::make_unique<ui_fakes::FakeTemplate>("Fake");
        // The pointer is taken before the move, which leaves docTemplate null. The tests go on
        // reading the template through it, so it borrows and must not be deleted.
        fakeTemplate = docTemplate.get();
        app.AddDocTemplate(std::move(docTemplate));
        frame.SetUpdateTimerActive(false);
        // The first list is the bar without a child, one menu, and the second the bar with a
        // child, two menus; the counts 1 and 2 in MenuFollowsWhetherAChildIsOpen rest on this.
        frame.SetMenus({new QMenu("&File", &frame)},
                       {new QMenu("&File", &frame), new QMenu("&Window", &frame)});
        frame.show();
    }
    FakeDocument* Open(const std::string& pathName) {
        // The cast holds because the only template registered here makes FakeDocument objects. A
        // failed open comes through as null, so callers check before they use the result.
        return static_cast<FakeDocument*>(app.OpenDocumentFile(pathName));
    }
    size_t ChildCount() const { return frame.GetChildren().size(); }

    // The order matters: app is constructed from profile and frame from app, and destruction in
    // reverse takes the frame down first.
    kernel::MemoryProfile profile;
    ui::CWinApp app;
    ui::CMDIFrameWnd frame;
    ui::CDocTemplate* fakeTemplate = nullptr;
};

// The whole path name is compared, including the part after the comma.
TEST_F(DocViewTest, AnOpenPathNameIsActivatedNotOpenedAgain) {
    FakeDocument* first = Open("/maps/a.grf, Water");
    FakeDocument* second = Open("/maps/b.grf");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(frame.GetActiveView()->GetDocument(), second);
    EXPECT_EQ(Open("/maps/a.grf, Water"), first);
    EXPECT_EQ(ChildCount(), 2u);
    EXPECT_EQ(frame.GetActiveView()->GetDocument(), first);
    EXPECT_EQ(first->GetPathName(), "/maps/a.grf, Water");
    EXPECT_EQ(first->GetTitle(), "a.grf, Water");
    // Still 1 after the second Open of this name: activating an open view does not run
    // OnInitialUpdate again.
    EXPECT_EQ(static_cast<ui_fakes::FakeView*>(frame.GetActiveView())->initialUpdates, 1);
    // The same file under another configuration is another document.
    EXPECT_NE(Open("/maps/a.grf, Sewer"), first);
    EXPECT_EQ(ChildCount(), 3u);
}

TEST_F(DocViewTest, FileNewGivesADocumentWithoutAFile) {
    ASSERT_TRUE(frame.ExecuteCommand(ui::ID_FILE_NEW));
    ASSERT_TRUE(frame.ExecuteCommand(ui::ID_FILE_NEW));
    const auto documents = fakeTemplate->GetDocuments();
    ASSERT_EQ(documents.size(), 2u);
    EXPECT_EQ(documents[0]->GetPathName(), "");
    // The title is the template's name with a running number, so the second File New gives
    // "Fake2".
    EXPECT_EQ(documents[0]->GetTitle(), "Fake1");
    EXPECT_EQ(documents[1]->GetTitle(), "Fake2");
    EXPECT_EQ(static_cast<FakeDocument*>(documents[0])->openedWith, "");  // never asked to open a file
    EXPECT_EQ(app.GetRecentFileList().GetCount(), 0u);
}

TEST_F(DocViewTest, ADocumentClosesWithItsLastFrameUnlessTheFrameIsRefused) {
    FakeDocument* document = Open("/maps/a.grf");
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(frame.GetCurrentMenuId(), ui::CMDIFrameWnd::kMenuWithChild);
    ui::CMDIChildWnd* child = frame.GetActiveChild();
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->widget(), document->GetViews().front()->GetWidget());

    document->refuseClose = true;
    // FakeDocument::CanCloseFrame answers false while refuseClose is set, and that answer reaches
    // the caller as close() returning false.
    EXPECT_FALSE(child->close());
    // Pumping gives a wrongly queued delete the chance to run; without it the two counts below
    // would pass even if the frame were about to go.
    ui_testing::Pump(10);
    EXPECT_EQ(ChildCount(), 1u);
    EXPECT_EQ(fakeTemplate->GetDocuments().size(), 1u);

    const ui::CDocumentPointer<FakeDocument> guarded(document);
    document->refuseClose = false;
    EXPECT_TRUE(child->close());
    // An accepted close() does not destroy the document at once, so the guard still holds it here.
    EXPECT_EQ(guarded.get(), document);
    // The frame goes at its deferred delete, and the document with it; a guarded pointer reads null.
    ASSERT_TRUE(ui_testing::PumpUntil([&] { return fakeTemplate->GetDocuments().empty(); }));
    EXPECT_EQ(guarded.get(), nullptr);
    EXPECT_FALSE(ui::CDocumentPointer<FakeDocument>());
    EXPECT_EQ(ChildCount(), 0u);
    ASSERT_TRUE(
        ui_testing::PumpUntil([&] { return frame.GetCurrentMenuId() == ui::CMDIFrameWnd::kMenuNoChild; }));
}

TEST_F(DocViewTest, AViewOutsideAFrameJoinsAndLeavesAndHoldsNoFrameOpen) {
    FakeDocument* document = Open("/maps/a.grf");
    ASSERT_NE(document, nullptr);
    // The pane lives on the stack and has no parent, so it must outlast its time in the document's
    // view list and must not be deleted by the document.
    ui_fakes::FakeView pane(*document, nullptr);  // as in a docking bar
    pane.AttachDocument(document);
    EXPECT_EQ(document->GetViews().size(), 2u);
    EXPECT_EQ(pane.GetParentFrame(), nullptr);
    // The base CanCloseFrame asks SaveModified when this is the last frame on the document. Were
    // the pane counted as another frame, the question would be skipped and saveModifiedAsks would
    // stay 0.
    EXPECT_TRUE(document->CanCloseFrame(frame.GetActiveChild()));
    EXPECT_EQ(document->saveModifiedAsks, 1) << "a pane is no other frame showing the document";
    // Attaching null detaches the pane, taking the views from 2 back to 1.
    pane.AttachDocument(nullptr);
    EXPECT_EQ(document->GetViews().size(), 1u);
    EXPECT_EQ(fakeTemplate->GetDocuments().size(), 1u) << "its frame's view holds it open";
    pane.AttachDocument(document);
    document->OnCloseDocument();  // a pane is let go, not destroyed
    EXPECT_EQ(pane.GetDocument(), nullptr);
    EXPECT_TRUE(fakeTemplate->GetDocuments().empty());
}

TEST_F(DocViewTest, MenuFollowsWhetherAChildIsOpen) {
    EXPECT_EQ(frame.GetCurrentMenuId(), ui::CMDIFrameWnd::kMenuNoChild);
    EXPECT_EQ(frame.menuBar()->actions().size(), 1);
    FakeDocument* document = Open("/maps/a.grf");
    EXPECT_EQ(frame.GetCurrentMenuId(), ui::CMDIFrameWnd::kMenuWithChild);
    EXPECT_EQ(frame.menuBar()->actions().size(), 2);
    document->OnCloseDocument();
    ASSERT_TRUE(
        ui_testing::PumpUntil([&] { return frame.GetCurrentMenuId() == ui::CMDIFrameWnd::kMenuNoChild; }));
    EXPECT_EQ(frame.menuBar()->actions().size(), 1);
}

TEST_F(DocViewTest, ARelativePathNameOnlyGetsTheWorkingDirectory) {
    const std::string cwd = ui::ToAnsi(QDir::currentPath());
    // The "..", the slash in the configuration part and the backslash would each change if the
    // name were cleaned or split as a path. With /work as the working directory the result must be
    // "/work/maps/../a.grf, Cfg/North\x".
    const std::string asTyped = "maps/../a.grf, Cfg/North\\x";
    FakeDocument* document = Open(asTyped);
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->GetPathName(), cwd + "/" + asTyped);
    EXPECT_EQ(document->openedWith, cwd + "/" + asTyped);
    EXPECT_EQ(Open(asTyped), document);  // the same text finds it again
}

TEST_F(DocViewTest, AFailedOpenLeavesNothingAndLeavesTheRecentList) {
    // "missing" in the name makes FakeDocument::OnOpenDocument return false.
    EXPECT_EQ(Open("/maps/missing.grf"), nullptr);
    ui_testing::Pump(10);
    EXPECT_EQ(ChildCount(), 0u);
    EXPECT_TRUE(fakeTemplate->GetDocuments().empty());

    auto& recent = app.GetRecentFileList();
    ASSERT_NE(Open("/maps/a.grf"), nullptr);
    recent.Add("/maps/missing.grf");  // opened earlier, gone since
    ASSERT_EQ(recent.GetCount(), 2u);
    // The entry added last is first in the list, so this command tries the missing file. It counts
    // as handled although the open fails, and the failure drops the entry, taking the count from 2
    // to 1.
    EXPECT_TRUE(frame.ExecuteCommand(ui::ID_FILE_MRU_FILE1));
    ASSERT_EQ(recent.GetCount(), 1u);
    EXPECT_EQ(recent[0], "/maps/a.grf");
    // Reopening from the list activates the open document and keeps the entry.
    EXPECT_TRUE(frame.ExecuteCommand(ui::ID_FILE_MRU_FILE1));
    EXPECT_EQ(recent.GetCount(), 1u);
    EXPECT_EQ(ChildCount(), 1u);
}

TEST_F(DocViewTest, ClosingTheApplicationsDocumentsClosesTheirFrames) {
    ASSERT_NE(Open("/maps/a.grf"), nullptr);
    ASSERT_NE(Open("/maps/b.grf"), nullptr);
    // No events are pumped afterwards: the frames and documents must be gone when this call
    // returns.
    fakeTemplate->CloseAllDocuments();
    EXPECT_EQ(ChildCount(), 0u);
    EXPECT_TRUE(fakeTemplate->GetDocuments().empty());
}

}  // namespace
