// Tests of the sample data generator: deterministic output, the requested size, and a drawing that has
// every kind of element the readers must handle.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "SampleSet.h"
#include "TolvanCore/CScanProgress.h"
#include "VN_Doc/VN_GraphicsFile.h"
#include "kernel_testing/FileBytes.h"
#include "kernel_testing/TempFolder.h"
#include "vn_device/CDrawDevice.h"

namespace {

using tolvan_testing::ReadFileBytes;
using tolvan_testing::TempFolder;

using namespace tolvan_sample;
using namespace VN_GrFormat;

// Generates drawings with WriteSampleSet and checks them from outside, by comparing file bytes or
// by reopening the graphics file and counting what it holds against the report. ForEachElement is
// the walk that two of the tests share; their lambdas do the counting. Each set gets a subfolder
// of its own, so sets written in one test never overwrite each other.
class SampleTest : public ::testing::Test {
  protected:
    // Only builds the name and creates nothing; the writer has to make the folder, and the last
    // test uses such a name for a plain file.
    std::string Dir(const std::string& name) const { return (m_dir / name).string(); }

    const TempFolder m_folder{"sampletest"};
    const std::filesystem::path m_dir = m_folder.Path();
};

TEST_F(SampleTest, SameSeedWritesTheSameBytes) {
    SampleSetReport a;
    SampleSetReport b;
    SampleSetReport c;
    ASSERT_EQ(WriteSampleSet({Dir("a"), 3000, 7}, &a), vn_ret::Success);
    ASSERT_EQ(WriteSampleSet({Dir("b"), 3000, 7}, &b), vn_ret::Success);
    // Differs from the first two sets in the seed alone. Without it, a generator that ignored its
    // seed would pass the equality check.
    ASSERT_EQ(WriteSampleSet({Dir("c"), 3000, 8}, &c), vn_ret::Success);
    EXPECT_EQ(a.graphicsPath, Dir("a") + "/plan.grf");
    EXPECT_EQ(ReadFileBytes(a.graphicsPath), ReadFileBytes(b.graphicsPath));
    EXPECT_NE(ReadFileBytes(a.graphicsPath), ReadFileBytes(c.graphicsPath));
}

// Walks every live element of the drawing.
template <typename Visit>
void ForEachElement(VN_GraphicsFile& file, Visit visit) {
    for (std::uint32_t offset = 0;;) {
        // ReadElement gets a copy because it takes the offset by reference; the visit and the step
        // to the next element need the offset where this one starts.
        std::uint32_t at = offset;
        VN_GrRecord record;
        // An element that can't be read is skipped without a message, and the walk goes on. The
        // callers' exact counts are what reveals it.
        if (file.ReadElement(at, record, VN_GraphicsFile::kPartAll) == vn_ret::Success) visit(offset, record);
        if (file.NextElement(offset) != vn_ret::Success) break;
    }
}

TEST_F(SampleTest, TheDrawingHoldsTheRequestedElementsOfEveryKind) {
    SampleSetReport report;
    ASSERT_EQ(WriteSampleSet({Dir("set"), 2000, 1}, &report), vn_ret::Success);
    EXPECT_EQ(report.graphics.elements, 2000u);
    EXPECT_GT(report.graphics.deleted, 0u);
    EXPECT_GT(report.graphics.relocated, 0u);

    VN_GraphicsFile file;
    // Set before the first read, so that GetText below delivers ANSI texts to compare with.
    file.SetAnsiTexts(true);
    ASSERT_EQ(
        file.Open(report.graphicsPath.c_str(), CZEB_File_w32::kModeRead | CZEB_File_w32::kModeOpenExisting),
        vn_ret::Success);
    EXPECT_FALSE(file.IsOwnOverlay());  // a drawing, not an overlay
    EXPECT_FALSE(file.HasHeaderElement());

    std::uint64_t live = 0, deleted = 0, circles = 0, arcsA = 0, arcsB = 0, penLifts = 0, fences = 0,
                  groups = 0, rotated = 0;
    std::set<std::uint8_t> types;
    std::set<std::string> texts;
    ForEachElement(file, [&](std::uint32_t gr, const VN_GrRecord& record) {
        const VN_GrElement& e = record.GetElement();
        ++live;
        // An element's number is its own offset in the file, so a relocated element must carry the
        // number of its new place.
        EXPECT_EQ(e.header.grNumber, gr);
        types.insert(e.header.graphicType);
        if (e.header.flags & kFlagDelete) ++deleted;
        if (e.header.flags & kFlagGroup) ++groups;
        if (record.IsCircle()) ++circles;
        if (record.IsFence()) ++fences;
        // Circles are kept out, so that they can't satisfy the check for arcs by themselves.
        if (e.listA.size() > 1 && !record.IsCircle()) ++arcsA;
        if (e.listB.size() > 1) ++arcsB;
        // A vertex repeated directly after itself counts as a pen lift: A, B, B, C gives one.
        // Elements with fewer than two vertices never enter the loop.
        for (size_t i = 1; i < e.vertices.size(); ++i)
            if (e.vertices[i] == e.vertices[i - 1]) ++penLifts;
        // The presence bit is tested first, as the angle counts only when the element has one; a
        // stored angle of 0 is not a rotation.
        if ((e.presence & VN_GrPresence::kAngle) && e.angle != 0.0) ++rotated;
        CZEB_String text;
        if (record.GetText(text) > 0) texts.insert(text.GetString());
    });
    EXPECT_EQ(live, 2000u);  // relocated texts count once, at their new place
    // Deleted elements are still visited, so they are part of the 2000 counted above.
    EXPECT_EQ(deleted, report.graphics.deleted);
    // Equality of the sets requires all four types and also rules out any other.
    EXPECT_EQ(types, (std::set<std::uint8_t>{kTypeLine, kTypeText, kTypeSymbol, kTypeMarker}));
    EXPECT_GT(circles, 0u);
    EXPECT_GT(arcsA, 0u);
    EXPECT_GT(arcsB, 0u);
    EXPECT_GT(penLifts, 0u);
    EXPECT_GT(fences, 0u);
    EXPECT_GT(groups, 0u);
    EXPECT_GT(rotated, 0u);
    EXPECT_TRUE(texts.count("District 1"));
    EXPECT_TRUE(texts.count("Rue de l'\xC9glise"));  // stored in OEM, read back in ANSI

    std::uint32_t offset = 0;
    CScanProgress progress;
    EXPECT_EQ(file.FindText(&progress, offset, "(renamed)", VN_SearchFlags::Forward),
              vn_ret::FoundInGraphics);

    CDrawDevice device;  // draws nothing, but subdivides arcs and circles on the way
    EXPECT_EQ(file.DrawAllElements(&device, &progress), vn_ret::Success);
}

TEST_F(SampleTest, HandfulsOfElements) {
    // Sizes too small for every kind of element to appear; 9 is the smallest here that must
    // already include a deleted and a relocated one.
    for (std::uint64_t elements : {0u, 1u, 2u, 9u, 30u}) {
        SampleSetReport report;
        const std::string dir = Dir("n" + std::to_string(elements));
        ASSERT_EQ(WriteSampleSet({dir, elements, 3}, &report), vn_ret::Success) << elements;
        EXPECT_EQ(report.graphics.elements, elements);
        // No elements means a file of 0 bytes, so there is nothing to open and walk.
        if (elements == 0) {
            EXPECT_EQ(std::filesystem::file_size(report.graphicsPath), 0u);
            continue;
        }
        VN_GraphicsFile file;
        ASSERT_EQ(file.Open(report.graphicsPath.c_str(),
                            CZEB_File_w32::kModeRead | CZEB_File_w32::kModeOpenExisting),
                  vn_ret::Success)
            << elements;
        std::uint64_t live = 0;
        ForEachElement(file, [&](std::uint32_t, const VN_GrRecord&) { ++live; });
        EXPECT_EQ(live, elements);
        if (elements >= 9) {
            EXPECT_GT(report.graphics.deleted, 0u) << elements;
            EXPECT_GT(report.graphics.relocated, 0u) << elements;
        }
    }
}

TEST_F(SampleTest, AFolderThatCannotBeMadeIsReported) {
    const std::string blocker = Dir("file");
    // The temporary stream is closed at the end of this statement, so the file exists before the
    // writer tries to make a folder beneath it.
    std::ofstream(blocker) << "x";
    std::string error;
    EXPECT_EQ(WriteSampleSet({blocker + "/sub", 10, 1}, nullptr, &error), vn_ret::OpenFailed);
    // Looks for part of the message only, leaving the rest of its wording free.
    EXPECT_NE(error.find("cannot create"), std::string::npos);
}

}  // namespace
