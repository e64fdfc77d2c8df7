// Tests of the document's incremental text search: graphics first, then records, each hit once, the
// wrap to the top (the first element and the first record included), direction, restart and stopping.
#include <algorithm>
#include <functional>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "TolvanCore/CZEB_ErrorStack.h"
#include "VN_Doc/VN_Document.h"
#include "VN_Doc_testing/DocumentTestSet.h"
#include "VN_Doc_testing/HitTraceTestSet.h"

namespace {

using tolvan_testing::DocumentTestSet;
using tolvan_testing::GrFence;
using tolvan_testing::GrLine;
using tolvan_testing::GrText;
using tolvan_testing::HitTraceTestSet;
using tolvan_testing::HookedScan;
using tolvan_testing::NgfFields;

constexpr VN_FindFlags kBoth = VN_FindFlags::Graphics | VN_FindFlags::Records;

struct Hit {
    vn_ret result;
    std::uint32_t position;
    friend bool operator==(const Hit&, const Hit&) = default;
};

std::ostream& operator<<(std::ostream& out, const Hit& hit) {
    return out << hit.result << " @" << hit.position;
}

// The text "PINE" at the first element (Gr# 0) and in a later one, in the first record (25) and in a
// later one; other elements and records in between.
class FindTest : public ::testing::Test {
  protected:
    void SetUp() override {
        g0 = set.AddElement(GrText(10, 10, "PINE 1"));
        set.AddElement(GrText(20, 20, "OAK"));
        set.AddElement(GrLine({{1, 1}, {5, 5}}));
        g3 = set.AddElement(GrFence({{0, 0}, {9, 0}, {9, 9}, {0, 0}}, "Pine fence"));
        r0 = set.AddPole("pine");
        set.AddPole("Oak");
        set.AddRecord(HitTraceTestSet::kCustomer, NgfFields().Text(12, "Mrs Pine").Bytes());  // type 30
        r3 = set.AddPole("PINE 2");
        ClearErrors();
        set.Write();
        ASSERT_EQ(doc.OpenFileSet(set.PathOf("grf").c_str(), VN_Document::kOpenDrawing), vn_ret::Success);
        doc.SetDbFormat(&format);
    }

    Hit Find(VN_FindFlags flags, const char* text = "pine") {
        Hit hit{vn_ret::Failed, 0xDEAD};
        hit.result = doc.FindText(hit.position, flags, text, scan, nullptr);
        return hit;
    }

    HitTraceTestSet set;
    VN_DbFormat format = HitTraceTestSet::Format();
    VN_Document doc;
    HookedScan scan;
    std::uint32_t g0 = 0, g3 = 0, r0 = 0, r3 = 0;
};

TEST_F(FindTest, ForwardThroughTheGraphicsThenTheRecordsThenFromTheTop) {
    // Records of type 30 take part too: the customer between the poles is found.
    std::vector<Hit> found;
    for (int i = 0; i < 12; ++i)
        found.push_back(Find(kBoth));
    ASSERT_EQ(found.size(), 12u);
    EXPECT_EQ(found[0], (Hit{vn_ret::FoundInGraphics, g0}));
    EXPECT_EQ(found[1], (Hit{vn_ret::FoundInGraphics, g3}));
    EXPECT_EQ(found[2], (Hit{vn_ret::FoundInRecords, r0}));
    EXPECT_EQ(found[3].result, vn_ret::FoundInRecords);  // Mrs Pine
    EXPECT_GT(found[3].position, r0);
    EXPECT_LT(found[3].position, r3);
    EXPECT_EQ(found[4], (Hit{vn_ret::FoundInRecords, r3}));
    EXPECT_EQ(found[5].result, vn_ret::NothingFound);
    // The next search begins again at the top.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(found[6 + i].result, found[i].result) << i;
    EXPECT_EQ(found[6], found[0]);
    EXPECT_EQ(found[8], found[2]);
}

TEST_F(FindTest, TheRecordFilterOfTheSearchLeavesTypesOut) {
    scan.record = [](std::uint32_t type) { return type != HitTraceTestSet::kCustomer; };
    const std::vector<Hit> expected = {{vn_ret::FoundInRecords, r0},
                                       {vn_ret::FoundInRecords, r3},
                                       {vn_ret::NothingFound, 0xDEAD},
                                       {vn_ret::FoundInRecords, r0}};
    for (const Hit& want : expected)
        EXPECT_EQ(Find(VN_FindFlags::Records), want);
}

TEST_F(FindTest, BackwardFromTheEnd) {
    scan.record = [](std::uint32_t type) { return type != HitTraceTestSet::kCustomer; };
    const VN_FindFlags back = kBoth | VN_FindFlags::Backward;
    const std::vector<Hit> expected = {{vn_ret::FoundInGraphics, g3},  {vn_ret::FoundInGraphics, g0},
                                       {vn_ret::FoundInRecords, r3},   {vn_ret::FoundInRecords, r0},
                                       {vn_ret::NothingFound, 0xDEAD}, {vn_ret::FoundInGraphics, g3}};
    for (const Hit& want : expected)
        EXPECT_EQ(Find(back), want);
}

TEST_F(FindTest, OptionsAndRestart) {
    struct Case {
        const char* name;
        VN_FindFlags flags;
        const char* text;
        std::vector<Hit> expected;
    };
    const std::vector<Case> cases = {
        {"graphics only wrap",
         VN_FindFlags::Graphics,
         "pine",
         {{vn_ret::FoundInGraphics, g0},
          {vn_ret::FoundInGraphics, g3},
          {vn_ret::NothingFound, 0xDEAD},
          {vn_ret::FoundInGraphics, g0}}},
        {"match case",
         VN_FindFlags::Graphics | VN_FindFlags::MatchCase,
         "Pine",
         {{vn_ret::FoundInGraphics, g3}, {vn_ret::NothingFound, 0xDEAD}}},
        {"whole word", kBoth | VN_FindFlags::WholeWord, "pin", {{vn_ret::NothingFound, 0xDEAD}}},
        {"restart finds the first again",
         kBoth | VN_FindFlags::Restart,
         "pine",
         {{vn_ret::FoundInGraphics, g0}, {vn_ret::FoundInGraphics, g0}}},
        {"restart backward",
         VN_FindFlags::Graphics | VN_FindFlags::Restart | VN_FindFlags::Backward,
         "pine",
         {{vn_ret::FoundInGraphics, g3}, {vn_ret::FoundInGraphics, g3}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Find(VN_FindFlags::Restart, "no such text");  // both positions back at the top
        for (const Hit& want : k.expected)
            EXPECT_EQ(Find(k.flags, k.text), want);
    }
}

TEST_F(FindTest, AStopEndsTheRunningSearchOnlyAndKeepsThePositions) {
    EXPECT_EQ(Find(kBoth), (Hit{vn_ret::FoundInGraphics, g0}));
    // Stopped while it examines records: the graphics part is over, the records part begins anew.
    int examined = 0;
    scan.record = [&](std::uint32_t) {
        if (++examined > 1) return true;
        EXPECT_EQ(doc.StopFind(), vn_ret::Success);
        return false;  // the search then looks at its stop before the next record
    };
    EXPECT_EQ(Find(kBoth).result, vn_ret::FoundInGraphics);  // g3 first: not stopped yet
    EXPECT_EQ(Find(kBoth).result, vn_ret::Stopped);
    scan.record = nullptr;
    // The stop belonged to that search: the next one runs, from the first record.
    EXPECT_EQ(Find(kBoth), (Hit{vn_ret::FoundInRecords, r0}));

    // The caller's own stop of one search.
    CZEB_Event cancel;
    cancel.Set();
    std::uint32_t position = 0;
    EXPECT_EQ(doc.FindText(position, kBoth, "pine", scan, nullptr, &cancel), vn_ret::Stopped);
    EXPECT_EQ(doc.FindText(position, kBoth, "pine", scan, nullptr, nullptr), vn_ret::FoundInRecords);
    EXPECT_GT(position, r0);
}

// Two views search one document while a third thread stops them. Each search gives one of the hits a lone
// search gives, or nothing found, or stopped; afterwards no stop is left behind and the search still
// cycles from the top.
TEST_F(FindTest, SearchesOfTwoViewsMayRunAtOnce) {
    std::vector<Hit> alone;
    for (Hit hit = Find(kBoth); hit.result != vn_ret::NothingFound; hit = Find(kBoth))
        alone.push_back(hit);
    ASSERT_EQ(alone.size(), 5u);  // the two elements, the two poles and Mrs Pine

    constexpr int kSearches = 50;
    std::vector<Hit> seen[2];
    auto view = [&](std::vector<Hit>& results) {
        HookedScan own;
        for (int i = 0; i < kSearches; ++i) {
            Hit hit{vn_ret::Failed, 0xDEAD};
            hit.result = doc.FindText(hit.position, kBoth, "pine", own, nullptr);
            results.push_back(hit);
        }
    };
    std::thread a(view, std::ref(seen[0]));
    std::thread b(view, std::ref(seen[1]));
    std::thread stopper([&] {
        for (int i = 0; i < 20; ++i)
            EXPECT_EQ(doc.StopFind(), vn_ret::Success);
    });
    a.join();
    b.join();
    stopper.join();

    int hits = 0;
    for (const std::vector<Hit>& results : seen) {
        ASSERT_EQ(results.size(), static_cast<std::size_t>(kSearches));
        for (const Hit& hit : results) {
            if (hit.result == vn_ret::NothingFound || hit.result == vn_ret::Stopped) continue;
            EXPECT_NE(std::find(alone.begin(), alone.end(), hit), alone.end()) << hit;
            ++hits;
        }
    }
    EXPECT_GT(hits, 0);
    // No stop outlives the searches it was meant for: a new search runs, and a restart finds the first hit.
    EXPECT_EQ(Find(kBoth | VN_FindFlags::Restart), alone[0]);
    EXPECT_EQ(Find(kBoth), alone[1]);
}

TEST(FindStandaloneTest, RecordsAreNotSearchedInAStandaloneGraphicsFile) {
    DocumentTestSet set;
    set.AddMarker(10, 10);
    DocumentTestSet::Files files;
    files.standalone = true;
    set.Write(files);
    VN_Document doc;
    ASSERT_EQ(doc.OpenFileSet(set.BasePath().c_str(), VN_Document::kOpenDrawing), vn_ret::Success);
    CScanProgress scan;
    std::uint32_t position = 7;
    EXPECT_EQ(doc.FindText(position, kBoth, "pine", scan, nullptr), vn_ret::NothingFound);
    EXPECT_EQ(position, 7u);
}

}  // namespace
