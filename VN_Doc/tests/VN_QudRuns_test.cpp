// Tests of the merge of a quadtree batch's runs: both merges against a plain sort on runs of every length
// around the vector width, with repeats, extreme values and an unsorted head.
#include "VN_QudRuns.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using VN_QudRuns::Merge;

// A batch as the walk leaves it: an unsorted head, then sorted runs, with where each run begins.
struct Batch {
    std::vector<std::uint32_t> entries;
    std::vector<std::uint32_t> runs;
};

std::vector<std::uint32_t> SortedDistinct(std::vector<std::uint32_t> v) {
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
    return v;
}

std::vector<std::uint32_t> Sorted(const Batch& batch, Merge merge) {
    std::vector<std::uint32_t> buffer = batch.entries;
    std::vector<std::uint32_t> runs = batch.runs;
    std::vector<std::uint32_t> scratch;
    const std::uint32_t n =
        VN_QudRuns::SortRuns(buffer.data(), static_cast<std::uint32_t>(buffer.size()), runs, scratch, merge);
    buffer.resize(n);
    return buffer;
}

class Lcg {
  public:
    explicit Lcg(std::uint32_t seed) : m_state(seed) {}
    std::uint32_t Below(std::uint32_t n) {
        m_state = m_state * 1103515245u + 12345u;
        return (m_state >> 8) % n;
    }

  private:
    std::uint32_t m_state;
};

// How a case's runs draw their entries.
enum class Values {
    Spread,      // anywhere in a wide range, rarely equal
    Close,       // from a narrow range: many repeats within and across runs
    Clustered,   // stretches of neighbouring values, as buckets of neighbouring regions hold
    Extremes,    // 0, 1, UINT32_MAX - 1 and UINT32_MAX only
    Descending,  // each run entirely below the run before it
};

struct RunsCase {
    const char* name;
    std::vector<std::uint32_t> lengths;  // of the runs, in order
    Values values;
    std::uint32_t head = 0;  // unsorted entries before the first run
};

Batch MakeBatch(const RunsCase& c, std::uint32_t seed) {
    Lcg random(seed);
    Batch batch;
    for (std::uint32_t i = 0; i < c.head; ++i)
        batch.entries.push_back(random.Below(1000000));
    std::uint32_t floor = 4000000000u;
    for (const std::uint32_t length : c.lengths) {
        batch.runs.push_back(static_cast<std::uint32_t>(batch.entries.size()));
        std::vector<std::uint32_t> run;
        const std::uint32_t base = random.Below(1000000);
        for (std::uint32_t i = 0; i < length; ++i) {
            switch (c.values) {
                case Values::Spread:
                    run.push_back(random.Below(4000000000u));
                    break;
                case Values::Close:
                    run.push_back(random.Below(40));
                    break;
                case Values::Clustered:
                    run.push_back(base + 40 * i + random.Below(3));
                    break;
                case Values::Extremes: {
                    const std::uint32_t pick[] = {0u, 1u, UINT32_MAX - 1, UINT32_MAX};
                    run.push_back(pick[random.Below(4)]);
                    break;
                }
                case Values::Descending:
                    run.push_back(floor - length + i);
                    break;
            }
        }
        floor -= length + 1;
        std::sort(run.begin(), run.end());
        batch.entries.insert(batch.entries.end(), run.begin(), run.end());
    }
    return batch;
}

class QudRunsTest : public ::testing::TestWithParam<RunsCase> {};

// Both merges must give exactly the sorted distinct entries, whichever side of the vector width each run
// and each merge's rest falls.
TEST_P(QudRunsTest, BothMergesGiveTheSortedDistinctEntries) {
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        const Batch batch = MakeBatch(GetParam(), seed);
        const std::vector<std::uint32_t> expected = SortedDistinct(batch.entries);
        EXPECT_EQ(Sorted(batch, Merge::Scalar), expected) << "seed " << seed;
        EXPECT_EQ(Sorted(batch, Merge::Wide), expected) << "seed " << seed;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, QudRunsTest,
    ::testing::Values(RunsCase{"NoEntries", {}, Values::Spread}, RunsCase{"OneEmptyRun", {0}, Values::Spread},
                      RunsCase{"OneRunWithRepeats", {60}, Values::Close},
                      RunsCase{"HeadOnly", {}, Values::Spread, 30},
                      RunsCase{"HeadAndRuns", {9, 17, 0, 64}, Values::Clustered, 11},
                      RunsCase{"JustAroundTheWidth", {7, 8, 9, 8, 15, 16, 17, 8}, Values::Spread},
                      RunsCase{"EightAgainstMany", {8, 125, 8, 120}, Values::Spread},
                      RunsCase{"ShortAgainstLong", {3, 125, 1, 90, 7}, Values::Clustered},
                      RunsCase{"ManyFullBuckets", std::vector<std::uint32_t>(16, 125), Values::Clustered},
                      RunsCase{"ManyRepeats", {40, 33, 64, 8, 16, 24, 50}, Values::Close},
                      RunsCase{"ExtremeValues", {12, 30, 8, 9, 64}, Values::Extremes},
                      RunsCase{"RunsFallingInTurn", {20, 8, 33, 16, 64, 9}, Values::Descending},
                      RunsCase{"OddNumberOfRuns", {30, 41, 52, 63, 74, 85, 96, 107, 118}, Values::Spread}),
    [](const auto& tp) { return std::string(tp.param.name); });

TEST(QudRuns, RunsAlreadyInOrderAreJoinedAndStillLoseTheirRepeats) {
    const Batch batch{{1, 2, 3, 3, 4, 5, 6, 7, 8, 9, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}, {0, 4, 10}};
    const std::vector<std::uint32_t> expected = SortedDistinct(batch.entries);
    EXPECT_EQ(Sorted(batch, Merge::Scalar), expected);
    EXPECT_EQ(Sorted(batch, Merge::Wide), expected);
}

}  // namespace
