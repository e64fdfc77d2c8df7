// Tests of the hit candidates: which hits become candidates, from the graphics and record files alone, and
// the list handed out one at a time.
#include <vector>

#include <gtest/gtest.h>

#include "TolvanCore/CZEB_ErrorStack.h"
#include "VN_Doc/VN_Document.h"
#include "VN_Doc/VN_GraphicsFile.h"
#include "VN_Doc/VN_HitCandidates.h"
#include "VN_Doc/VN_NgfFile.h"
#include "VN_Doc_testing/HitTraceTestSet.h"

namespace {

using tolvan_testing::GrLine;
using tolvan_testing::HitTraceTestSet;
using tolvan_testing::HookedScan;

std::vector<std::uint32_t> TakeAll(VN_HitCandidates& candidates) {
    std::vector<std::uint32_t> out;
    for (std::uint32_t gr = 0; candidates.Next(gr);)
        out.push_back(gr);
    return out;
}

TEST(HitCandidatesTest, HandedOutInOrderAndEmptiedAfterTheLast) {
    VN_HitCandidates candidates;
    EXPECT_EQ(candidates.Remaining(), 0u);
    std::vector<std::uint32_t> list = {30, 10, 20};
    candidates.Replace(list);
    EXPECT_EQ(candidates.Remaining(), 3u);
    std::uint32_t gr = 0;
    ASSERT_TRUE(candidates.Next(gr));
    EXPECT_EQ(gr, 30u);
    EXPECT_EQ(candidates.Remaining(), 2u);

    // A new list starts at its first candidate, whatever the old one's position.
    std::vector<std::uint32_t> other = {7, 8};
    candidates.Replace(other);
    EXPECT_EQ(TakeAll(candidates), (std::vector<std::uint32_t>{7, 8}));
    EXPECT_EQ(candidates.Remaining(), 0u);
    EXPECT_FALSE(candidates.Next(gr));
    EXPECT_EQ(gr, 30u);  // untouched when none is left

    candidates.Replace(list = {1, 2});
    candidates.Clear();
    EXPECT_FALSE(candidates.Next(gr));
}

class CollectTest : public ::testing::Test {
  protected:
    void Open() {
        ClearErrors();
        set.Write();
        ASSERT_EQ(graphics.Open(set.PathOf("grf").c_str(), VN_Document::kOpenDrawing), vn_ret::Success);
        ASSERT_EQ(records.Open(set.PathOf("ngf").c_str(), VN_Document::kOpenDrawing), vn_ret::Success);
    }
    static std::vector<HitRecord> Hits(const std::vector<std::uint32_t>& elements) {
        std::vector<HitRecord> hits;
        for (const std::uint32_t gr : elements)
            hits.push_back(HitRecord{gr, 1.0});
        return hits;
    }

    HitTraceTestSet set;
    VN_GraphicsFile graphics;
    VN_NgfFile records;
};

TEST_F(CollectTest, TheRecordOfEachHitDecides) {
    const std::uint32_t alone = set.AddElement(GrLine({{0, 0}, {1, 1}}));
    const std::uint32_t ofPole = set.AddElement(GrLine({{0, 0}, {1, 2}}));
    const std::uint32_t ofCable = set.AddElement(GrLine({{0, 0}, {1, 3}}));
    const std::uint32_t lost = set.AddElement(GrLine({{0, 0}, {1, 4}}));
    const std::uint32_t pole = set.AddPole("P");
    const std::uint32_t cable = set.AddRecord(HitTraceTestSet::kCable);
    set.Link(pole, ofPole);
    set.Link(cable, ofCable);
    set.SetElementNgr(lost, 99999);  // beyond the record file
    Open();
    HookedScan noPoles;
    noPoles.record = [](std::uint32_t type) { return type != HitTraceTestSet::kPole; };

    std::vector<std::uint32_t> out = {123};
    ASSERT_EQ(
        VN_HitCandidates::Collect(Hits({lost, ofPole, alone, ofCable}), graphics, &records, noPoles, out),
        vn_ret::Success);
    EXPECT_EQ(out, (std::vector<std::uint32_t>{lost, alone, ofCable}));  // in the hits' order

    // Without a record file (a standalone graphics file) every hit is one, read or not.
    ASSERT_EQ(VN_HitCandidates::Collect(Hits({ofPole, 3}), graphics, nullptr, noPoles, out), vn_ret::Success);
    EXPECT_EQ(out, (std::vector<std::uint32_t>{ofPole, 3}));

    // A hit whose element cannot be read fails the whole collection.
    EXPECT_EQ(VN_HitCandidates::Collect(Hits({alone, 3}), graphics, &records, noPoles, out),
              vn_ret::InvalidElement);
    EXPECT_TRUE(out.empty());
}

}  // namespace
