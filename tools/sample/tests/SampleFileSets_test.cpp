// Tests that the sample data opens as the system opens it: the drawing and the records database as whole
// document file sets with every companion, the schema as the records' format, the overlays as overlays
// of this system; and that renders through the quadtree draw what the whole file has in their window.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "SampleSet.h"
#include "TolvanCore/CScanProgress.h"
#include "TolvanCore/CZEB_ErrorStack.h"
#include "VN_Doc/VN_DbFormat.h"
#include "VN_Doc/VN_Document.h"
#include "VN_Doc/VN_NgrRecord.h"
#include "kernel_testing/FileBytes.h"
#include "kernel_testing/TempFolder.h"
#include "vn_device/CDrawDevice.h"
#include "vn_device_testing/TestDevices.h"

namespace {

using tolvan_testing::DeviceOptions;
using tolvan_testing::ReadFileBytes;
using tolvan_testing::RecordingDevice;
using tolvan_testing::TempFolder;

using namespace tolvan_sample;

// The elements a device drew (primitives taken as they come, one note per element).
std::set<std::uint32_t> DrawnElements(const RecordingDevice& device) {
    const std::vector<std::uint32_t> elements = device.Elements();
    return std::set<std::uint32_t>(elements.begin(), elements.end());
}

class SampleFileSetsTest : public ::testing::Test {
  protected:
    void SetUp() override { ClearErrors(); }
    void TearDown() override { ClearErrors(); }

    const TempFolder m_folder{"samplesets"};
    const std::filesystem::path m_dir = m_folder.Path();
};

TEST_F(SampleFileSetsTest, EverySetOpensWithAllItsCompanions) {
    SampleSetReport report;
    ASSERT_EQ(WriteSampleSet({(m_dir / "s").string(), 3000, 4}, &report), vn_ret::Success);
    VN_DbFormat format;
    ASSERT_EQ(format.Load(report.schemaBase.c_str()), vn_ret::Success);

    struct Case {
        const std::string path;
        std::int32_t mode;
    };
    const Case sets[] = {{report.drawing.graphicsPath, VN_Document::kModeDrawing},
                         {report.database.graphicsPath, VN_Document::kModeDatabase}};
    for (const Case& c : sets) {
        SCOPED_TRACE(c.path);
        ClearErrors();
        VN_Document doc;
        ASSERT_EQ(doc.OpenFileSet(c.path.c_str(), VN_Document::kOpenDrawing), vn_ret::Success);
        EXPECT_EQ(theErrorStack.GetErrorCount(), 0u);
        EXPECT_EQ(doc.GetMode(), c.mode);
        EXPECT_TRUE(doc.GetQudIndex().IsLoaded());
        EXPECT_TRUE(doc.GetNgfFile().IsLoaded());
        EXPECT_TRUE(doc.GetIndexFile().IsOpen());
        EXPECT_EQ(doc.GetDbFormatId(), format.GetId());
        std::uint32_t names = 0;
        EXPECT_EQ(doc.GetIndexFile().FindNameIndex(&names), vn_ret::Success);

        // The first record reads with the schema.
        VN_NgrRecord record;
        EXPECT_EQ(doc.GetNgfFile().ReadRecord(25, record, &format, VN_NgfFile::kPartAll), vn_ret::Success);

        // A window of a sixteenth of the drawing draws only elements of the file; in the drawing, large
        // enough for many buckets, it goes through the quadtree and draws fewer than the whole file.
        CBox extent;
        EXPECT_EQ(doc.GetExtents(extent), vn_ret::Success);
        const CBox window(extent.x1, extent.y1, extent.x1 + (extent.x2 - extent.x1) / 4,
                          extent.y1 + (extent.y2 - extent.y1) / 4);
        RecordingDevice quadtree(DeviceOptions().TakePrimitives());
        quadtree.SetViewRect(CBox(0, 0, 800, 800));
        ASSERT_TRUE(quadtree.ZoomToRect(extent));
        VN_RenderCursor* cursor = doc.CreateRenderCursor();
        CScanProgress progress;
        EXPECT_EQ(doc.RenderArea(cursor, window, quadtree, progress), vn_ret::Success);
        const std::uint32_t phases = progress.GetPhaseCount();  // the quadtree way: one per bucket
        EXPECT_EQ(doc.DeleteRenderCursor(cursor), vn_ret::Success);
        RecordingDevice whole(DeviceOptions().TakePrimitives());
        EXPECT_EQ(doc.ScanGraphics(progress), vn_ret::Success);
        EXPECT_EQ(doc.GetGraphicsFile().DrawAllElements(&whole, &progress), vn_ret::Success);
        EXPECT_FALSE(DrawnElements(quadtree).empty());
        if (c.mode == VN_Document::kModeDrawing) {
            EXPECT_GT(phases, 1u);
            EXPECT_LT(DrawnElements(quadtree).size(), DrawnElements(whole).size());
        }
        for (std::uint32_t gr : DrawnElements(quadtree))
            EXPECT_EQ(DrawnElements(whole).count(gr), 1u) << gr;
    }

    ASSERT_EQ(report.overlayPaths.size(), 2u);
    for (std::size_t k = 0; k < report.overlayPaths.size(); ++k) {
        SCOPED_TRACE(report.overlayPaths[k]);
        VN_Document overlay;
        ASSERT_EQ(overlay.OpenFileSet(report.overlayPaths[k].c_str(), VN_Document::kOpenOverlay),
                  vn_ret::Success);
        EXPECT_TRUE(overlay.IsOverlay());
        std::uint32_t elements = 0;
        for (std::uint32_t offset = 0; overlay.NextGr(offset) == vn_ret::Success;)
            ++elements;
        EXPECT_EQ(elements, report.overlays[k].elements);  // the signature's successors
        CBox range;
        EXPECT_EQ(overlay.GetExtents(range), vn_ret::Success);
        EXPECT_EQ(range, report.overlays[k].range);
        EXPECT_LT(range.x1, range.x2);
    }
}

TEST_F(SampleFileSetsTest, TheSameSeedWritesTheSameSets) {
    ASSERT_EQ(WriteSampleSet({(m_dir / "a").string(), 1500, 9}), vn_ret::Success);
    ASSERT_EQ(WriteSampleSet({(m_dir / "b").string(), 1500, 9}), vn_ret::Success);
    std::size_t compared = 0;
    for (const auto& entry : std::filesystem::directory_iterator(m_dir / "a")) {
        const std::string name = entry.path().filename().string();
        const std::string extension = entry.path().extension().string();
        // Attribute headers carry the time they were made.
        if (extension == ".atb" || extension == ".dba") continue;
        EXPECT_EQ(ReadFileBytes(entry.path().string()), ReadFileBytes((m_dir / "b" / name).string())) << name;
        ++compared;
    }
    EXPECT_EQ(compared, 14u);  // 18 files less the four attribute headers
}

}  // namespace
