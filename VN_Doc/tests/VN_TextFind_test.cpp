// Tests of the text search over a graphics file and a record file alone: the records taking part or not, the
// format that decodes them, positions kept per search object, and stops that reach only running searches.
#include <vector>

#include <gtest/gtest.h>

#include "TolvanCore/CZEB_ErrorStack.h"
#include "VN_Doc/VN_Document.h"
#include "VN_Doc/VN_GraphicsFile.h"
#include "VN_Doc/VN_NgfFile.h"
#include "VN_Doc/VN_TextFind.h"
#include "VN_Doc_testing/HitTraceTestSet.h"

namespace {

using tolvan_testing::GrText;
using tolvan_testing::HitTraceTestSet;
using tolvan_testing::HookedScan;

constexpr VN_FindFlags kBoth = VN_FindFlags::Graphics | VN_FindFlags::Records;

// "PINE" in one element and in one record.
class TextFindTest : public ::testing::Test {
  protected:
    void SetUp() override {
        element = set.AddElement(GrText(10, 10, "PINE"));
        set.AddElement(GrText(20, 20, "OAK"));
        record = set.AddPole("pine");
        ClearErrors();
        set.Write();
        ASSERT_EQ(graphics.Open(set.PathOf("grf").c_str(), VN_Document::kOpenDrawing), vn_ret::Success);
        ASSERT_EQ(records.Open(set.PathOf("ngf").c_str(), VN_Document::kOpenDrawing), vn_ret::Success);
    }
    // The results of n searches in a row, with the position of each hit.
    std::vector<std::pair<vn_ret, std::uint32_t>> Run(VN_TextFind& find, int n, bool withRecords,
                                                      const VN_DbFormat* with) {
        std::vector<std::pair<vn_ret, std::uint32_t>> out;
        for (int i = 0; i < n; ++i) {
            std::uint32_t position = 0;
            const vn_ret rc = find.Find(position, kBoth, "pine", scan, with, withRecords, nullptr);
            out.emplace_back(rc, position);
        }
        return out;
    }

    HitTraceTestSet set;
    const VN_DbFormat format = HitTraceTestSet::Format();
    VN_GraphicsFile graphics;
    VN_NgfFile records;
    HookedScan scan;
    std::uint32_t element = 0;
    std::uint32_t record = 0;
};

TEST_F(TextFindTest, RecordsTakePartOnlyWhenAllowedAndDecodedWithTheFormatGiven) {
    using Hits = std::vector<std::pair<vn_ret, std::uint32_t>>;
    const Hits graphicsOnly = {{vn_ret::FoundInGraphics, element}, {vn_ret::NothingFound, 0}};
    struct Case {
        const char* name;
        bool withRecords;
        const VN_DbFormat* format;
        Hits expected;
    };
    const Case cases[] = {
        {"records allowed",
         true,
         &format,
         {{vn_ret::FoundInGraphics, element}, {vn_ret::FoundInRecords, record}, {vn_ret::NothingFound, 0}}},
        {"no records (a standalone graphics file)", false, &format, graphicsOnly},
        {"records without a format to decode them", true, nullptr, graphicsOnly},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VN_TextFind find(graphics, records);
        Hits hits = Run(find, static_cast<int>(c.expected.size()) + 1, c.withRecords, c.format);
        // Once nothing more is found, the next search starts again at the top.
        EXPECT_EQ(hits.back(), (std::pair{vn_ret::FoundInGraphics, element}));
        hits.pop_back();
        EXPECT_EQ(hits, c.expected);
    }
}

TEST_F(TextFindTest, EachSearchObjectKeepsItsOwnPositions) {
    VN_TextFind first(graphics, records);
    VN_TextFind second(graphics, records);
    EXPECT_EQ(Run(first, 1, true, &format)[0].first, vn_ret::FoundInGraphics);
    EXPECT_EQ(Run(second, 1, true, &format)[0].first, vn_ret::FoundInGraphics);
    EXPECT_EQ(Run(first, 1, true, &format)[0].first, vn_ret::FoundInRecords);
}

TEST_F(TextFindTest, AStopReachesOnlyTheSearchesRunningThen) {
    VN_TextFind find(graphics, records);
    ASSERT_EQ(find.Stop(), vn_ret::Success);  // nothing runs: the next search is not affected
    EXPECT_EQ(Run(find, 1, true, &format)[0].first, vn_ret::FoundInGraphics);

    // Stopped from inside its own record filter: the kept position stays where the records part began.
    scan.record = [&](std::uint32_t) {
        EXPECT_EQ(find.Stop(), vn_ret::Success);
        return false;
    };
    EXPECT_EQ(Run(find, 1, true, &format)[0].first, vn_ret::Stopped);
    scan.record = nullptr;
    EXPECT_EQ(Run(find, 1, true, &format)[0], (std::pair{vn_ret::FoundInRecords, record}));
}

}  // namespace
