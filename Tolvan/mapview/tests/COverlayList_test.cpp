// The overlay lists on the sample set: the signed redline-1.grf (a redline overlay of this system) and
// the unsigned plan.grf (the drawing): opening, the duplicate rule by file identity, the redline rules,
// sharing between views, removal, and saves that fail (a fault at the rename) and are shown.
#include "mapview/COverlayList.h"

#include <gtest/gtest.h>

#include "SampleSet.h"
#include "TolvanCore/CZEB_FaultFileSystem.h"
#include "TolvanCore/CZEB_FilePaths.h"
#include "VN_Doc/VN_GrRecord.h"
#include "kernel_testing/FileBytes.h"
#include "kernel_testing/TempFolder.h"
#include "mapview_testing/OverlayFakes.h"

namespace {

using mapview_testing::FakeOverlayView;
using mapview_testing::ScriptedOverlayServices;

// Writes a fresh sample set for each test and opens its drawing in the first list. The second list
// starts empty and unopened, and tests that need two views open it through OpenSecondView.
class OverlayListTest : public ::testing::Test {
  protected:
    void SetUp() override {
        tolvan_sample::SampleOptions options;
        options.outDir = folder.Path("sample");
        options.elements = 200;
        options.seed = 3;
        ASSERT_EQ(tolvan_sample::WriteSampleSet(options), vn_ret::Success);
        ASSERT_EQ(drawing.OpenFileSet(Sample("plan.grf").c_str(), VN_Document::kOpenDrawing),
                  vn_ret::Success);
        // A nonzero id matters later: the new overlay test compares its id with this one, and two
        // zeros would match without proving that anything was taken over.
        ASSERT_NE(drawing.GetDbFormatId(), 0u);
        // Each list gets its view before it opens the drawing, so that the drawing's item already
        // has that view when the tests look at it.
        list.SetView(&view);
        second.SetView(&secondView);
        ASSERT_TRUE(list.Open(drawing));
    }

    std::string Sample(const std::string& name) const { return folder.Path("sample/" + name); }
    // Copies the five companions of sample set `from` to `to` (paths without extension).
    void CopySet(const std::string& from, const std::string& to) const {
        for (uint32_t c = 0; c < VN_Document::kCompanionCount; ++c) {
            const std::vector<uint8_t> bytes =
                tolvan_testing::ReadFileBytes(CZEB_SetExtension(from, VN_Document::kExtensions[c]));
            // A companion that reads back empty is skipped, so the copy does not gain an empty
            // file that the source set does not have.
            if (!bytes.empty())
                tolvan_testing::WriteFileBytes(CZEB_SetExtension(to, VN_Document::kExtensions[c]), bytes);
        }
    }
    // Opens a file as an overlay of `into` with the next answer `path`.
    bool OpenOverlay(COverlayList& into, const std::string& path, bool redlineRequired = false) {
        // Each dialog takes one queued answer, and a dialog that finds the queue empty counts as
        // cancelled. A refused file brings the dialog back, so a refusal with nothing more queued
        // ends in Cancel and Open returns false.
        services.answers.push_back(path);
        // The second argument chooses the dialog: true asks for a file to open, false asks through
        // a save dialog, which can also name a new overlay.
        return into.Open("", true, redlineRequired);
    }
    // A second view of the drawing, with its own list.
    void OpenSecondView() { ASSERT_TRUE(second.Open(drawing)); }
    // Adds one line to the document in memory, so that it has unsaved changes. The files on disk
    // stay as they were.
    static void Modify(VN_Document& document) {
        VN_GrRecord line(VN_GrFormat::kTypeLine);
        const std::vector<VN_GrfPoint> vertices = {{0, 0}, {100, 100}};
        line.SetVertices(vertices);
        ASSERT_EQ(document.AddGr(line), vn_ret::Success);
        ASSERT_TRUE(document.IsModified());
    }

    // Members are destroyed in reverse order, so each list goes before its view, and both go
    // before the drawing and the services they refer to. The folder goes last. Keep this order
    // when adding members.
    tolvan_testing::TempFolder folder{tolvan_testing::TempFolder::Tmpdir::Inside};
    ScriptedOverlayServices services;
    FakeOverlayView view;
    VN_Document drawing;
    COverlayList list{services};
    FakeOverlayView secondView;
    COverlayList second{services};
};

TEST_F(OverlayListTest, TheDrawingIsTheFirstItemAndNeverTheRedline) {
    ASSERT_EQ(list.GetItems().size(), 1u);
    COverlayItem& item = *list.GetItems().front();
    EXPECT_TRUE(item.IsDrawing());
    EXPECT_TRUE(item.IsShown());
    EXPECT_FALSE(item.CanBeRedline());
    // The call reports success although the drawing does not take the flag, so the result alone
    // does not tell whether an item became the redline; IsRedline does.
    EXPECT_TRUE(item.SetRedline(true));
    EXPECT_FALSE(item.IsRedline());
    EXPECT_EQ(list.GetDrawing(), &drawing);
    EXPECT_EQ(list.GetRedlineDocument(), nullptr);
    EXPECT_TRUE(item.HasView(&view));
    EXPECT_TRUE(list.Open(drawing));  // listed already: nothing changes
    EXPECT_EQ(list.GetItems().size(), 1u);
}

TEST_F(OverlayListTest, TheOwnDrawingInAnyCaseIsAlreadyOpenAndTheDialogComesBack) {
    for (const char* name : {"plan.grf", "PLAN.GRF", "Plan.grf"})
        services.answers.push_back(Sample(name));
    EXPECT_FALSE(list.Open(Sample(""), true, false));  // then Cancel
    EXPECT_EQ(services.messages, std::vector<uint32_t>(3, COverlayList::kFileAlreadyOpenText));
    // Three refused names and the final Cancel make four dialogs but only three messages.
    ASSERT_EQ(services.requests.size(), 4u);
    EXPECT_FALSE(services.requests[0].save);
    EXPECT_EQ(services.requests[0].folder, Sample(""));
    EXPECT_EQ(list.GetItems().size(), 1u);
}

TEST_F(OverlayListTest, TwoFilesThatDifferOnlyInCaseAreTwoFiles) {
    // Both copies have the same content and differ only in the case of their names, so this needs
    // a file system that tells case apart. The list then holds the drawing and both copies, three
    // items, without a message.
    CopySet(Sample("redline-1"), Sample("red"));
    CopySet(Sample("redline-1"), Sample("RED"));
    ASSERT_TRUE(OpenOverlay(list, Sample("red.grf")));
    ASSERT_TRUE(OpenOverlay(list, Sample("RED.grf")));
    EXPECT_TRUE(services.messages.empty());
    EXPECT_EQ(list.GetItems().size(), 3u);
    // The same file again, by a name that differs only in case where only one such file exists.
    ASSERT_TRUE(OpenOverlay(list, Sample("redline-2.grf")));
    services.answers.push_back(Sample("REDLINE-2.GRF"));
    EXPECT_FALSE(list.Open("", true, false));
    EXPECT_EQ(services.messages, std::vector<uint32_t>{COverlayList::kFileAlreadyOpenText});
}

TEST_F(OverlayListTest, ASignedOverlayBecomesTheRedlineOnlyWhileTheListHasNone) {
    ASSERT_TRUE(OpenOverlay(list, Sample("redline-1.grf")));
    ASSERT_TRUE(OpenOverlay(list, Sample("redline-2.grf")));
    ASSERT_EQ(list.GetItems().size(), 3u);
    // Item 0 is the drawing. Item 1 took the flag when it was opened, so item 2 stays a plain
    // overlay although it comes from the same kind of file.
    EXPECT_TRUE(list.GetItems()[1]->IsRedline());
    EXPECT_FALSE(list.GetItems()[2]->IsRedline());
    EXPECT_FALSE(list.GetItems()[1]->IsDrawing());
    EXPECT_EQ(list.GetRedlineDocument(), &list.GetItems()[1]->GetDocument());
}

TEST_F(OverlayListTest, AnUnsignedDrawingIsShownButRefusedAsARedlineTarget) {
    CopySet(Sample("plan"), Sample("other"));
    ASSERT_TRUE(OpenOverlay(list, Sample("other.grf")));
    ASSERT_EQ(list.GetItems().size(), 2u);
    EXPECT_FALSE(list.GetItems()[1]->CanBeRedline());
    EXPECT_EQ(list.GetRedlineDocument(), nullptr);

    OpenSecondView();
    services.answers.push_back(Sample("other.grf"));
    // The last argument demands a redline file. The same file was accepted above without that
    // demand, so the single message comes from this call.
    EXPECT_FALSE(second.Open("", false, true));  // refused, the dialog comes back, then Cancel
    EXPECT_EQ(services.messages, std::vector<uint32_t>{COverlayList::kNotRedlineFileText});
    EXPECT_EQ(services.requests.back().save, true);
    EXPECT_EQ(second.GetItems().size(), 1u);
}

TEST_F(OverlayListTest, ANewOverlayIsSignedAndTakesTheDrawingsScaleAndDatabase) {
    services.answers.push_back(Sample("fresh.grf"));
    ASSERT_TRUE(list.Open("", false, true));
    ASSERT_EQ(list.GetItems().size(), 2u);
    VN_Document& fresh = list.GetItems()[1]->GetDocument();
    EXPECT_TRUE(fresh.IsOverlay());
    EXPECT_TRUE(list.GetItems()[1]->IsRedline());
    EXPECT_EQ(fresh.GetDbFormatId(), drawing.GetDbFormatId());
    EXPECT_DOUBLE_EQ(fresh.GetScale(), drawing.GetScale());
}

TEST_F(OverlayListTest, AFailedOpenShowsItsOwnRecordsNotAStaleError) {
    // The stale record has id 99, outside the range 12 to 16 checked below, so it would fail the
    // loop if it were shown along with the records of the failed open.
    theErrorStack.Push(CZEB_ErrorId{99}, "stale", kCZEB_SeverityError);
    CZEB_FaultFileSystem faults;
    // The fault is tied to opening this one file. It is declared before the scope that installs
    // it, so it outlives that scope.
    faults.Fail(CZEB_FileOp::Open, EACCES, "redline-1.grf");
    const CZEB_ScopedFileSystem scope(faults);
    EXPECT_FALSE(OpenOverlay(list, Sample("redline-1.grf")));
    ASSERT_EQ(services.shownErrors.size(), 1u);
    const std::vector<CZEB_ErrorRecord>& shown = services.shownErrors.front();
    ASSERT_FALSE(shown.empty());
    for (const CZEB_ErrorRecord& record : shown) {
        EXPECT_GE(ToNumber(record.GetId()), 12u) << record.GetData();
        EXPECT_LE(ToNumber(record.GetId()), 16u) << record.GetData();
    }
    EXPECT_EQ(list.GetItems().size(), 1u);
}

TEST_F(OverlayListTest, NoDocumentMeansNoOverlay) {
    // A factory that returns null makes Open fail and leaves the list with the drawing alone.
    services.createDocument = [] { return std::unique_ptr<VN_Document>(); };
    EXPECT_FALSE(OpenOverlay(list, Sample("redline-1.grf")));
    EXPECT_EQ(list.GetItems().size(), 1u);
}

TEST_F(OverlayListTest, RemovingAnItemOfTwoViewsAsksNothingAndFromTheLastAsks) {
    ASSERT_TRUE(OpenOverlay(list, Sample("redline-1.grf")));
    OpenSecondView();
    ASSERT_TRUE(second.TakeRedlineFrom(list));
    // A list cannot take the redline from itself, nor a second time from another list once it has
    // the item; both calls return false and add nothing.
    EXPECT_FALSE(second.TakeRedlineFrom(second));
    EXPECT_FALSE(second.TakeRedlineFrom(list));  // listed already
    COverlayItem* shared = list.GetItems()[1].get();
    EXPECT_EQ(shared->GetViews(), (std::vector<COverlayView*>{&view, &secondView}));
    // With unsaved changes there is something to ask about, so the missing offer after the first
    // removal comes from the second view still listing the item, not from an unmodified document.
    Modify(shared->GetDocument());

    EXPECT_TRUE(list.Remove(shared));
    EXPECT_EQ(view.offers, 0);
    // The pointer is still good here because the second list holds the item. It is not used after
    // the second list removes it below.
    EXPECT_FALSE(list.Remove(shared));  // not listed any more
    // The last view is asked while the item is still its redline document.
    secondView.onOffer = [&] { EXPECT_EQ(second.GetRedlineItem(), shared); };
    EXPECT_TRUE(second.Remove(shared));
    EXPECT_EQ(secondView.offers, 1);
    EXPECT_EQ(second.GetItems().size(), 1u);
}

TEST_F(OverlayListTest, ASharedRedlineItemReplacesTheListsOwnWhichIsSavedFirst) {
    ASSERT_TRUE(OpenOverlay(list, Sample("redline-1.grf")));
    OpenSecondView();
    ASSERT_TRUE(OpenOverlay(second, Sample("redline-2.grf")));
    VN_Document& former = second.GetItems()[1]->GetDocument();
    Modify(former);

    // The second list now holds the drawing, redline-2 and the shared redline-1. Taking the shared
    // item clears the flag on redline-2, and losing the flag saves its changes, which is why
    // former is no longer modified.
    ASSERT_TRUE(second.TakeRedlineFrom(list));
    int redlines = 0;
    for (const auto& item : second.GetItems())
        redlines += item->IsRedline() ? 1 : 0;
    EXPECT_EQ(redlines, 1);
    EXPECT_EQ(second.GetRedlineDocument(), list.GetRedlineDocument());
    EXPECT_FALSE(former.IsModified());  // saved when it lost the flag
    EXPECT_TRUE(services.shownErrors.empty());
}

TEST_F(OverlayListTest, RemovingEverythingKeepsTheDrawingsDocument) {
    ASSERT_TRUE(OpenOverlay(list, Sample("redline-1.grf")));
    // Null stands for all items, the drawing's included. The fixture owns the drawing's document,
    // so that document stays open after its item has gone.
    EXPECT_TRUE(list.Remove(nullptr));
    EXPECT_TRUE(list.GetItems().empty());
    CBox extent;
    EXPECT_EQ(drawing.GetExtents(extent), vn_ret::Success);  // still open
    // Removing everything from a list that is already empty still returns true.
    EXPECT_FALSE(list.Remove(nullptr) == false);
}

// A save that fails at its rename is shown, the item keeps its flag's outcome and stays modified, and
// the files on disk are the ones before.
class OverlaySaveFailureTest : public OverlayListTest {
  protected:
    void SetUp() override {
        OverlayListTest::SetUp();
        ASSERT_TRUE(OpenOverlay(list, Sample("redline-1.grf")));
        item = list.GetItems()[1].get();
        Modify(item->GetDocument());
        // The bytes are read after the change in memory but before any save, so they are the state
        // a failed save must leave on disk.
        for (uint32_t c = 0; c < VN_Document::kCompanionCount; ++c)
            before.push_back(tolvan_testing::ReadFileBytes(
                Sample(std::string("redline-1.") + VN_Document::kExtensions[c])));
        // This only prepares the fault, for a rename of any file. It takes effect once a test
        // installs it with a CZEB_ScopedFileSystem, so the setup itself runs without it.
        faults.Fail(CZEB_FileOp::Rename, EIO);
    }
    void ExpectFilesUnchanged() {
        for (uint32_t c = 0; c < VN_Document::kCompanionCount; ++c)
            EXPECT_EQ(tolvan_testing::ReadFileBytes(
                          Sample(std::string("redline-1.") + VN_Document::kExtensions[c])),
                      before[c])
                << VN_Document::kExtensions[c];
    }

    // Points into the first list, which owns the item; a test that removes the item must not use
    // this pointer afterwards.
    COverlayItem* item = nullptr;
    std::vector<std::vector<uint8_t>> before;
    CZEB_FaultFileSystem faults;
};

TEST_F(OverlaySaveFailureTest, LosingTheRedlineFlag) {
    {
        // The inner block ends the fault before the files are compared, so the comparison reads
        // them through the normal file system.
        const CZEB_ScopedFileSystem scope(faults);
        EXPECT_FALSE(item->SetRedline(false));
    }
    // The flag is gone even though the save failed and the call returned false. The document stays
    // modified, so the changes are still there to be saved later.
    EXPECT_FALSE(item->IsRedline());
    EXPECT_TRUE(item->GetDocument().IsModified());
    ASSERT_EQ(services.shownErrors.size(), 1u);
    EXPECT_FALSE(services.shownErrors.front().empty());
    ExpectFilesUnchanged();
}

TEST_F(OverlaySaveFailureTest, SaveAsOntoItsOwnName) {
    services.answers.push_back(Sample("redline-1.grf"));
    {
        const CZEB_ScopedFileSystem scope(faults);
        EXPECT_FALSE(list.SaveAs(*item));
    }
    // The first request is the open in SetUp and the second is the save dialog, which proposes the
    // current name without its extension.
    ASSERT_EQ(services.requests.size(), 2u);
    EXPECT_TRUE(services.requests.back().save);
    EXPECT_EQ(services.requests.back().initialName, Sample("redline-1"));
    EXPECT_TRUE(item->GetDocument().IsModified());
    EXPECT_EQ(services.shownErrors.size(), 1u);
    ExpectFilesUnchanged();
}

TEST_F(OverlaySaveFailureTest, SaveAsCancelledSavesNothing) {
    // SetUp used up its one answer, so this dialog is cancelled. SaveAs then returns false without
    // showing an error, which sets a Cancel apart from a failed save.
    EXPECT_FALSE(list.SaveAs(*item));
    EXPECT_TRUE(services.shownErrors.empty());
    EXPECT_TRUE(item->GetDocument().IsModified());
}

TEST_F(OverlayListTest, SaveAsWritesTheSetUnderTheNewName) {
    ASSERT_TRUE(OpenOverlay(list, Sample("redline-1.grf")));
    COverlayItem& item = *list.GetItems()[1];
    Modify(item.GetDocument());
    services.answers.push_back(Sample("copy.grf"));
    EXPECT_TRUE(list.SaveAs(item));
    EXPECT_FALSE(item.GetDocument().IsModified());
    EXPECT_FALSE(tolvan_testing::ReadFileBytes(Sample("copy.grf")).empty());
    // The document moves over to the new name, so its base name is now the copy's path without
    // extension, and its modified state is cleared.
    EXPECT_EQ(std::string(item.GetDocument().GetBaseName()), Sample("copy"));
}

}  // namespace
