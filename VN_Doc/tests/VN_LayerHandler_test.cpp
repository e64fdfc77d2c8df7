// VN_LayerHandler: bit sets and counts, the n-th caches, names, themes.
#include "VN_Doc/VN_LayerHandler.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

// Collects the on numbers in ascending order. The counter has 32 bits because a 16-bit one could
// not pass 32767 and the loop would not end.
std::vector<int16_t> OnNumbers(const VN_LayerHandler& h) {
    std::vector<int16_t> on;
    for (int32_t k = -32768; k <= 32767; ++k)
        if (h.IsOn(static_cast<int16_t>(k))) on.push_back(static_cast<int16_t>(k));
    return on;
}

VN_LayerHandler WithOn(std::initializer_list<int16_t> numbers) {
    VN_LayerHandler h;
    // A new handler has every number on, so all are switched off before the listed ones are set.
    h.SetAllOff();
    for (int16_t k : numbers)
        h.SetOn(k);
    return h;
}

// Turns the success flag and output argument of GetNthOn() into one comparable value. The handler
// is not const, since a query may move its cached position.
std::optional<int16_t> NthOn(VN_LayerHandler& h, uint32_t n, uint32_t mask = 0) {
    int16_t k = 0x5A5A;
    if (!h.GetNthOn(n, k, mask)) return std::nullopt;
    return k;
}

TEST(VN_LayerSet, CountFollowsOnlyChangedBits) {
    VN_LayerSet s;
    s.Set(-32768, true);
    // Setting a set bit, clearing a clear one and flipping twice leave the count alone, so just
    // the two end numbers count. A count that followed calls instead of changes would drift here.
    s.Set(-32768, true);
    s.Set(32767, true);
    s.Flip(0);
    s.Flip(0);
    s.Clear(5);
    EXPECT_EQ(s.GetCount(), 2u);
    // An index is number + 32768, so -32768 sits at index 0 and 32767 at index 65535.
    EXPECT_TRUE(s.TestIndex(0));
    EXPECT_TRUE(s.TestIndex(65535));
    EXPECT_FALSE(s.Test(0));
    s.SetAll();
    EXPECT_EQ(s.GetCount(), 65536u);
    s.Clear(-1);
    EXPECT_EQ(s.GetCount(), 65535u);
}

TEST(VN_LayerHandler, NewHandlerHasEveryNumberOnAndUsed) {
    VN_LayerHandler h;
    EXPECT_TRUE(h.AllOn(VN_ScopeAll));
    EXPECT_TRUE(h.AllUsed());
    EXPECT_EQ(h.CountNames(), 0u);
    // The count covers the whole 16-bit range, 65536 numbers, which does not fit into 16 bits
    // itself.
    EXPECT_EQ(h.CountUnnamed(), 65536u);
}

TEST(VN_LayerHandler, GetNthOnSequenceOnANewHandler) {
    VN_LayerHandler h;
    EXPECT_EQ(NthOn(h, 0), std::nullopt);  // no 0-th number, even on a fresh cache
    // Positions count from 1 in ascending number order, so with every number on the n-th is n -
    // 32769: the first is -32768, the fifth -32764.
    EXPECT_EQ(NthOn(h, 1), -32768);
    EXPECT_EQ(NthOn(h, 65536), 32767);
    EXPECT_EQ(NthOn(h, 65537), std::nullopt);
    // Comes after a request past the end, which must not leave the cache at a position that spoils
    // later answers.
    EXPECT_EQ(NthOn(h, 5), -32764);
    EXPECT_EQ(NthOn(h, 3), -32766);  // walks back from the cached fifth
    EXPECT_EQ(NthOn(h, 3), -32766);  // answered from the cache
    EXPECT_EQ(NthOn(h, 0), std::nullopt);
}

TEST(VN_LayerHandler, GetNthFollowsMasksAndChanges) {
    VN_LayerHandler h = WithOn({-7, 0, 3, 12, 900});
    h.SetAllUnused();
    h.SetUsed(0);
    h.SetUsed(900);
    // Number 5 is used but off, and 4 gets a name below but is off too. Neither may appear in a
    // query for on numbers.
    h.SetUsed(5);
    h.SetName(12, "b-twelve");
    h.SetName(3, "a-three");
    h.SetName(4, "c-four");

    struct Case {
        uint32_t mask;
        std::vector<int16_t> expected;
    };
    // Combined mask bits narrow the result: used and unnamed leaves 0 and 900. Named numbers come
    // in name order, so the number order and the name order need different ways of stepping.
    const Case cases[] = {
        {0, {-7, 0, 3, 12, 900}},       {VN_MaskUsed, {0, 900}},
        {VN_MaskNamed, {3, 12}},  // name order: "a-three", "b-twelve"
        {VN_MaskUnnamed, {-7, 0, 900}}, {VN_MaskUsed | VN_MaskUnnamed, {0, 900}},
    };
    // One handler serves all masks with no change between them, so a position cached under one
    // mask must not answer for another.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mask);
        for (uint32_t pass = 0; pass < 2; ++pass) {  // forward, then backward through the cache
            for (size_t i = 0; i < c.expected.size(); ++i) {
                // For five rows the second pass runs 4, 3, 2, 1, 0 and thus makes the search step
                // back from the cached position.
                const size_t row = pass == 0 ? i : c.expected.size() - 1 - i;
                EXPECT_EQ(NthOn(h, static_cast<uint32_t>(row + 1), c.mask), c.expected[row]) << row;
            }
        }
        EXPECT_EQ(NthOn(h, static_cast<uint32_t>(c.expected.size() + 1), c.mask), std::nullopt);
    }

    int16_t k = 0;
    // 5 is the one used number that is off. The query also switches from on to off numbers, and
    // the next one switches back.
    ASSERT_TRUE(h.GetNthOff(1, k, VN_MaskUsed));
    EXPECT_EQ(k, 5);
    EXPECT_EQ(NthOn(h, 2), 0);
    h.SetOff(-7);  // a change resets the cache
    // With -7 off the sequence is 0, 3, 12, 900, so the second is now 3. A cache kept across the
    // change would still answer 0.
    EXPECT_EQ(NthOn(h, 2), 3);
    EXPECT_EQ(NthOn(h, 1), 0);
}

TEST(VN_LayerHandler, CountsPerScope) {
    VN_LayerHandler h = WithOn({1, 2, 3, 4});
    h.SetAllUnused();
    h.SetUsed(2);
    h.SetUsed(4);
    h.SetUsed(9);
    h.SetName(4, "four");
    h.SetName(5, "five");
    // On are {1, 2, 3, 4}, used {2, 4, 9} and named {4, 5}. Each scope is intersected with the on
    // or the off numbers: used and on is {2, 4}, named and on {4}, used and off {9}, named and off
    // {5}.
    EXPECT_EQ(h.CountOn(VN_ScopeAll), 4u);
    EXPECT_EQ(h.CountOn(VN_ScopeUsed), 2u);
    EXPECT_EQ(h.CountOn(VN_ScopeNamed), 1u);
    EXPECT_EQ(h.CountOn(VN_ScopeNamedUsed), 1u);
    // The whole range without the four on numbers: 65536 - 4.
    EXPECT_EQ(h.CountOff(VN_ScopeAll), 65532u);
    EXPECT_EQ(h.CountOff(VN_ScopeUsed), 1u);
    EXPECT_EQ(h.CountOff(VN_ScopeNamed), 1u);
    EXPECT_EQ(h.CountOff(VN_ScopeNamedUsed), 0u);
    EXPECT_TRUE(h.NoneOff(VN_ScopeNamedUsed));
    EXPECT_EQ(h.CountUnused(), 65533u);
}

TEST(VN_LayerHandler, OneNamePerNumberAndOneNumberPerName) {
    VN_LayerHandler h;
    EXPECT_EQ(h.SetName(7, "A"), 1);
    // SetName() returns 1 even for a refused name, so its result does not tell whether the name
    // was stored.
    EXPECT_EQ(h.SetName(8, "A"), 1);  // refused: "A" stays on 7
    EXPECT_STREQ(h.GetName(7), "A");
    EXPECT_EQ(h.GetName(8), nullptr);
    int refused = 0;
    // TrySetName() reports the refusal through its last argument, which is what a caller needs to
    // notice a name already taken.
    h.TrySetName(8, "A", refused);
    EXPECT_EQ(refused, 1);
    h.SetName(7, "B");  // renaming drops "A"
    EXPECT_FALSE(h.IsNameUsed("A"));
    EXPECT_STREQ(h.GetName(7), "B");
    EXPECT_EQ(h.CountNames(), 1u);
    EXPECT_TRUE(h.RemoveName(7));
    // The return value says whether there was a name to remove, so the second call yields false.
    EXPECT_FALSE(h.RemoveName(7));
    EXPECT_FALSE(h.HasName(7));
    EXPECT_EQ(h.CountNames(), 0u);
}

TEST(VN_LayerHandler, GetNumberByName) {
    VN_LayerHandler h;
    h.SetName(-12, "Cables");
    // A name made of digits, to show that names are looked up before the text is read as a number:
    // "77" gives 3 and not 77.
    h.SetName(3, "77");
    struct Case {
        const char* text;
        std::optional<int16_t> number;
    };
    // Names match with exact case. Otherwise the text is read as a number: leading blanks and a
    // plus sign are accepted and trailing characters ignored, as in "32767x". A number outside the
    // 16-bit range is refused and not cut to its low bits, and a sign must be followed directly by
    // a digit.
    const Case cases[] = {
        {"Cables", -12},
        {"cables", std::nullopt},
        {"123", 123},
        {"  -32768", -32768},
        {"32767x", 32767},
        {"40000", std::nullopt},
        {"-32769", std::nullopt},
        {"x", std::nullopt},
        {"", std::nullopt},
        {"77", 3},
        {"99999999999999999999", std::nullopt},
        {"+5", 5},
        {"- 5", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        int16_t k = 0x5A5A;
        const bool found = h.GetNumberByName(c.text, k);
        // The output number is looked at only after a success.
        EXPECT_EQ(found ? std::optional<int16_t>(k) : std::nullopt, c.number);
    }
}

TEST(VN_LayerHandler, StoreThemeModes) {
    struct Case {
        int mode;
        std::set<int16_t> members;
    };
    // On {1, 2, 5} with 1 and 5 used; the theme held {2, 3}.
    const Case cases[] = {
        {0, {1, 5}}, {1, {2}}, {2, {1, 2, 3, 5}}, {3, {1, 3, 5}}, {4, {2, 3}}, {-1, {2, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        VN_LayerHandler h = WithOn({1, 2, 5});
        h.SetAllUnused();
        h.SetUsed(1);
        h.SetUsed(5);
        ASSERT_TRUE(h.AddTheme("t"));
        h.AddThemeLayer("t", 2);
        h.AddThemeLayer("t", 3);
        // True says that the theme exists; an unknown mode returns it too.
        EXPECT_TRUE(h.StoreTheme("t", c.mode));
        EXPECT_EQ(h.GetData().themes.at("t").members, c.members);
    }
}

TEST(VN_LayerHandler, ApplyThemeModes) {
    struct Case {
        int mode;
        std::vector<int16_t> on;
    };
    // Members {1, 2}; 2 and 5 on before.
    const Case cases[] = {
        {0, {1, 2}}, {1, {2}}, {2, {1, 2, 5}}, {3, {1, 5}}, {9, {2, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        VN_LayerHandler h = WithOn({2, 5});
        h.AddTheme("t");
        h.AddThemeLayer("t", 1);
        h.AddThemeLayer("t", 2);
        EXPECT_TRUE(h.ApplyTheme("t", c.mode));
        EXPECT_EQ(OnNumbers(h), c.on);
        // The on count must follow when a theme changes many bits at once, so it is checked
        // against the collected numbers.
        EXPECT_EQ(h.CountOn(VN_ScopeAll), c.on.size());
    }
}

TEST(VN_LayerHandler, MissingThemesChangeNothing) {
    VN_LayerHandler h;
    EXPECT_FALSE(h.ApplyTheme("none", 0));
    EXPECT_FALSE(h.StoreTheme("none", 0));
    EXPECT_FALSE(h.ThemeHasLayer("none", 1));
    // The two queries are opposites even for a missing theme: it has no layer, hence it lacks each
    // one.
    EXPECT_TRUE(h.ThemeLacksLayer("none", 1));
    EXPECT_FALSE(h.AddThemeLayer("none", 1));
    EXPECT_FALSE(h.IsDefaultTheme("none"));
    EXPECT_FALSE(h.RemoveTheme("none"));
    EXPECT_TRUE(h.AddTheme("x"));
    // A second theme of the same name is refused, and the existing one stays.
    EXPECT_FALSE(h.AddTheme("x"));
    EXPECT_EQ(h, VN_LayerHandler(h));
    EXPECT_TRUE(h.AllOn(VN_ScopeAll));
}

TEST(VN_LayerHandler, ApplyDefaultThemes) {
    VN_LayerHandler h = WithOn({7, 8});
    h.AddTheme("a");
    h.AddThemeLayer("a", 1);
    h.AddTheme("b");
    h.AddThemeLayer("b", 2);
    h.AddTheme("c");
    h.AddThemeLayer("c", 3);
    h.ApplyDefaultThemes();  // none is a default theme
    // Without a default theme the on set is left alone; applying an empty union would have
    // switched everything off.
    EXPECT_EQ(OnNumbers(h), (std::vector<int16_t>{7, 8}));
    h.SetDefaultTheme("a", 1);
    h.SetDefaultTheme("c", 1);
    h.ApplyDefaultThemes();
    // The result is the union of the default themes "a" and "c" and replaces the earlier on set: 7
    // and 8 go off, and 2 stays off because "b" is no default.
    EXPECT_EQ(OnNumbers(h), (std::vector<int16_t>{1, 3}));
    // Theme positions count from 1; 0 and anything past the last theme give a null pointer.
    EXPECT_STREQ(h.GetThemeName(2), "b");
    EXPECT_EQ(h.GetThemeName(4), nullptr);
    EXPECT_EQ(h.GetThemeName(0), nullptr);
}

TEST(VN_LayerHandler, CopyAndEqualityCoverSetsNamesAndThemes) {
    VN_LayerHandler a;
    a.SetName(1, "one");
    a.AddTheme("t");
    VN_LayerHandler b(a);
    EXPECT_EQ(a, b);
    b.SetUnused(3);
    // A difference in the used set alone makes two handlers unequal, and assignment has to bring
    // that set back in line.
    EXPECT_NE(a, b);
    b = a;
    EXPECT_EQ(a, b);
    // The default flag counts in the comparison too, although the theme names and members are the
    // same.
    b.SetDefaultTheme("t", 1);
    EXPECT_NE(a, b);
    b = a;
    b.Reset(0);
    EXPECT_NE(a, b);
    a.SetOff(4);
    a.Reset(1);  // every number on again, names gone
    EXPECT_TRUE(a.AllOn(VN_ScopeAll));
    // No number was ever off in b, so its Reset(0) and the Reset(1) of a end in the same state.
    EXPECT_EQ(a, b);
}

}  // namespace
