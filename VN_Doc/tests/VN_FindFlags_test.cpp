// Tests of the two text-search flag sets: their bits, and that a word of one set never passes for the other.
#include <type_traits>

#include <gtest/gtest.h>

#include "VN_Doc/VN_FindFlags.h"

namespace {

template <class A, class B>
concept Combinable = requires(A a, B b) {
    a | b;
};

// The document's set and the files' set neither combine nor convert, and neither takes a bare number.
static_assert(Combinable<VN_FindFlags, VN_FindFlags>);
static_assert(Combinable<VN_SearchFlags, VN_SearchFlags>);
static_assert(!Combinable<VN_FindFlags, VN_SearchFlags>);
static_assert(!Combinable<VN_SearchFlags, VN_FindFlags>);
static_assert(!Combinable<VN_FindFlags, std::uint32_t>);
static_assert(!std::is_convertible_v<VN_FindFlags, VN_SearchFlags>);
static_assert(!std::is_convertible_v<std::uint32_t, VN_FindFlags>);
static_assert(!std::is_convertible_v<VN_SearchFlags, std::uint32_t>);

TEST(VN_FindFlags, BitsAsCallersPassThem) {
    using F = VN_FindFlags;
    using S = VN_SearchFlags;
    EXPECT_EQ(ToNumber(F::Graphics | F::Records | F::Restart | F::Backward | F::WholeWord | F::MatchCase),
              0x3F0u);
    EXPECT_EQ(ToNumber(S::Forward | S::Backward | S::WholeWord | S::MatchCase | S::Continue), 0x1Fu);
    const VN_FindFlags flags = F::Graphics | F::Backward;
    EXPECT_TRUE(VN_Has(flags, F::Backward));
    EXPECT_TRUE(VN_Has(flags, F::Graphics | F::Backward));
    EXPECT_FALSE(VN_Has(flags, F::Graphics | F::Records));
    EXPECT_TRUE(VN_Has(flags, F::None));
}

}  // namespace
