// The redline commit of the map view offscreen on a generated sample, driven by the real drawing tool:
// the overlay asked for at the first commit (Retry and Cancel when none comes), an empty overlay taking
// the drawing's scale and records database, each failing step shown with the files left as they were,
// the target view alone committing, the scale and unit given at activation, and the round trip of every
// kind of shape through the overlay's files.
#include <gtest/gtest.h>

#include <memory>

#include "TolvanCore/CZEB_FaultFileSystem.h"
#include "TolvanCore/CZEB_FilePaths.h"
#include "VN_Doc/VN_Document.h"
#include "VN_Doc/VN_GrFormat.h"
#include "VN_Doc/VN_GrRecord.h"
#include "kernel_testing/FileBytes.h"
#include "mapview/CKorvoView.h"
#include "mapview/CRedlineCommit.h"
#include "mapview/CViewTracker.h"
#include "mapview_testing/MapViewHarness.h"
#include "shell/CTrackerTool.h"
#include "shell/ShellMessages.h"
#include "ui_testing/QtTestEnvironment.h"

namespace {

using mapview_testing::MapViewHarness;

// What the drawing tool committed, as it handed it over.
struct Committed {
    TrackerEventType type;
    // Copied before the event goes on to the views. For a line, arc centres are already among
    // these points, so the round trip can compare them directly with the vertices read back.
    std::vector<CPoint> points;
    // Empty when the event carried no text, since a std::string cannot be built from a null
    // pointer.
    std::string text;
};

class RedlineTest : public ::testing::Test {
  protected:
    // The order matters: the tool is published and given its settings before the document opens,
    // and the target comes last because the view exists only once the document is open and
    // rendered.
    void SetUp() override {
        // The events go to every map view of the target's document, as the application sends them;
        // the commits are noted on the way.
        tool = std::make_unique<CViewTracker>([this](ui::CView& target, CTrackerEvent& event) {
            const bool commit = event.type == TrackerEventType::CommitLine ||
                                event.type == TrackerEventType::CommitSymbol ||
                                event.type == TrackerEventType::CommitText;
            // Noted before the broadcast, so the copy holds what the tool handed over whatever the
            // views do with the event.
            if (commit)
                committed.push_back({event.type, event.points, event.text != nullptr ? event.text : ""});
            if (auto* doc = dynamic_cast<CKorvoDoc*>(target.GetDocument()))
                doc->BroadcastToViews(WM_TRACKER_EVENT, reinterpret_cast<uintptr_t>(&event), 0, nullptr,
                                      true);
        });
        // A plain pointer to the fixture's own tool, which is why TearDown has to clear it before
        // the fixture is destroyed.
        g_drawTracker = tool.get();
        tool->SetFlags(1);
        CTrackerSettings s;
        // The mask names the fields that SetSettings applies. The target is left to Target(), and
        // scale and metric belong to the drawing, see GiveToolDrawingUnits.
        s.mask = CTrackerSettings::kAllFields &
                 ~(CTrackerSettings::kTargetView | CTrackerSettings::kScale | CTrackerSettings::kMetric);
        // Colour 3, style 2 and weight 4 differ from the 1, 0 and 0 of a measured distance, so the
        // round trip can tell the two sources apart.
        s.color = 3;
        s.style = 2;
        s.weight = 4;
        s.font = 2;
        s.symbol = 7;
        s.symbolSize = 500.0;
        s.symbolAngle = 0.5;
        s.textAngle = 0.25;
        // Two different sizes, so that a swap of first and second would show when the text is read
        // back.
        s.textSize[0] = 300.0;
        s.textSize[1] = 200.0;
        tool->SetSettings(s);
        document = world.Open(world.Sample("plan.grf") + ", Sample Network");
        view = MapViewHarness::FirstView(document);
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(world.WaitRendered(*view));
        Target(view);
    }
    // Documents close while the tool is still published. Clearing the writer here also covers a
    // test that a failed ASSERT ended before its own reset.
    void TearDown() override {
        world.CloseAll();
        g_drawTracker = nullptr;
        SetRedlineWriter(nullptr);
        EXPECT_EQ(world.services.dialogsUnderLock.load(), 0) << "a dialog opened under a device lock";
    }
    // With kTargetView alone in the mask, the colour, font and other settings from SetUp stay as
    // they are, although s holds defaults for them.
    void Target(CKorvoView* target) {
        CTrackerSettings s;
        s.mask = CTrackerSettings::kTargetView;
        s.targetView = target;
        tool->SetSettings(s);
    }
    void Begin(TrackerMode mode) {
        tool->SetMode(mode);
        tool->Command(TrackerCommand::Start);
    }
    // Coordinates are the drawing's own, with no view transformation between: a symbol pressed at
    // (2000, 3000) is read back at (2000, 3000).
    void Press(int32_t x, int32_t y) { tool->OnMouse(CTracker::kMousePress, x, y); }
    void Move(int32_t x, int32_t y) { tool->OnMouse(CTracker::kMouseMove, x, y); }
    // A two-segment polyline, committed.
    void DrawLine() {
        // The vertices are (0, 0), (1000, 0) and (1000, 700). The last is never pressed: Commit
        // takes the position of the last move as the end point.
        Begin(TrackerMode::Polyline);
        Press(0, 0);
        Move(500, 0);
        Move(1000, 0);
        Press(1000, 0);
        Move(1000, 700);
        tool->Commit();
    }
    // An overlay file set with no elements, made as the overlay dialog makes a new one.
    std::string MakeEmptyOverlay(const std::string& name) {
        const std::string path = world.Sample(name + ".grf");
        VN_Document overlay;
        // EXPECT rather than ASSERT, because ASSERT returns without a value and this function
        // returns the path. The local document is gone on return, so the files are not held open
        // when the view asks for them.
        EXPECT_EQ(overlay.OpenFileSet(path.c_str(), VN_Document::kOpenOverlay), vn_ret::Success);
        EXPECT_TRUE(overlay.IsOverlay());
        return path;
    }
    // One byte vector per companion file, in the order of kExtensions, so two snapshots compare
    // file by file.
    std::vector<std::vector<uint8_t>> Companions(const std::string& path) const {
        std::vector<std::vector<uint8_t>> bytes;
        for (uint32_t c = 0; c < VN_Document::kCompanionCount; ++c)
            bytes.push_back(
                tolvan_testing::ReadFileBytes(CZEB_SetExtension(path, VN_Document::kExtensions[c])));
        return bytes;
    }
    static std::vector<VN_GrRecord> Elements(VN_Document& overlay) {
        std::vector<VN_GrRecord> out;
        // NextGr moves the offset on from 0, and any result but Success ends the walk.
        for (uint32_t offset = 0; overlay.NextGr(offset) == vn_ret::Success;) {
            // The read gets a copy of the offset, so the walk goes on from where NextGr left it.
            // An element that cannot be read is left out and lowers the count the tests check.
            uint32_t at = offset;
            VN_GrRecord record;
            if (overlay.GetGraphicsFile().ReadElement(at, record, VN_GraphicsFile::kPartAll) ==
                vn_ret::Success)
                out.push_back(record);
        }
        return out;
    }
    // The error ids of each error dialog shown.
    std::vector<std::vector<uint32_t>> ShownIds() const {
        // One inner list per dialog, in the order shown. A dialog whose records all have the id
        // None still adds an empty list, so check for that before calling back().
        std::vector<std::vector<uint32_t>> shown;
        for (const auto& stack : world.services.errors) {
            shown.emplace_back();
            for (const CZEB_ErrorRecord& record : stack)
                if (record.GetId() != CZEB_ErrorId::None) shown.back().push_back(ToNumber(record.GetId()));
        }
        return shown;
    }

    MapViewHarness world;
    std::unique_ptr<CViewTracker> tool;
    // Both pointers belong to the open document and are stale after world.CloseAll(); a test that
    // goes on must set them again.
    CKorvoDoc* document = nullptr;
    CKorvoView* view = nullptr;
    // Grows over the whole test in commit order, which is also the order of the elements in the
    // overlay.
    std::vector<Committed> committed;
};

TEST_F(RedlineTest, TheFirstCommitAsksForAnOverlayAndSavesTheNewFileAtOnce) {
    const std::string path = world.Sample("fresh.grf");
    world.services.overlays.answers.push_back(path);
    DrawLine();
    ASSERT_EQ(world.services.overlays.requests.size(), 1u);
    EXPECT_TRUE(world.services.overlays.requests[0].save);
    EXPECT_EQ(world.services.overlays.requests[0].folder, view->GetConfiguration().RedlineDocDir.GetString());
    VN_Document* overlay = view->GetRedlineDocument();
    ASSERT_NE(overlay, nullptr);
    EXPECT_FALSE(overlay->IsModified()) << "saved at once";
    // The commit marks the drawing modified too, even though the overlay itself is already saved.
    EXPECT_TRUE(document->IsModified());
    EXPECT_TRUE(world.services.errors.empty());
    // The files hold the element without any further save.
    VN_Document reread;
    // A second document reads the files while the view still has its overlay open, so this sees
    // what is on disk and not what is in memory.
    ASSERT_EQ(reread.OpenFileSet(path.c_str(), VN_Document::kOpenOverlay), vn_ret::Success);
    EXPECT_EQ(Elements(reread).size(), 1u);
    EXPECT_DOUBLE_EQ(reread.GetScale(), document->GetCoreDocument().GetScale());
    EXPECT_EQ(reread.GetDbFormatId(), document->GetCoreDocument().GetDbFormatId());
    // The next commit goes into the same overlay without asking.
    DrawLine();
    // Still the one request from before, now with two elements in memory, the second not yet
    // saved.
    EXPECT_EQ(world.services.overlays.requests.size(), 1u);
    EXPECT_EQ(Elements(*overlay).size(), 2u);
    EXPECT_TRUE(overlay->IsModified()) << "only the commit that opened it saves";
}

TEST_F(RedlineTest, CancelOnTheRetryMessageWritesNothing) {
    world.services.retries = 1;  // Cancel in the dialog, Retry, Cancel again, then Cancel the message
    DrawLine();
    // With no answer queued, each request ends as a cancel: request, question, the single retry,
    // request, question, refusal. That makes two of each.
    EXPECT_EQ(world.services.overlays.requests.size(), 2u);
    EXPECT_EQ(world.services.retryQuestions,
              (std::vector<uint32_t>{CKorvoView::kNoRedlineOverlayText, CKorvoView::kNoRedlineOverlayText}));
    EXPECT_EQ(view->GetRedlineDocument(), nullptr);
    EXPECT_FALSE(document->IsModified());
    EXPECT_FALSE(tolvan_testing::FileExists(world.Sample("fresh.grf")));
}

TEST_F(RedlineTest, AnEmptyOverlayTakesTheDrawingsScaleAndAnExistingOneKeepsItsOwn) {
    VN_Document& drawing = document->GetCoreDocument();
    {
        // An existing overlay with elements, of another scale and records database.
        VN_Document existing;
        ASSERT_EQ(existing.OpenFileSet(world.Sample("redline-1.grf").c_str(), VN_Document::kOpenOverlay),
                  vn_ret::Success);
        // Ten times the scale and the next format id, so neither can be mistaken for the drawing's
        // own value.
        ASSERT_EQ(existing.SetScale(drawing.GetScale() * 10.0), vn_ret::Success);
        ASSERT_EQ(existing.SetDbFormatId(drawing.GetDbFormatId() + 1), vn_ret::Success);
        existing.SetModified(true);
        ASSERT_EQ(existing.Save(nullptr), vn_ret::Success);
    }
    world.services.overlays.answers.push_back(world.Sample("redline-1.grf"));
    DrawLine();
    VN_Document* overlay = view->GetRedlineDocument();
    ASSERT_NE(overlay, nullptr);
    // Copied out because drawing refers into the document that CloseAll destroys below, while the
    // second half still compares against these values.
    const double scale = drawing.GetScale();
    const uint32_t format = drawing.GetDbFormatId();
    EXPECT_DOUBLE_EQ(overlay->GetScale(), scale * 10.0);
    EXPECT_EQ(overlay->GetDbFormatId(), format + 1);
    world.CloseAll();

    // An empty one (made elsewhere, so without the drawing's values) takes them before its element.
    document = world.Open(world.Sample("plan.grf") + ", Sample Network");
    view = MapViewHarness::FirstView(document);
    ASSERT_NE(view, nullptr);
    // Needed again: the tool still has the view that was just closed as its target.
    Target(view);
    const std::string empty = MakeEmptyOverlay("empty");
    world.services.overlays.answers.push_back(empty);
    DrawLine();
    overlay = view->GetRedlineDocument();
    ASSERT_NE(overlay, nullptr);
    EXPECT_DOUBLE_EQ(overlay->GetScale(), scale);
    EXPECT_EQ(overlay->GetDbFormatId(), format);
}

TEST_F(RedlineTest, OnlyTheTargetViewCommits) {
    CKorvoView* second = world.NewView(*document);
    ASSERT_NE(second, nullptr);
    // Set again once the second view exists, so the target is the first view whatever opening
    // another one did.
    Target(view);
    world.services.overlays.answers.push_back(world.Sample("fresh.grf"));
    DrawLine();
    EXPECT_EQ(world.services.overlays.requests.size(), 1u) << "the other view asked nothing";
    ASSERT_NE(view->GetRedlineDocument(), nullptr);
    EXPECT_EQ(second->GetRedlineDocument(), view->GetRedlineDocument()) << "shared";
    // Both views receive the broadcast event, so a view that ignored the target would have added a
    // second element here.
    EXPECT_EQ(Elements(*view->GetRedlineDocument()).size(), 1u);
}

TEST_F(RedlineTest, ActivationGivesTheToolItsDrawingsScaleAndUnit) {
    CTrackerSettings s;
    s.mask = CTrackerSettings::kScale | CTrackerSettings::kMetric;
    s.scale = 1.0;
    // The opposite of what the drawing calls for: with Unit non-zero this starts at 0 and must
    // become 1, so a leftover value cannot pass.
    s.metric = view->GetConfiguration().Unit != 0 ? 0 : 1;
    tool->SetSettings(s);  // as another drawing would leave them
    view->GiveToolDrawingUnits();
    tool->GetSettings(&s);
    EXPECT_EQ(s.scale, document->GetCoreDocument().GetScale());
    EXPECT_EQ(s.metric, view->GetConfiguration().Unit != 0 ? 1 : 0);
}

// Each step of a commit made to fail: shown, and the overlay's files as they were before.
enum class Step { Build, Add, Extend, Save };

// Fails at one chosen step by returning before the real writer is called, so that step changes
// nothing; the other steps do their real work. Step::Save matches none of the overrides, and its
// failure comes from the file system in the test.
class FailingWriter : public CRedlineWriter {
  public:
    explicit FailingWriter(Step step) : m_step(step) {}
    bool Build(const CRedlineShape& shape, const CTrackerSettings& settings, TrackerMode mode, double scale,
               VN_GrRecord& record) override {
        return m_step != Step::Build && CRedlineWriter::Build(shape, settings, mode, scale, record);
    }
    vn_ret Add(VN_Document& overlay, VN_GrRecord& record) override {
        return m_step == Step::Add ? vn_ret::WriteFailed : CRedlineWriter::Add(overlay, record);
    }
    vn_ret Extend(VN_Document& overlay, const CBox& extent) override {
        return m_step == Step::Extend ? vn_ret::Failed : CRedlineWriter::Extend(overlay, extent);
    }

  private:
    const Step m_step;
};

struct FailureCase {
    const char* name;
    Step step;
    uint32_t shownId;      // the record the dialog shows last
    // Also tells whether the drawing is marked modified, since that follows the adding of the
    // element.
    bool added;            // the element is in the overlay
    bool savedAfterwards;  // the overlay's files changed (the save after a failed extent)
};

const FailureCase kFailures[] = {
    {"Setter", Step::Build, 18, false, false},
    {"AddGr", Step::Add, 18, false, false},
    {"ExtendExtents", Step::Extend, 17, true, true},
    {"SaveAtRename", Step::Save, 22, true, false},
};

class RedlineFailureTest : public RedlineTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(RedlineFailureTest, IsShownAndLeavesTheFilesAsTheyWere) {
    const FailureCase& c = GetParam();
    const std::string path = MakeEmptyOverlay("empty");
    // Taken once the empty overlay's files exist and before the commit, as the state a failed step
    // has to leave behind.
    const auto before = Companions(path);
    FailingWriter writer(c.step);
    SetRedlineWriter(&writer);
    CZEB_FaultFileSystem faults;
    // Just the Save case arms a fault. The others run through the same file system with nothing
    // set to fail.
    if (c.step == Step::Save) faults.Fail(CZEB_FileOp::Rename, EIO);
    world.services.overlays.answers.push_back(path);
    {
        // Limited to the commit, so reading the files back and closing the document use the normal
        // file system again.
        const CZEB_ScopedFileSystem scope(faults);
        DrawLine();
    }
    const auto shown = ShownIds();
    // These two stop the test early, because shown[0].back() is undefined on an empty list.
    ASSERT_EQ(shown.size(), 1u);
    ASSERT_FALSE(shown[0].empty());
    EXPECT_EQ(shown[0].back(), c.shownId);
    VN_Document* overlay = view->GetRedlineDocument();
    // The overlay stays open after a failed commit, whichever step failed.
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(Elements(*overlay).size(), c.added ? 1u : 0u);
    EXPECT_EQ(document->IsModified(), c.added) << "the element shows only once it is added";
    // A failed extent comes after the element is added and does not prevent the save, so the files
    // change. A failed rename leaves the element in memory and the old files in place.
    if (c.savedAfterwards) {
        EXPECT_FALSE(overlay->IsModified());
        EXPECT_NE(Companions(path), before);
    } else {
        EXPECT_EQ(Companions(path), before) << "byte for byte";
        if (c.added) {
            EXPECT_TRUE(overlay->IsModified()) << "still to save";
        }
    }
    // The writer is local and is gone before TearDown closes the document, so it must be withdrawn
    // here.
    SetRedlineWriter(nullptr);
    world.services.yes = false;  // the close drops the unsaved element
}

// Every kind of shape through the tool into the overlay, saved through the close prompt and read back
// by a new document.
class MapViewRedlineRoundTrip : public RedlineTest {};

TEST_F(MapViewRedlineRoundTrip, EveryShapeReadsBackAsCommitted) {
    const std::string path = world.Sample("roundtrip.grf");
    world.services.overlays.answers.push_back(path);
    // A line with a clockwise and a counter-clockwise arc.
    Begin(TrackerMode::Polyline);
    Press(0, 0);
    Move(500, 0);
    Move(1000, 0);
    Press(1000, 0);
    // Changing the mode without a new Start continues the same line. Each arc takes a press on its
    // curve and then one at its end: (1000, 0) through (2000, 1000) to (3000, 0) has its centre at
    // (2000, 0).
    tool->SetMode(TrackerMode::Arc);
    Press(2000, 1000);
    Move(3000, 0);
    Press(3000, 0);
    Press(4000, -1000);
    Move(5000, 0);
    Press(5000, 0);
    tool->SetMode(TrackerMode::Polyline);
    Move(6000, 0);
    Move(7000, 0);
    tool->Commit();
    // Centre, then a point on the rim. The second press commits by itself, as the single press of
    // the symbol below does, so neither needs Commit.
    Begin(TrackerMode::Circle);
    Press(10000, 10000);
    Move(10500, 10000);
    Press(10500, 10000);
    Begin(TrackerMode::Symbol);
    Move(2000, 3000);
    Press(2000, 3000);
    Begin(TrackerMode::Text);
    Move(4000, 4000);
    Press(4000, 4000);
    // Typed one character at a time, and left open until Commit. The cast keeps a char with its
    // high bit set from turning negative.
    for (char c : std::string("Valve 12"))
        tool->OnChar(2, static_cast<unsigned char>(c));
    tool->Commit();
    Begin(TrackerMode::MeasureDistance);
    Press(0, 20000);
    Move(0, 20500);
    Move(0, 21000);
    // Commits twice, the measured line and its label, which brings the total to six.
    tool->PlaceMeasureLabels();
    ASSERT_EQ(committed.size(), 6u);
    // Read before CloseAll, which destroys the document it comes from.
    const double scale = document->GetCoreDocument().GetScale();
    world.CloseAll();  // the close prompt saves what the first commit's save did not hold
    // One question for the five elements added after the first commit, which was saved at once.
    EXPECT_EQ(world.services.questions, std::vector<uint32_t>{CKorvoView::kRedlineModifiedText});

    VN_Document reread;
    ASSERT_EQ(reread.OpenFileSet(path.c_str(), VN_Document::kOpenOverlay), vn_ret::Success);
    EXPECT_DOUBLE_EQ(reread.GetScale(), scale);
    const std::vector<VN_GrRecord> elements = Elements(reread);
    ASSERT_EQ(elements.size(), committed.size());
    // In commit order: polyline, circle, symbol, text, measured line, label. A circle has no type
    // of its own here and is stored as a line.
    const std::vector<uint8_t> kTypes = {VN_GrFormat::kTypeLine,   VN_GrFormat::kTypeLine,
                                         VN_GrFormat::kTypeSymbol, VN_GrFormat::kTypeText,
                                         VN_GrFormat::kTypeLine,   VN_GrFormat::kTypeText};
    for (size_t i = 0; i < elements.size(); ++i) {
        SCOPED_TRACE(i);
        const VN_GrElement& element = elements[i].GetElement();
        EXPECT_EQ(element.header.graphicType, kTypes[i]);
        // The last two elements come from the measurement, which uses fixed values instead of the
        // tool's settings.
        const bool measured = i >= 4;
        EXPECT_EQ(element.header.colour, measured ? 1 : 3);
        EXPECT_EQ(element.header.style, measured ? 0 : 2);
        EXPECT_EQ(element.header.weight, measured ? 0 : 4);
        if (kTypes[i] == VN_GrFormat::kTypeLine) {
            EXPECT_EQ(element.vertices, committed[i].points);
        }
    }
    // The line's arcs: its through points became centres, one arc each way.
    EXPECT_EQ(elements[0].GetElement().listA, (std::vector<uint8_t>{3, 0}));
    // Two on from the first arc's 3, because an arc adds two vertices, its centre and its end.
    EXPECT_EQ(elements[0].GetElement().listB, (std::vector<uint8_t>{5, 0}));
    // Rim, centre, rim: the pressed centre moves to the middle, and the rim point both opens and
    // closes the circle.
    EXPECT_EQ(elements[1].GetElement().vertices,
              (std::vector<CPoint>{{10500, 10000}, {10000, 10000}, {10500, 10000}}));
    EXPECT_TRUE(elements[1].IsCircle());
    const VN_GrElement& symbol = elements[2].GetElement();
    EXPECT_EQ(symbol.symbol.number, 7);
    EXPECT_EQ(symbol.symbol.size, 500);
    EXPECT_EQ(CPoint(symbol.symbol.x, symbol.symbol.y), CPoint(2000, 3000));
    EXPECT_NEAR(symbol.angle, 0.5, 1e-6);
    const VN_GrElement& text = elements[3].GetElement();
    EXPECT_EQ(std::string(text.text.GetString()), "Valve 12");
    EXPECT_EQ(CPoint(text.textPart.x, text.textPart.y), CPoint(4000, 4000));
    EXPECT_EQ(text.textPart.firstSize, 300u);
    EXPECT_EQ(text.textPart.secondSize, 200u);
    EXPECT_EQ(text.font, 2);
    EXPECT_NEAR(text.angle, 0.25, 1e-6);
    const VN_GrElement& label = elements[5].GetElement();
    // Compared with the text the tool handed over, not with a literal.
    EXPECT_EQ(std::string(label.text.GetString()), committed[5].text);
    EXPECT_EQ(label.font, 1) << "a measure label's font is fixed";
    // The measured line runs straight up from (0, 20000) to (0, 21000), a quarter turn or about
    // 1.5708, and not the 0.25 set for ordinary text. The tolerance is wider than the 1e-6 used
    // above.
    EXPECT_NEAR(label.angle, 1.570796327, 0.005) << "the label's own angle, as the file keeps angles";
}

// Names each run after its case, as in .../Setter. The names must be unique and plain letters or
// digits for the test framework to accept them.
INSTANTIATE_TEST_SUITE_P(RedlineCommit, RedlineFailureTest, testing::ValuesIn(kFailures),
                         [](const testing::TestParamInfo<FailureCase>& param) { return param.param.name; });

}  // namespace
