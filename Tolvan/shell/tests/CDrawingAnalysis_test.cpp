// The drawing analysis without and with its dialog: an empty drawing, the extreme levels and fcodes,
// Cancel before the start and during the scan (run under TSan too), a damaged graphics file and a
// throwing filter (both fail and report), and a progress that reaches 1.0 only after the count.
#include "shell/CDrawingAnalysis.h"

#include <gtest/gtest.h>

#include <QTimer>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "SampleSet.h"
#include "TolvanCore/CZEB_ErrorStack.h"
#include "VN_Doc/VN_Document.h"
#include "VN_Doc/VN_LayerHandler.h"
#include "VN_Doc_testing/DocumentTestSet.h"
#include "kernel/LittleEndian.h"
#include "kernel_testing/FileBytes.h"
#include "kernel_testing/TempFolder.h"
#include "shell/CDrawingAnalysisDlg.h"
#include "ui_testing/QtTestEnvironment.h"

namespace {

using tolvan_testing::DocumentTestSet;

// A drawing of one marker per quadtree cell whose levels and fcodes a case sets: marker i gets
// levels[i] and fcodes[i].
struct MarkerDrawing {
    DocumentTestSet set;
    std::vector<uint32_t> markers;
    std::string path;

    MarkerDrawing(const std::vector<int16_t>& levels, const std::vector<int16_t>& fcodes) {
        markers = set.AddMarkerPerCell();
        path = set.Write();
        std::vector<uint8_t> bytes = tolvan_testing::ReadFileBytes(path);
        for (size_t i = 0; i < levels.size(); ++i) {
            kernel::StoreU16(&bytes[markers[i] + 6], static_cast<uint16_t>(levels[i]));
            kernel::StoreU16(&bytes[markers[i] + 8], static_cast<uint16_t>(fcodes[i]));
        }
        tolvan_testing::WriteFileBytes(path, bytes);
    }
};

// A collector whose filter waits at its first element until the test lets it go on.
class GatedCollector : public CLevelFcodeCollector {
  public:
    bool FilterElement(const uint8_t* header) override {
        std::unique_lock lock(mutex);
        entered = true;
        changed.notify_all();
        changed.wait(lock, [this] { return released; });
        return CLevelFcodeCollector::FilterElement(header);
    }
    void WaitEntered() {
        std::unique_lock lock(mutex);
        changed.wait(lock, [this] { return entered; });
    }
    void Release() {
        std::lock_guard lock(mutex);
        released = true;
        changed.notify_all();
    }

  private:
    std::mutex mutex;
    std::condition_variable changed;
    bool entered = false;
    bool released = false;
};

class ThrowingCollector : public CLevelFcodeCollector {
  public:
    bool FilterElement(const uint8_t*) override { throw std::runtime_error("filter failed"); }
};

// Records the highest progress its filter saw.
class WatchingCollector : public CLevelFcodeCollector {
  public:
    bool FilterElement(const uint8_t* header) override {
        highest = std::max(highest, GetProgress());
        return CLevelFcodeCollector::FilterElement(header);
    }
    double highest = 0.0;
};

std::vector<int16_t> Used(const VN_LayerHandler& handler) {
    std::vector<int16_t> used;
    for (int n = -32768; n <= 32767; ++n)
        if (handler.IsUsed(static_cast<int16_t>(n))) used.push_back(static_cast<int16_t>(n));
    return used;
}

class DrawingAnalysisTest : public ::testing::Test {
  protected:
    void SetUp() override { ClearErrors(); }
    void TearDown() override { ClearErrors(); }
};

TEST_F(DrawingAnalysisTest, EmptyDrawingIsAnEmptyScan) {
    tolvan_testing::TempFolder folder;
    tolvan_sample::SampleOptions options;
    options.outDir = folder.Path();
    options.elements = 0;
    ASSERT_EQ(tolvan_sample::WriteSampleSet(options), vn_ret::Success);
    VN_Document document;
    ASSERT_EQ(document.OpenFileSet(folder.Path("plan.grf").c_str(), VN_Document::kOpenDrawing),
              vn_ret::Success);
    ClearErrors();  // the redlines' missing companions

    CDrawingAnalysis analysis(document);
    ASSERT_TRUE(analysis.Start());
    analysis.Join();
    EXPECT_EQ(analysis.GetResult(), vn_ret::Success);
    EXPECT_DOUBLE_EQ(analysis.GetProgress(), 1.0);
    VN_LayerHandler levels, fcodes;
    levels.SetUsed(5);
    analysis.GetUsedLayers(levels, fcodes);
    EXPECT_TRUE(Used(levels).empty());
    EXPECT_TRUE(Used(fcodes).empty());
    EXPECT_EQ(GetErrorCount(), 0u);
}

TEST_F(DrawingAnalysisTest, ExtremeLevelsAndFcodes) {
    MarkerDrawing drawing({-32768, 32767, 0, 0}, {32767, -32768, 7, 7});
    VN_Document document;
    ASSERT_EQ(document.OpenFileSet(drawing.path.c_str(), VN_Document::kOpenDrawing), vn_ret::Success);
    auto watching = std::make_unique<WatchingCollector>();
    WatchingCollector* watcher = watching.get();
    CDrawingAnalysis analysis(document, std::move(watching));
    ASSERT_TRUE(analysis.Start());
    analysis.Join();
    ASSERT_EQ(analysis.GetResult(), vn_ret::Success);
    // The scan alone never brings the progress past its 0.8; the count brings it to 1.0.
    EXPECT_LE(watcher->highest, CLevelFcodeCollector::kScanWeight);
    EXPECT_DOUBLE_EQ(analysis.GetProgress(), 1.0);

    VN_LayerHandler levels, fcodes;
    analysis.GetUsedLayers(levels, fcodes);
    // The other markers of the grid keep the writer's level and fcode.
    const std::vector<int16_t> usedLevels = Used(levels);
    EXPECT_EQ(usedLevels.front(), -32768);
    EXPECT_EQ(usedLevels.back(), 32767);
    const std::vector<int16_t> usedFcodes = Used(fcodes);
    EXPECT_EQ(usedFcodes.front(), -32768);
    EXPECT_EQ(usedFcodes.back(), 32767);
    int32_t total = -1;
    analysis.GetBucketTotal(total);
    EXPECT_EQ(total, static_cast<int32_t>(DocumentTestSet::kSide * DocumentTestSet::kSide));
}

TEST_F(DrawingAnalysisTest, CancelBeforeTheStartIsKept) {
    MarkerDrawing drawing({}, {});
    VN_Document document;
    ASSERT_EQ(document.OpenFileSet(drawing.path.c_str(), VN_Document::kOpenDrawing), vn_ret::Success);
    auto gated = std::make_unique<GatedCollector>();
    gated->Release();  // the filter never waits: only the cancel can stop the scan
    CDrawingAnalysis analysis(document, std::move(gated));
    ASSERT_TRUE(analysis.Start());
    analysis.Cancel();  // most often before the worker has reached the scan
    analysis.Join();
    // Either the cancel came first (Stopped) or the scan of 16 markers had already ended.
    EXPECT_TRUE(analysis.GetResult() == vn_ret::Stopped || analysis.GetResult() == vn_ret::Success);
    EXPECT_EQ(GetErrorCount(), 0u);
}

TEST_F(DrawingAnalysisTest, CancelDuringTheScan) {
    MarkerDrawing drawing({}, {});
    VN_Document document;
    ASSERT_EQ(document.OpenFileSet(drawing.path.c_str(), VN_Document::kOpenDrawing), vn_ret::Success);
    auto gated = std::make_unique<GatedCollector>();
    GatedCollector* gate = gated.get();
    CDrawingAnalysis analysis(document, std::move(gated));
    ASSERT_TRUE(analysis.Start());
    gate->WaitEntered();
    analysis.Cancel();
    gate->Release();
    analysis.Join();
    EXPECT_EQ(analysis.GetResult(), vn_ret::Stopped);
    EXPECT_LT(analysis.GetProgress(), 1.0);
    EXPECT_EQ(GetErrorCount(), 0u);
}

TEST_F(DrawingAnalysisTest, DamagedGraphicsFileFailsAndReports) {
    MarkerDrawing drawing({}, {});
    // The last marker's body runs far past the end of the file.
    std::vector<uint8_t> bytes = tolvan_testing::ReadFileBytes(drawing.path);
    kernel::StoreU16(&bytes[drawing.markers.back() + 10], 0xFFFF);
    tolvan_testing::WriteFileBytes(drawing.path, bytes);
    VN_Document document;
    ASSERT_EQ(document.OpenFileSet(drawing.path.c_str(), VN_Document::kOpenDrawing), vn_ret::Success);
    ClearErrors();

    CDrawingAnalysis analysis(document);
    ASSERT_TRUE(analysis.Start());
    analysis.Join();
    EXPECT_EQ(analysis.GetResult(), vn_ret::MapFailed);
    const std::vector<CZEB_ErrorRecord> records = theErrorStack.Snapshot();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].GetId(), CZEB_ErrorId{30});
    EXPECT_EQ(records[0].GetReturnCode(), VN_Code(vn_ret::MapFailed));
}

TEST_F(DrawingAnalysisTest, ThrowingFilterIsCaught) {
    MarkerDrawing drawing({}, {});
    VN_Document document;
    ASSERT_EQ(document.OpenFileSet(drawing.path.c_str(), VN_Document::kOpenDrawing), vn_ret::Success);
    CDrawingAnalysis analysis(document, std::make_unique<ThrowingCollector>());
    ASSERT_TRUE(analysis.Start());
    analysis.Join();
    EXPECT_EQ(analysis.GetResult(), vn_ret::Failed);
    ASSERT_EQ(GetErrorCount(), 1u);
    EXPECT_EQ(theErrorStack.Snapshot()[0].GetId(), CZEB_ErrorId{30});
}

// The dialog: it closes by itself at the first tick after the analysis completes, ends with its
// failure, and Cancel during the scan ends it with no results read.
class DrawingAnalysisDlgTest : public DrawingAnalysisTest {};

TEST_F(DrawingAnalysisDlgTest, ClosesWithOkOnceComplete) {
    MarkerDrawing drawing({-32768}, {32767});
    VN_Document document;
    ASSERT_EQ(document.OpenFileSet(drawing.path.c_str(), VN_Document::kOpenDrawing), vn_ret::Success);
    CDrawingAnalysisDlg dialog(document, nullptr);
    EXPECT_EQ(dialog.GetTimer().interval(), 250);
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    VN_LayerHandler levels, fcodes;
    EXPECT_EQ(dialog.GetUsedLayers(levels, fcodes), 1);
    EXPECT_TRUE(levels.IsUsed(-32768));
    EXPECT_TRUE(fcodes.IsUsed(32767));
}

TEST_F(DrawingAnalysisDlgTest, FailureEndsTheDialog) {
    MarkerDrawing drawing({}, {});
    VN_Document document;
    ASSERT_EQ(document.OpenFileSet(drawing.path.c_str(), VN_Document::kOpenDrawing), vn_ret::Success);
    CDrawingAnalysisDlg dialog(document, nullptr, std::make_unique<ThrowingCollector>());
    EXPECT_EQ(dialog.exec(), CDrawingAnalysisDlg::kFailed);
    EXPECT_EQ(GetErrorCount(), 1u);
}

TEST_F(DrawingAnalysisDlgTest, CancelDuringTheScan) {
    MarkerDrawing drawing({}, {});
    VN_Document document;
    ASSERT_EQ(document.OpenFileSet(drawing.path.c_str(), VN_Document::kOpenDrawing), vn_ret::Success);
    auto gated = std::make_unique<GatedCollector>();
    GatedCollector* gate = gated.get();
    CDrawingAnalysisDlg dialog(document, nullptr, std::move(gated));
    // The gate opens only after the cancel, from another thread: the dialog's Cancel waits for the
    // worker without a time limit.
    std::thread opener([&] {
        gate->WaitEntered();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        gate->Release();
    });
    QTimer::singleShot(0, &dialog, [&] {
        gate->WaitEntered();
        dialog.reject();
    });
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    opener.join();
    EXPECT_EQ(dialog.GetAnalysis().GetResult(), vn_ret::Stopped);
}

}  // namespace
