// The Overlay Manager's rules on the sample set with three views of two documents, each view a real
// overlay list behind a fake that answers WM_ATTACH_OVERLAY as a map view does: the buttons of each kind
// of item, showing and hiding, sharing, Set Redline across documents, Remove from the last view (under
// ASan), and the checked saves.
#include "mapview/COverlayManagerModel.h"

#include <gtest/gtest.h>

#include <map>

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
using Buttons = COverlayManagerModel::Buttons;

// A map view as the manager sees it: its list, its caption and its document.
struct ManagedView {
    FakeOverlayView view;
    COverlayList list;
    std::string caption;
    int document;
    int redraws = 0;
    ManagedView(ScriptedOverlayServices& services, std::string name, int doc)
        : list(services), caption(std::move(name)), document(doc) {
        list.SetView(&view);
    }
};

class Views final : public COverlayManagerViews {
  public:
    std::vector<COverlayView*> MapViews() override {
        std::vector<COverlayView*> out;
        for (ManagedView* view : views)
            out.push_back(&view->view);
        return out;
    }
    std::string Caption(COverlayView* view) override { return Of(view).caption; }
    bool SameDocument(COverlayView* a, COverlayView* b) override { return Of(a).document == Of(b).document; }
    void Attach(COverlayView* view, COverlayItem* item, bool add) override {
        ManagedView& target = Of(view);
        ++attaches;
        if (item == nullptr)
            ++target.redraws;
        else if (add)
            target.list.AddItem(item);
        else
            target.list.Remove(item);
    }
    ManagedView& Of(COverlayView* view) {
        for (ManagedView* managed : views)
            if (&managed->view == view) return *managed;
        throw std::logic_error("not a managed view");
    }

    std::vector<ManagedView*> views;
    int attaches = 0;
};

class OverlayManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        tolvan_sample::SampleOptions options;
        options.outDir = folder.Path("sample");
        options.elements = 200;
        options.seed = 5;
        ASSERT_EQ(tolvan_sample::WriteSampleSet(options), vn_ret::Success);
        ASSERT_EQ(plan.OpenFileSet(Sample("plan.grf").c_str(), VN_Document::kOpenDrawing), vn_ret::Success);
        ASSERT_EQ(other.OpenFileSet(Sample("redline-2.grf").c_str(), VN_Document::kOpenDrawing),
                  vn_ret::Success);
        ASSERT_TRUE(owner.list.Open(plan));
        ASSERT_TRUE(sibling.list.Open(plan));
        ASSERT_TRUE(stranger.list.Open(other));
        views.views = {&owner, &sibling, &stranger};
    }
    std::string Sample(const std::string& name) const { return folder.Path("sample/" + name); }
    // An unsigned graphics file set of its own: a copy of the drawing's.
    std::string UnsignedCopy() const {
        for (uint32_t c = 0; c < VN_Document::kCompanionCount; ++c) {
            const std::vector<uint8_t> bytes =
                tolvan_testing::ReadFileBytes(CZEB_SetExtension(Sample("plan"), VN_Document::kExtensions[c]));
            if (!bytes.empty())
                tolvan_testing::WriteFileBytes(
                    CZEB_SetExtension(Sample("plain"), VN_Document::kExtensions[c]), bytes);
        }
        return Sample("plain.grf");
    }
    // A second signed overlay beside the redline overlay: the first is saved as copy.grf, and
    // redline-1.grf is opened again. The first (now copy) stays the redline overlay.
    void TwoSignedOverlays(COverlayManagerModel& model) {
        OpenInOwner(model, "redline-1.grf");
        services.answers.push_back(Sample("copy.grf"));
        ASSERT_TRUE(owner.list.SaveAs(*owner.list.GetRedlineItem()));
        OpenInOwner(model, "redline-1.grf");
        ASSERT_EQ(model.Documents().size(), 3u);
    }
    // The owner opens `file` (signed or not) through "Open...".
    void OpenInOwner(COverlayManagerModel& model, const std::string& file) {
        services.answers.push_back(Sample(file));
        ASSERT_TRUE(model.Open(false));
    }
    static void Modify(VN_Document& document) {
        VN_GrRecord line(VN_GrFormat::kTypeLine);
        const std::vector<VN_GrfPoint> vertices = {{0, 0}, {100, 100}};
        line.SetVertices(vertices);
        ASSERT_EQ(document.AddGr(line), vn_ret::Success);
    }

    tolvan_testing::TempFolder folder{tolvan_testing::TempFolder::Tmpdir::Inside};
    ScriptedOverlayServices services;
    VN_Document plan, other;
    ManagedView owner{services, "plan:1", 1};
    ManagedView sibling{services, "plan:2", 1};
    ManagedView stranger{services, "other", 2};
    Views views;
};

TEST_F(OverlayManagerTest, TheButtonsOfEachKindOfItem) {
    COverlayManagerModel model(owner.list, views);
    EXPECT_EQ(model.Title(), "plan:1:");
    ASSERT_EQ(model.Documents().size(), 1u);
    EXPECT_EQ(model.Selected(), 0);
    // Only the drawing: no shared views, no Remove, Save As or Set Redline.
    EXPECT_TRUE(model.Views().empty());
    EXPECT_EQ(model.GetButtons(), (Buttons{false, false, false, false}));
    OpenInOwner(model, "redline-1.grf");  // signed: becomes the redline overlay
    ASSERT_EQ(model.Documents().size(), 2u);
    model.Select(1);
    EXPECT_EQ(model.GetButtons(), (Buttons{false, true, true, false}));  // the redline overlay
    ASSERT_EQ(model.Views().size(), 2u);
    EXPECT_EQ(model.Views()[0].caption, "other");  // sorted, the owner left out
    EXPECT_EQ(owner.redraws, 1);                   // Open shares and redraws the owner
}

TEST_F(OverlayManagerTest, AnUnsignedOverlayIsSharedAndHiddenButNeverTheRedline) {
    COverlayManagerModel model(owner.list, views);
    OpenInOwner(model, "redline-1.grf");
    services.answers.push_back(UnsignedCopy());
    ASSERT_TRUE(model.Open(false));
    model.Select(2);
    COverlayItem* item = model.SelectedItem();
    ASSERT_FALSE(item->CanBeRedline());
    EXPECT_EQ(model.GetButtons(), (Buttons{true, true, false, false}));
    model.Share(1, true);  // "plan:2"
    EXPECT_TRUE(sibling.list.Contains(&item->GetDocument()));
    model.SetShown(2, false);
    EXPECT_FALSE(item->IsShown());
    EXPECT_EQ(sibling.redraws, 1);  // each view that shows it redraws
    model.Share(1, false);
    EXPECT_FALSE(sibling.list.Contains(&item->GetDocument()));
    EXPECT_TRUE(owner.list.Contains(&item->GetDocument()));
}

TEST_F(OverlayManagerTest, HidingTheRedlineKeepsItTheRedlineInEveryView) {
    COverlayManagerModel model(owner.list, views);
    OpenInOwner(model, "redline-1.grf");
    COverlayItem* redline = owner.list.GetRedlineItem();
    ASSERT_NE(redline, nullptr);
    ASSERT_TRUE(sibling.list.TakeRedlineFrom(owner.list));
    model.SetShown(1, false);
    EXPECT_FALSE(redline->IsShown());
    EXPECT_TRUE(redline->IsRedline());
    EXPECT_EQ(owner.redraws, 2);
    EXPECT_EQ(sibling.redraws, 1);
}

TEST_F(OverlayManagerTest, SetRedlineTakesItOutOfAnotherDocumentsViewsAndLeavesOneRedlinePerList) {
    COverlayManagerModel model(owner.list, views);
    TwoSignedOverlays(model);
    COverlayItem* first = owner.list.GetRedlineItem();
    model.Select(2);
    COverlayItem* second = model.SelectedItem();
    ASSERT_TRUE(second->CanBeRedline());
    ASSERT_FALSE(second->IsRedline());
    EXPECT_EQ(model.GetButtons(), (Buttons{true, true, false, true}));
    model.Share(0, true);  // "other", a view of another document
    ASSERT_TRUE(stranger.list.Contains(&second->GetDocument()));
    EXPECT_TRUE(model.SetRedline());
    EXPECT_TRUE(second->IsRedline());
    EXPECT_FALSE(first->IsRedline());
    EXPECT_FALSE(stranger.list.Contains(&second->GetDocument()));
    EXPECT_TRUE(sibling.list.Contains(&second->GetDocument()));
    for (ManagedView* view : views.views) {
        int redlines = 0;
        for (const auto& item : view->list.GetItems())
            redlines += item->IsRedline() ? 1 : 0;
        EXPECT_LE(redlines, 1) << view->caption;
    }
    EXPECT_EQ(model.GetButtons(), (Buttons{false, true, true, false}));
}

TEST_F(OverlayManagerTest, RemovingAModifiedRedlineAsksOnceOnlyInItsLastView) {
    COverlayManagerModel model(owner.list, views);
    OpenInOwner(model, "redline-1.grf");
    ASSERT_TRUE(sibling.list.TakeRedlineFrom(owner.list));
    Modify(*owner.list.GetRedlineDocument());
    owner.view.onOffer = [&] { owner.list.GetRedlineDocument()->SetModified(false); };
    model.Select(1);
    model.Remove();  // the item goes with its last view; nothing here touches it afterwards
    EXPECT_EQ(owner.list.GetItems().size(), 1u);
    EXPECT_EQ(sibling.list.GetItems().size(), 1u);
    EXPECT_EQ(owner.view.offers + sibling.view.offers, 1);
    ASSERT_EQ(model.Documents().size(), 1u);
    EXPECT_EQ(model.Selected(), 0);
}

TEST_F(OverlayManagerTest, AFailedSaveIsShownAndChangesNothing) {
    COverlayManagerModel model(owner.list, views);
    TwoSignedOverlays(model);
    COverlayItem* first = owner.list.GetRedlineItem();
    model.Select(1);
    ASSERT_EQ(model.SelectedItem(), first);
    const std::string name = model.Documents()[1].name;
    Modify(first->GetDocument());
    CZEB_FaultFileSystem faults;
    faults.Fail(CZEB_FileOp::Rename, EIO);
    const CZEB_ScopedFileSystem scope(faults);
    services.answers.push_back(Sample("elsewhere.grf"));
    EXPECT_FALSE(model.SaveAs());
    EXPECT_EQ(model.Documents()[1].name, name);  // the row keeps its name
    // The modified redline overlay cannot be saved as it loses the flag: Set Redline changes nothing.
    model.Select(2);
    EXPECT_FALSE(model.SetRedline());
    EXPECT_TRUE(first->IsRedline());
    EXPECT_TRUE(first->GetDocument().IsModified());
    EXPECT_FALSE(model.SelectedItem()->IsRedline());
    EXPECT_EQ(services.shownErrors.size(), 2u);
}

}  // namespace
