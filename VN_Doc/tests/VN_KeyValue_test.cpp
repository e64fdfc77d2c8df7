// Key values, value lists and the entry test of the search criterion.
#include "VN_Doc/VN_KeyValue.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "VN_Doc/VN_Criterion.h"
#include "VN_Doc/VN_ValueList.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Copies exactly GetKeyLength() bytes, so a text's closing NUL takes part in the comparison and
// nothing past the key is read. The copy stays valid when the value is changed or destroyed.
Bytes KeyOf(const VN_KeyValue& v) {
    return Bytes(v.GetData(), v.GetData() + v.GetKeyLength());
}

// Builds the stored form of a text key: the characters and one closing NUL, so "ab" becomes three
// bytes. Pass the full size as the key length, NUL included.
Bytes TextKey(const std::string& s) {
    Bytes b(s.begin(), s.end());
    b.push_back(0);
    return b;
}

// V cannot be deduced from V::ValueType, so each call names the kind: NumberKey<VN_LongValue>(23)
// yields the four bytes 17 00 00 00. The temporary value lives until KeyOf has copied its bytes.
template <typename V>
Bytes NumberKey(typename V::ValueType x) {
    return KeyOf(V(x));
}

TEST(VN_KeyValue, KeyBytesAndNullValuesPerKind) {
    // Expected key bytes of one kind in two states: just constructed, and after SetNull().
    struct Case {
        std::unique_ptr<VN_KeyValue> value;
        uint32_t kind;
        Bytes constructed;
        Bytes null;
    };
    // Numbers are little-endian. The null values are INT32_MIN for a long, -32768 for a short and
    // the smallest positive normal number for the reals (0x0010000000000000 and 0x00800000), so a
    // null never equals a constructed zero. A null text is the single character 0xBF.
    Case cases[] = {
        {std::make_unique<VN_StringValue>(), VN_KeyString, {0}, {0xBF, 0}},
        {std::make_unique<VN_LongValue>(), VN_KeyLong, {0, 0, 0, 0}, {0, 0, 0, 0x80}},
        {std::make_unique<VN_ShortValue>(), VN_KeyShort, {0, 0}, {0, 0x80}},
        {std::make_unique<VN_DoubleValue>(),
         VN_KeyDouble,
         {0, 0, 0, 0, 0, 0, 0, 0},
         {0, 0, 0, 0, 0, 0, 0x10, 0}},
        {std::make_unique<VN_FloatValue>(), VN_KeyFloat, {0, 0, 0, 0}, {0, 0, 0x80, 0}},
    };
    // The order matters: the constructed bytes must be compared before SetNull() overwrites them.
    for (auto& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(c.value->GetKeyKind(), c.kind);
        EXPECT_EQ(c.value->GetOperator(), VN_OpEqual);
        EXPECT_EQ(c.value->GetFieldNumber(), -1);
        EXPECT_EQ(c.value->GetFieldOffset(), 0);
        EXPECT_EQ(KeyOf(*c.value), c.constructed);
        c.value->SetNull();
        EXPECT_EQ(KeyOf(*c.value), c.null);
        // Cloning after SetNull() shows that a clone takes over the current bytes; a clone that
        // merely constructed a new value of the kind would show zeros here.
        const auto clone = c.value->Clone();
        EXPECT_EQ(KeyOf(*clone), c.null);
        EXPECT_EQ(clone->GetKeyKind(), c.kind);
        auto made = VN_MakeKeyValue(c.kind);
        // Ends the test before a null pointer would be dereferenced below.
        ASSERT_TRUE(made);
        EXPECT_EQ(KeyOf(*made), c.constructed);
    }
    // A kind without a value class yields a null pointer, so a caller has to check the result
    // before using it.
    EXPECT_EQ(VN_MakeKeyValue(VN_KeyNone), nullptr);
    // -2 is 0xFFFFFFFE in two's complement, stored low byte first.
    EXPECT_EQ(KeyOf(VN_LongValue(-2)), (Bytes{0xFE, 0xFF, 0xFF, 0xFF}));
    // 1.0 is 0x3FF0000000000000, so its two nonzero bytes come last.
    EXPECT_EQ(KeyOf(VN_DoubleValue(1.0)), (Bytes{0, 0, 0, 0, 0, 0, 0xF0, 0x3F}));
}

TEST(VN_KeyValue, FieldLengthIsStoredOnlyForTexts) {
    VN_StringValue s("abc");
    // A return of 1 means the length was stored. It does not touch the key: "abc" still needs 3
    // characters plus the NUL, 4 bytes, in a field of 30.
    EXPECT_EQ(s.SetFieldLength(30), 1);
    EXPECT_EQ(s.GetFieldLength(), 30u);
    EXPECT_EQ(s.GetKeyLength(), 4u);
    VN_ShortValue n(3);
    // A number refuses with 0 and goes on reporting its own size, 2 bytes for a short.
    EXPECT_EQ(n.SetFieldLength(30), 0);
    EXPECT_EQ(n.GetFieldLength(), 2u);
}

TEST(VN_KeyValue, TextsKeepAtMost79CharactersAndReadKeysWithinTheirLength) {
    // With 100 characters the cut is visible: 79 stay, and the key length of 80 counts the NUL
    // behind them.
    const std::string hundred(100, 'q');
    VN_StringValue s(hundred.c_str());
    EXPECT_EQ(std::string(s.GetText()), hundred.substr(0, 79));
    EXPECT_EQ(s.GetKeyLength(), 80u);

    // The fourth byte is there to show an overrun: reading past the given length of 3 would give
    // "abcd".
    const Bytes unterminated = {'a', 'b', 'c', 'd'};
    s.SetData(unterminated.data(), 3);  // no NUL within the length: the text ends there
    EXPECT_STREQ(s.GetText(), "abc");
    // SetData() has to apply the same limit of 79 characters as the constructor, although the key
    // passed in is longer.
    s.SetData(reinterpret_cast<const uint8_t*>(hundred.data()), 100);
    EXPECT_EQ(std::string(s.GetText()).size(), 79u);

    VN_LongValue l;
    const Bytes shortKey = {0x01, 0x02};
    l.SetData(shortKey.data(), 2);  // a short number key reads as if zero-filled
    // Low byte first: 0x01 + 0x02 * 256 = 513. The two absent bytes count as zero, and Equals()
    // has to fill up the same short key in the same way.
    EXPECT_EQ(l.GetValue(), 0x0201);
    EXPECT_TRUE(l.Equals(shortKey.data(), 2));
}

TEST(VN_KeyValue, TextOrderIsTheCaseInsensitiveRuntimeOrder) {
    // The order is compared as exactly -1, 0 or 1, so Order() may not return just any negative or
    // positive number.
    struct Case {
        const char* value;
        const char* key;
        int order;  // value versus key
    };
    // The rows with '_' (0x5F) fix the direction of the case folding: it sorts before 'a' (0x61)
    // but would sort after 'A' (0x41), so letters must compare in lower case. The row with 0xC9
    // and 0xE9 shows that folding also covers accented ANSI letters.
    const Case cases[] = {
        {"abc", "ABC", 0}, {"a", "ab", -1},  {"ab", "a", 1},     {"_", "a", -1},  // '_' before the letters
        {"Z", "a", 1},     {"", "", 0},      {"", "a", -1},      {"\xC9t\xE9", "\xE9T\xC9", 0},
        {"b", "a_", 1},    {"a_", "aa", -1}, {"abc", "abd", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.value) + " / " + c.key);
        const VN_StringValue v(c.value);
        const Bytes k = TextKey(c.key);
        EXPECT_EQ(v.Order(k.data(), static_cast<uint32_t>(k.size())), c.order);
        // The three predicates must agree with Order(). For "a" against "ab" the order is -1, so
        // Equals() and Greater() are false and LessOrEqual() is true.
        EXPECT_EQ(v.Equals(k.data(), static_cast<uint32_t>(k.size())), c.order == 0);
        EXPECT_EQ(v.Greater(k.data(), static_cast<uint32_t>(k.size())), c.order > 0);
        EXPECT_EQ(v.LessOrEqual(k.data(), static_cast<uint32_t>(k.size())), c.order <= 0);
    }
    // A stored key longer than a value can hold still orders by all of its characters.
    const std::string long1(120, 'x');
    // The two keys differ only at character 121. Cut to the 79 characters a value holds, they
    // would look equal and give 0 instead of -1.
    const std::string long2 = long1 + "y";
    // CompareKeys() gets both keys as arguments, so the empty text of this value must not
    // influence the result.
    const VN_StringValue proto;
    EXPECT_EQ(proto.CompareKeys(reinterpret_cast<const uint8_t*>(long1.data()), 120,
                                reinterpret_cast<const uint8_t*>(long2.data()), 121),
              -1);
}

// One operator test of "key <op> value" through the entry test of a criterion.
bool EntryMatches(const VN_KeyValue& value, uint32_t op, const Bytes& key) {
    // The caller's value is const, and the operator has to be set before Add(), because the list
    // stores a clone and would not see a later change.
    auto v = value.Clone();
    v->SetOperator(op);
    VN_ValueList list;
    list.Add(*v);
    // A new criterion for each call starts with no results, so any result after the visit comes
    // from this one entry.
    VN_IndexCriterion c;
    c.SetValues(list);
    VN_IndexEntry e;
    e.pointer = 1;
    // The entry only points at the caller's bytes; the key has to outlive the visit.
    e.key = key.data();
    e.keyLength = static_cast<uint16_t>(key.size());
    // VisitEntry() returns Success for a match and for a miss alike. Whether the entry matched
    // shows only in the results.
    EXPECT_EQ(c.VisitEntry(e), vn_ret::Success);
    return !c.GetResults().empty();
}

TEST(VN_KeyValue, TextContainsAndPrefix) {
    // The key is the left operand and the value the right one, as in "key contains value".
    struct Case {
        const char* value;
        uint32_t op;
        const char* key;
        bool match;
    };
    // The searched text changes sides with the operator: for VN_OpContaining it is the key, for
    // VN_OpContainedIn the value, so key "CAB" is contained in "cable". In "aaab" the search for
    // "aab" fails at offset 0 and must resume at offset 1 to succeed. The codes 10 and 77 match
    // nothing, not even an equal text.
    const Case cases[] = {
        {"ab", VN_OpContaining, "CAB", true},
        {"ab", VN_OpContaining, "ab", true},
        {"ab", VN_OpContaining, "a", false},
        {"ca", VN_OpBeginsWith, "CAB", true},
        {"ab", VN_OpBeginsWith, "CAB", false},
        {"cable", VN_OpContainedIn, "CAB", true},
        {"cable", VN_OpContainedIn, "able", true},
        {"cable", VN_OpContainedIn, "cables", false},
        {"", VN_OpContaining, "x", true},
        {"", VN_OpContaining, "", false},  // empty haystack
        {"x", VN_OpContainedIn, "", true},
        {"", VN_OpBeginsWith, "p", true},
        {"aab", VN_OpContaining, "aaab", true},
        {"Pole", VN_OpEqual, "POLE", true},
        {"Pole", VN_OpNotEqual, "POLE", false},
        {"x", VN_OpAll, "y", true},
        {"x", 10, "x", false},
        {"x", 77, "y", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.value) + " op " + std::to_string(c.op) + " " + c.key);
        EXPECT_EQ(EntryMatches(VN_StringValue(c.value), c.op, TextKey(c.key)), c.match);
    }
}

TEST(VN_KeyValue, NumberContainsComparesRuntimeNumberTexts) {
    struct Case {
        std::unique_ptr<VN_KeyValue> value;
        uint32_t op;
        Bytes key;
        bool match;
    };
    // Numbers are searched as decimal text: "1234" contains "23", and "-12" contains both "-1" and
    // "1". The decimal point of a real belongs to its text: 20.0 is "20.", which "1.e+020" does
    // not contain. With 7 digits 12345678.0 becomes "1.234568e+007", where "1." is found but "7."
    // is not. VN_OpBeginsWith does not work on the text for numbers and demands equality.
    Case cases[] = {
        {std::make_unique<VN_LongValue>(1234), VN_OpContainedIn, NumberKey<VN_LongValue>(23), true},
        {std::make_unique<VN_LongValue>(1234), VN_OpContainedIn, NumberKey<VN_LongValue>(1234), true},
        {std::make_unique<VN_LongValue>(1234), VN_OpContainedIn, NumberKey<VN_LongValue>(5), false},
        {std::make_unique<VN_LongValue>(-1), VN_OpContaining, NumberKey<VN_LongValue>(-12), true},
        {std::make_unique<VN_LongValue>(1), VN_OpContaining, NumberKey<VN_LongValue>(-12), true},
        {std::make_unique<VN_LongValue>(12), VN_OpBeginsWith, NumberKey<VN_LongValue>(123),
         false},  // equality
        {std::make_unique<VN_LongValue>(12), VN_OpBeginsWith, NumberKey<VN_LongValue>(12), true},
        // "containing 0" on a short field means the text "0", not an empty needle that matches everything.
        {std::make_unique<VN_ShortValue>(0), VN_OpContaining, NumberKey<VN_ShortValue>(105), true},
        {std::make_unique<VN_ShortValue>(0), VN_OpContaining, NumberKey<VN_ShortValue>(0), true},
        {std::make_unique<VN_ShortValue>(0), VN_OpContaining, NumberKey<VN_ShortValue>(5), false},
        {std::make_unique<VN_ShortValue>(10), VN_OpContainedIn, NumberKey<VN_ShortValue>(0), true},
        // Reals use _gcvt with 7 digits: 100.0 is "100." and 1e20 is "1.e+020".
        {std::make_unique<VN_DoubleValue>(0.0), VN_OpContaining, NumberKey<VN_DoubleValue>(100.0), true},
        {std::make_unique<VN_DoubleValue>(0.0), VN_OpContaining, NumberKey<VN_DoubleValue>(1.5), false},
        {std::make_unique<VN_DoubleValue>(1.0), VN_OpContaining, NumberKey<VN_DoubleValue>(1e20), true},
        {std::make_unique<VN_DoubleValue>(20.0), VN_OpContaining, NumberKey<VN_DoubleValue>(1e20), false},
        {std::make_unique<VN_DoubleValue>(1e20), VN_OpContainedIn, NumberKey<VN_DoubleValue>(1.0), true},
        {std::make_unique<VN_DoubleValue>(12345678.0), VN_OpContainedIn, NumberKey<VN_DoubleValue>(1.0),
         true},
        {std::make_unique<VN_DoubleValue>(12345678.0), VN_OpContainedIn, NumberKey<VN_DoubleValue>(7.0),
         false},
        {std::make_unique<VN_FloatValue>(1e20f), VN_OpContainedIn, NumberKey<VN_FloatValue>(1.0f), true},
        {std::make_unique<VN_FloatValue>(2.5f), VN_OpContaining, NumberKey<VN_FloatValue>(12.5f), true},
        {std::make_unique<VN_FloatValue>(2.5f), VN_OpBeginsWith, NumberKey<VN_FloatValue>(2.5f), true},
    };
    for (auto& c : cases) {
        // The key is printed as a byte list, because number keys are not readable text.
        SCOPED_TRACE(testing::PrintToString(c.key) + " op " + std::to_string(c.op));
        EXPECT_EQ(EntryMatches(*c.value, c.op, c.key), c.match);
    }
}

TEST(VN_IndexCriterion, RangeOperatorsReadKeyOpValue) {
    // Expected pointers are listed in the order of the visits, and the comparison below includes
    // that order.
    struct Case {
        uint32_t op;
        std::vector<uint32_t> pointers;  // of the keys 15, 10, 10, 5 at pointers 1, 2, 3, 4
    };
    const Case cases[] = {
        {VN_OpLessOrEqual, {2, 3, 4}}, {VN_OpLess, {4}},     {VN_OpGreaterOrEqual, {1, 2, 3}},
        {VN_OpGreater, {1}},           {VN_OpEqual, {2, 3}}, {VN_OpNotEqual, {1, 4}},
        {VN_OpAll, {1, 2, 3, 4}},
    };
    // The value 10 occurs twice with one key above and one below it, so strict and non-strict
    // operators give different results: "less" finds pointer 4 alone, "less or equal" finds 2, 3
    // and 4.
    const int32_t keys[] = {15, 10, 10, 5};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.op);
        VN_LongValue v(10);
        v.SetOperator(c.op);
        VN_ValueList list;
        list.Add(v);
        VN_IndexCriterion crit;
        crit.SetValues(list);
        for (uint32_t i = 0; i < 4; ++i) {
            const Bytes k = NumberKey<VN_LongValue>(keys[i]);
            // Pointers count from 1. The key buffer lives only for this pass of the loop, which is
            // enough because the results hold pointers and not keys.
            EXPECT_EQ(crit.VisitEntry(VN_IndexEntry{i + 1, 4, k.data(), 0}), vn_ret::Success);
        }
        EXPECT_EQ(crit.GetResults(), c.pointers);
    }
}

TEST(VN_IndexCriterion, DistinctKeepsTheFirstOfEachKey) {
    // VN_OpAll lets each entry through, so an entry missing from the result was dropped by the
    // distinct rule alone.
    const auto run = [](const VN_KeyValue& value, const std::vector<Bytes>& keys) {
        auto v = value.Clone();
        v->SetOperator(VN_OpAll);
        VN_ValueList list;
        list.Add(*v);
        VN_IndexCriterion crit;
        crit.SetValues(list);
        // Has to follow SetValues(): without a value the criterion refuses distinct mode, as the
        // end of this test shows.
        EXPECT_EQ(crit.SetDistinct(1), 1);
        // Consecutive pointers from 100 tell which key survived. Of "Pole", "POLE", "pole" and
        // "Post" the entries 100 and 103 remain, as the first three are equal without regard to
        // case.
        uint32_t pointer = 100;
        for (const Bytes& k : keys)
            EXPECT_EQ(crit.VisitEntry(VN_IndexEntry{pointer++, static_cast<uint16_t>(k.size()), k.data(), 0}),
                      vn_ret::Success);
        return crit.GetResults();
    };
    EXPECT_EQ(run(VN_StringValue(), {TextKey("Pole"), TextKey("POLE"), TextKey("pole"), TextKey("Post")}),
              (std::vector<uint32_t>{100, 103}));
    // The first key is kept even when it equals the kind's null value.
    EXPECT_EQ(run(VN_LongValue(), {NumberKey<VN_LongValue>(INT32_MIN), NumberKey<VN_LongValue>(INT32_MIN),
                                   NumberKey<VN_LongValue>(7)}),
              (std::vector<uint32_t>{100, 102}));
    // The text 0xBF is the null text. A filter that took a null value to mean "no previous key"
    // would drop or repeat entries here.
    EXPECT_EQ(run(VN_StringValue(), {TextKey("\xBF"), TextKey("\xBF")}), (std::vector<uint32_t>{100}));
    // Texts longer than a value's 79 characters compare whole.
    const std::string a(100, 'k');
    // The keys differ at character 101. Compared by their first 79 characters, all three would be
    // equal and pointer 102 would be lost.
    EXPECT_EQ(run(VN_StringValue(), {TextKey(a + "1"), TextKey(a + "1"), TextKey(a + "2")}),
              (std::vector<uint32_t>{100, 102}));

    VN_IndexCriterion empty;
    // Distinct mode needs a value to compare keys with, so it is refused with 0 and the flag stays
    // off.
    EXPECT_EQ(empty.SetDistinct(1), 0);
    EXPECT_EQ(empty.IsDistinct(), 0u);
    const Bytes k = TextKey("x");
    EXPECT_EQ(empty.VisitEntry(VN_IndexEntry{9, 2, k.data(), 0}), vn_ret::Success);  // no values: every entry
    EXPECT_EQ(empty.GetResults(), (std::vector<uint32_t>{9}));
}

TEST(VN_ValueList, HoldsEightOwnedClones) {
    VN_ValueList list;
    for (int32_t i = 0; i < 8; ++i)
        EXPECT_EQ(list.Add(VN_LongValue(i)), 1);
    // The ninth value is refused with 0 and the eight stored ones stay as they are; GetAt()
    // answers an index past the end with a null pointer.
    EXPECT_EQ(list.Add(VN_LongValue(8)), 0);
    EXPECT_EQ(list.GetCount(), 8u);
    EXPECT_EQ(list.GetAt(8), nullptr);
    // The key length is the sum over the list: 8 longs of 4 bytes each.
    EXPECT_EQ(list.GetKeyLength(), 32u);

    VN_ValueList copy(list);
    // Changes the copy and then reads the original. A copy that shared its pointers would show 99
    // in both lists.
    static_cast<VN_LongValue*>(copy.GetAt(0))->SetValue(99);
    EXPECT_EQ(static_cast<VN_LongValue*>(list.GetAt(0))->GetValue(), 0);
    VN_ValueList& self = list;
    // Self-assignment must keep the contents: releasing the old clones before copying would
    // destroy the source.
    list = self;
    EXPECT_EQ(list.GetCount(), 8u);
    EXPECT_EQ(static_cast<VN_LongValue*>(list.GetAt(7))->GetValue(), 7);
    copy = VN_ValueList();
    EXPECT_EQ(copy.GetCount(), 0u);

    VN_IndexCriterion crit;
    crit.SetValues(list);
    VN_ValueList out;
    // GetValues() fills the caller's list with separate clones, so changing or destroying one list
    // leaves the other intact.
    crit.GetValues(out);
    EXPECT_EQ(out.GetCount(), 8u);
    EXPECT_NE(out.GetAt(0), list.GetAt(0));
}

}  // namespace
