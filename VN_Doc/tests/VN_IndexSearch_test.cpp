// Searches over B-trees built by random insertion, checked against a brute-force scan of the same
// keys for every operator, with a small growth increment so that splits and remaps happen often.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "VN_Doc/VN_IndexFile.h"
#include "kernel_testing/FileBytes.h"
#include "kernel_testing/TempFolder.h"

namespace {

using tolvan_testing::ReadFileBytes;
using tolvan_testing::TempFolder;

// Five indexes, one for each kind of key value, grow side by side in one file while the test keeps
// every inserted key and pointer in memory. Each tree is then searched with random probes under
// each operator, and the results must equal those of the same entry test run over the remembered
// keys. Walk order and distinct mode are checked against the same memory. A second test covers one
// key whose duplicates fill many leaves.
constexpr uint32_t kOpenRW = CZEB_MappedFile::kCreate | CZEB_MappedFile::kOpenAlways |
                             CZEB_MappedFile::kRead | CZEB_MappedFile::kWrite;

// A key as its value encoded it, with the record pointer it was inserted under. Pointers are
// unique within a run, so a pointer found by a search leads back to its key.
struct StoredKey {
    std::vector<uint8_t> bytes;
    uint32_t pointer;
};

using Generator = std::function<std::unique_ptr<VN_KeyValue>(std::mt19937&)>;

// values must not be empty, because the upper bound is size() - 1 and bounds are inclusive.
template <typename T>
T Pick(std::mt19937& rng, std::initializer_list<T> values) {
    std::uniform_int_distribution<size_t> d(0, values.size() - 1);
    return *(values.begin() + static_cast<long>(d(rng)));
}

// Both lo and hi can come up, so Uniform(rng, 0, 20) has 21 outcomes.
int Uniform(std::mt19937& rng, int lo, int hi) {
    return std::uniform_int_distribution<int>(lo, hi)(rng);
}

// Texts of mixed case over a few letters, many sharing long prefixes, some of 79 characters.
std::string RandomText(std::mt19937& rng) {
    static const char alphabet[] = "aAbB_z\xE9\xC9 9";
    const int shape = Uniform(rng, 0, 9);
    std::string s;
    if (shape == 0) return s;
    // Long runs of the same letter make keys that differ only near their end, so a comparison has
    // to read past the shared prefix.
    if (shape <= 2) s = std::string(static_cast<size_t>(Uniform(rng, 60, 76)), 'P');
    // Shape 3 comes with s still empty and so asks for the full 79 characters. The size check in
    // the loop also cuts a prefix of 76 with 4 more letters at 79.
    const int n = shape == 3 ? 79 - static_cast<int>(s.size()) : Uniform(rng, 1, 4);
    for (int i = 0; i < n && s.size() < 79; ++i)
        s.push_back(alphabet[Uniform(rng, 0, sizeof alphabet - 2)]);
    return s;
}

struct KindCase {
    const char* name;
    Generator make;
};

// Each generator mixes rare extreme values with a narrow common range, so that 4000 keys include
// both the limits of the type and many duplicates.
std::vector<KindCase> Kinds() {
    return {
        {"long",
         [](std::mt19937& r) {
             // One draw in 21 takes an extreme value. The rest fall on 601 numbers, so a key is
             // repeated six or seven times on average.
             const int s = Uniform(r, 0, 20);
             const int32_t v =
                 s == 0 ? Pick<int32_t>(r, {INT32_MIN, INT32_MAX, 0, -1}) : Uniform(r, -300, 300);
             return std::make_unique<VN_LongValue>(v);
         }},
        {"short",
         [](std::mt19937& r) {
             const int s = Uniform(r, 0, 20);
             const auto v =
                 static_cast<int16_t>(s == 0 ? Pick<int>(r, {-32768, 32767, 0}) : Uniform(r, -120, 1200));
             return std::make_unique<VN_ShortValue>(v);
         }},
        {"double",
         [](std::mt19937& r) {
             // Draws 1 to 3 give eighths, which a double holds exactly; higher draws give
             // multiples of 0.37, which are mostly rounded.
             const int s = Uniform(r, 0, 20);
             const double v = s == 0
                                  ? Pick<double>(r, {1e20, -1e-5, 0.0, 2.2250738585072014e-308, 100.0, 1e300})
                              : s < 4 ? Uniform(r, -50, 50) / 8.0
                                      : Uniform(r, -2000, 2000) * 0.37;
             return std::make_unique<VN_DoubleValue>(v);
         }},
        {"float",
         [](std::mt19937& r) {
             const int s = Uniform(r, 0, 20);
             const float v = s == 0 ? Pick<float>(r, {1e20f, -0.5f, 0.0f, 1.17549435e-38f, 12.5f})
                                    : static_cast<float>(Uniform(r, -900, 900)) / 4.0f;
             return std::make_unique<VN_FloatValue>(v);
         }},
        {"string", [](std::mt19937& r) { return std::make_unique<VN_StringValue>(RandomText(r).c_str()); }},
    };
}

std::vector<uint32_t> Sorted(std::vector<uint32_t> v) {
    std::sort(v.begin(), v.end());
    return v;
}

// The entry test applied to every stored key, in no particular order.
std::vector<uint32_t> BruteForce(const VN_ValueList& values, const std::vector<StoredKey>& keys) {
    // Entries are handed to the criterion directly, without a tree, so a difference from Search
    // points to the entries that the walk reached or skipped. The result is sorted because the
    // keys come in insertion order.
    VN_IndexCriterion c;
    c.SetValues(values);
    for (const StoredKey& k : keys)
        EXPECT_EQ(
            c.VisitEntry(VN_IndexEntry{k.pointer, static_cast<uint16_t>(k.bytes.size()), k.bytes.data(), 0}),
            vn_ret::Success);
    return Sorted(c.GetResults());
}

TEST(VN_IndexSearch, RandomTreesAgreeWithABruteForceScanForEveryOperator) {
    TempFolder dir("zebidx");
    const std::string path = dir / "random.dbi";
    VN_IndexFile f;
    ASSERT_EQ(f.Open(path.c_str(), kOpenRW, 1024), vn_ret::Success);
    // The fixed seed gives the same sequence in each run with the same standard library, so a
    // failing probe can be repeated.
    std::mt19937 rng(20240611);
    const auto kinds = Kinds();
    constexpr uint32_t kKeysPerKind = 4000;

    std::vector<uint32_t> roots;
    std::vector<std::vector<StoredKey>> stored(kinds.size());
    for (size_t k = 0; k < kinds.size(); ++k) {
        auto proto = kinds[k].make(rng);
        // The offsets 4, 12, 20, 28 and 36 make five separate compositions of record type 20;
        // without them the indexes could not be told apart.
        proto->SetFieldOffset(static_cast<int32_t>(4 + 8 * k));
        VN_ValueList key;
        key.Add(*proto);
        ASSERT_EQ(f.CreateIndex(20, key), vn_ret::Success);
        uint32_t root = 0;
        ASSERT_EQ(f.FindIndex(20, key, &root), vn_ret::Success);
        roots.push_back(root);
    }
    // Interleave the kinds, so every append and remap lands between other indexes' nodes.
    uint32_t pointer = 25;
    for (uint32_t i = 0; i < kKeysPerKind; ++i) {
        for (size_t k = 0; k < kinds.size(); ++k) {
            const auto value = kinds[k].make(rng);
            VN_ValueList key;
            key.Add(*value);
            // Steps of at least 1 keep the pointers strictly rising and thus unique over all
            // kinds, which the lookup by pointer below depends on.
            pointer += static_cast<uint32_t>(Uniform(rng, 1, 40));
            ASSERT_EQ(f.InsertKey(roots[k], pointer, key), vn_ret::Success) << kinds[k].name << " " << i;
            // Only the first GetKeyLength() bytes are kept, the same form in which the comparisons
            // and VisitEntry take a key.
            stored[k].push_back(
                {std::vector<uint8_t>(value->GetData(), value->GetData() + value->GetKeyLength()), pointer});
        }
    }

    for (size_t k = 0; k < kinds.size(); ++k) {
        SCOPED_TRACE(kinds[k].name);
        const auto proto = kinds[k].make(rng);

        // A whole walk meets every key once, in descending key order.
        VN_IndexCriterion all;
        ASSERT_EQ(f.Search(roots[k], all), vn_ret::Success);
        // Checked before the order, so that a lost or doubled entry shows up as a wrong count.
        ASSERT_EQ(all.GetResults().size(), stored[k].size());
        std::vector<const StoredKey*> byPointer;
        for (const StoredKey& s : stored[k])
            byPointer.push_back(&s);
        std::sort(byPointer.begin(), byPointer.end(),
                  [](auto* a, auto* b) { return a->pointer < b->pointer; });
        // Finds a stored key by binary search over the pointers. It returns an iterator to a
        // StoredKey pointer, hence the double dereference at the calls, and expects p to be a
        // stored pointer.
        const auto keyOf = [&](uint32_t p) {
            return std::lower_bound(byPointer.begin(), byPointer.end(), p,
                                    [](const StoredKey* s, uint32_t q) { return s->pointer < q; });
        };
        for (size_t i = 1; i < all.GetResults().size(); ++i) {
            const StoredKey& a = **keyOf(all.GetResults()[i - 1]);
            const StoredKey& b = **keyOf(all.GetResults()[i]);
            // Neighbours may be equal, as duplicates are common; only a rise in key order is an
            // error.
            ASSERT_GE(proto->CompareKeys(a.bytes.data(), static_cast<uint32_t>(a.bytes.size()),
                                         b.bytes.data(), static_cast<uint32_t>(b.bytes.size())),
                      0)
                << i;
        }

        for (int probe = 0; probe < 12; ++probe) {
            // Probes come from the generator that made the keys, so many of them equal a stored
            // key and others fall into gaps.
            const auto value = kinds[k].make(rng);
            for (uint32_t op = 0; op <= 10; ++op) {
                // The operator is set before Add, so that the list takes the value with its
                // operator.
                value->SetOperator(op);
                VN_ValueList values;
                values.Add(*value);
                VN_IndexCriterion tree;
                tree.SetValues(values);
                ASSERT_EQ(f.Search(roots[k], tree), vn_ret::Success);
                ASSERT_EQ(Sorted(tree.GetResults()), BruteForce(values, stored[k]))
                    << "probe " << probe << " op " << op;

                // Distinct mode: one pointer per distinct matching key, each the key's first in walk order.
                VN_IndexCriterion distinct;
                distinct.SetValues(values);
                ASSERT_EQ(distinct.SetDistinct(1), 1);
                ASSERT_EQ(f.Search(roots[k], distinct), vn_ret::Success);
                // The walk meets equal keys next to each other, so each run of equal keys keeps its first.
                std::vector<uint32_t> expected;
                // Follows the previous key of the walk. For keys 9, 5, 5, 5, 2 the pointers of 9,
                // the first 5 and 2 are kept.
                const StoredKey* last = nullptr;
                for (uint32_t p : tree.GetResults()) {
                    const StoredKey* s = *keyOf(p);
                    if (!last ||
                        proto->CompareKeys(last->bytes.data(), static_cast<uint32_t>(last->bytes.size()),
                                           s->bytes.data(), static_cast<uint32_t>(s->bytes.size())) != 0)
                        expected.push_back(p);
                    last = s;
                }
                // Compared unsorted, since distinct mode must keep the walk order as well as the
                // right pointers.
                ASSERT_EQ(distinct.GetResults(), expected) << "probe " << probe << " op " << op;
            }
        }
    }
    // Closed before reading, so the bytes on disk have their final length, which must be whole
    // blocks.
    f.Close();
    EXPECT_EQ(ReadFileBytes(path).size() % 512, 0u);
}

TEST(VN_IndexSearch, EqualityFindsAKeySpreadOverManyNodes) {
    TempFolder dir("zebidx");
    const std::string path = dir / "dups.idx";
    VN_IndexFile f;
    ASSERT_EQ(f.Open(path.c_str(), kOpenRW, 0), vn_ret::Success);
    VN_LongValue proto;
    proto.SetFieldOffset(4);
    VN_ValueList key;
    key.Add(proto);
    ASSERT_EQ(f.CreateIndex(2, key), vn_ret::Success);
    uint32_t root = 0;
    ASSERT_EQ(f.FindIndex(2, key, &root), vn_ret::Success);
    uint32_t sevens = 0;
    for (uint32_t i = 0; i < 3000; ++i) {
        VN_ValueList k;
        // Every third key is 7, and i % 17 adds more, such as i = 7, so 1118 of the 3000 keys are
        // 7. A leaf holds at most 50 long keys, so they spread over at least 23 leaves and the
        // search must go on across node borders.
        const int32_t v = i % 3 == 0 ? 7 : static_cast<int32_t>(i % 17);
        sevens += v == 7;
        k.Add(VN_LongValue(v));
        ASSERT_EQ(f.InsertKey(root, 1000 + i, k), vn_ret::Success);
    }
    VN_LongValue seven(7);
    VN_ValueList q;
    q.Add(seven);
    VN_IndexCriterion c;
    c.SetValues(q);
    ASSERT_EQ(f.Search(root, c), vn_ret::Success);
    EXPECT_EQ(c.GetResults().size(), sevens);
    // The copy brings the query values along. The single result shows that the many pointers found
    // by c do not count towards d.
    VN_IndexCriterion d(c);
    ASSERT_EQ(d.SetDistinct(1), 1);
    ASSERT_EQ(f.Search(root, d), vn_ret::Success);
    EXPECT_EQ(d.GetResults().size(), 1u);
}

}  // namespace
