// Numeric rules, boxes, matrices and the box/angle helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

#include "vn_device/Geometry.h"

namespace {

// Pins down the integer and floating-point rules that the geometry code rests on: rounding,
// integer roots, line angles, wrapping point arithmetic, box and rectangle operations, and 3 x 3
// matrices. Most checks are tables of input and expected output, with the 32-bit limits included
// because that is where wrapping, saturating and widening differ. Many comparisons are exact even
// for doubles, so replacing a shortened constant or reordering a calculation can fail a test
// although the result is mathematically close.
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

TEST(RoundToInt, HalvesAwayFromZeroAndTruncatesLikeX86) {
    struct Case {
        double v;
        int32_t expected;
    };
    // Rounding comes before the range check: 2147483647.4 rounds to kMax and fits, while
    // 2147483647.5 rounds to 2^31 and does not. NaN, infinities and values out of range give kMin,
    // the integer x86 returns for a failed conversion.
    const Case cases[] = {
        {2.5, 3},
        {-2.5, -3},
        {0.49, 0},
        {-0.49, 0},
        {0.0, 0},
        {-0.0, 0},
        {1.4999, 1},
        {-1.5, -2},
        {2147483647.4, kMax},
        {-2147483648.4, kMin},
        {2147483647.5, kMin},
        {std::nan(""), kMin},
        {INFINITY, kMin},
        {-INFINITY, kMin},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RoundToInt(c.v), c.expected) << c.v;
}

TEST(IntSqrt, FloorOfRootAndSmallValuesUnchanged) {
    struct Case {
        int32_t n;
        int32_t expected;
    };
    // Values below 2 come back unchanged, negatives included, so a negative input is no error. The
    // largest root is 46340, since 46341 squared is 2147488281 and exceeds kMax.
    const Case cases[] = {
        {0, 0},  {1, 1},  {2, 1},    {3, 1},   {4, 2},   {8, 2},       {9, 3},        {15, 3},
        {16, 4}, {99, 9}, {100, 10}, {-1, -1}, {-7, -7}, {kMin, kMin}, {kMax, 46340}, {46340 * 46340, 46340}};
    for (const Case& c : cases)
        EXPECT_EQ(IntSqrt(c.n), c.expected) << c.n;
}

TEST(IntSqrt, WideFormAgreesAndReachesBeyond32Bits) {
    for (int32_t n = 0; n < 5000; ++n)
        ASSERT_EQ(IntSqrtWide(n), IntSqrt(n)) << n;
    EXPECT_EQ(IntSqrtWide(int64_t{1} << 62), int64_t{1} << 31);
    EXPECT_EQ(IntSqrtWide((int64_t{3037000499} * 3037000499) + 5), 3037000499);
    // 3037000500 squared is 9223372037000250000, just above the largest int64_t, so no 64-bit
    // input has a larger root.
    EXPECT_EQ(IntSqrtWide(std::numeric_limits<int64_t>::max()), 3037000499);
}

// Around every square, where a floating-point root is most likely off by one, up to the largest root.
TEST(IntSqrt, WideFormIsTheFloorOfTheRootAroundSquares) {
    // The step grows with k by about a seventh, which covers small and huge roots in few
    // iterations.
    for (uint64_t k = 2; k <= 3037000499u; k += 1 + k / 7) {
        for (const uint64_t n : {k * k - 1, k * k, k * k + 1}) {
            const auto r = static_cast<uint64_t>(IntSqrtWide(static_cast<int64_t>(n)));
            ASSERT_LE(r * r, n) << n;
            // The arithmetic is unsigned because at the largest root (r + 1) squared no longer
            // fits int64_t but does fit uint64_t.
            ASSERT_GT((r + 1) * (r + 1), n) << n;
        }
    }
}

TEST(LineAngle, QuadrantsUseTheTenDigitConstants) {
    struct Case {
        CPoint from, to;
        double expected;
    };
    // The arctangent of dy / dx is moved into its quadrant: pi is added when dx is negative, two
    // pi when only dy is. For (1, -1) that is -0.785 + 6.283 = 5.498. Coincident points give 0. In
    // the last row, differences wrapped to 32 bits would both be +1 and wrongly give the first
    // quadrant.
    const Case cases[] = {
        {{0, 0}, {0, 0}, 0.0},
        {{0, 0}, {1, 0}, 0.0},
        {{0, 0}, {0, 5}, 1.570796327},
        {{0, 0}, {0, -5}, 4.712388981},
        {{0, 0}, {-1, 0}, 3.141592654},
        {{0, 0}, {1, 1}, std::atan(1.0)},
        {{0, 0}, {1, -1}, std::atan(-1.0) + 6.283185308},
        {{0, 0}, {-1, -1}, std::atan(1.0) + 3.141592654},
        {{0, 0}, {-1, 1}, std::atan(-1.0) + 3.141592654},
        {{kMax, kMax}, {kMin, kMin}, std::atan(1.0) + 3.141592654},
    };
    // Exact equality makes the ten-digit constants part of the contract; a full-precision pi would
    // change results from about the tenth digit.
    for (const Case& c : cases)
        EXPECT_EQ(LineAngle(c.from, c.to), c.expected) << c.to.x << "," << c.to.y;
}

TEST(Points, ArithmeticWrapsAndDistancesAreExact) {
    EXPECT_EQ(CPoint(3, 4) + CPoint(-1, 2), CPoint(2, 6));
    EXPECT_EQ(-CPoint(3, -4), CPoint(-3, 4));
    // kMin - 1 wraps round to kMax, and negating kMin gives kMin again because +2^31 has no 32-bit
    // value. Distances must not wrap, so the widest one below is 2^32 - 1.
    EXPECT_EQ(PointDifference(CPoint(kMin, 0), CPoint(1, 0)), CPoint(kMax, 0));
    EXPECT_EQ(-CPoint(kMin, 0), CPoint(kMin, 0));
    EXPECT_DOUBLE_EQ(PointDistance(CPoint(0, 0), CPoint(3, 4)), 5.0);
    EXPECT_DOUBLE_EQ(PointDistance(CPoint(kMin, 0), CPoint(kMax, 0)), 4294967295.0);
    // The subtraction is done in doubles and then cut towards zero: 9.5 becomes 9 and -9.5 becomes
    // -9.
    EXPECT_EQ(TruncatedDifference(CPoint(10, -10), CDoublePoint(0.5, -0.5)), CPoint(9, -9));
    const CDoublePoint over = CDoublePoint(3.0, 6.0) / 3.0;
    // Division multiplies by the reciprocal, which can differ from a direct quotient in the last
    // bit, so the expected value is built the same way.
    EXPECT_EQ(over.x, 3.0 * (1.0 / 3.0));
    EXPECT_EQ(over.y, 6.0 * (1.0 / 3.0));
    EXPECT_DOUBLE_EQ(VectorLength({3.0, 4.0}), 5.0);
    EXPECT_TRUE(NearlyEqual(1.0, 1.001, 0.001));
    EXPECT_FALSE(NearlyEqual(1.0, 1.0011, 0.001));
}

TEST(CBox, WidthHeightAndCenterNormaliseInPlace) {
    CBox b(10, 0, 2, 5);
    // Width() reorders the corners of the box it is called on, so code that reads the fields
    // afterwards sees them swapped.
    EXPECT_EQ(b.Width(), 8);
    EXPECT_EQ(b, CBox(2, 0, 10, 5));
    CBox h(0, 9, 0, 1);
    EXPECT_EQ(h.Height(), 8);
    EXPECT_EQ(h, CBox(0, 1, 0, 9));
    EXPECT_EQ(CBox(0, 0, 3, 3).Center(), CPoint(1, 1));
    // The centre is cut towards zero, not down: -3 / 2 gives -1, mirroring the 3 / 2 = 1 above.
    EXPECT_EQ(CBox(-3, -3, 0, 0).Center(), CPoint(-1, -1));
    // The width needs 64 bits, as the full range is 2^32 - 1 units wide.
    EXPECT_EQ(CBox(kMin, kMin, kMax, kMax).Width(), int64_t{4294967295});
    EXPECT_EQ(CBox(kMax, kMax, kMax, kMax).Center(), CPoint(kMax, kMax));
    EXPECT_EQ(CBox(7, 8), CBox(7, 8, 7, 8));
}

TEST(IntersectBoxes, TouchingEdgesMeetAndMissesGiveZeroBox) {
    struct Case {
        CBox a, b;
        bool meet;
        CBox out;
    };
    // Box edges are inclusive, so boxes sharing one corner meet in a zero-size box and still
    // return true.
    const Case cases[] = {
        {{0, 0, 10, 10}, {10, 10, 20, 20}, true, {10, 10, 10, 10}},
        {{0, 0, 10, 10}, {11, 0, 20, 10}, false, {0, 0, 0, 0}},
        {{0, 0, 10, 10}, {2, -5, 4, 50}, true, {2, 0, 4, 10}},
        {{0, 0, 10, 10}, {0, 11, 10, 12}, false, {0, 0, 0, 0}},
        {{kMin, kMin, kMax, kMax}, {-1, -1, 1, 1}, true, {-1, -1, 1, 1}},
    };
    for (const Case& c : cases) {
        // Starting from nines shows that a miss really writes zeros and does not just leave the
        // output alone.
        CBox out(9, 9, 9, 9);
        EXPECT_EQ(IntersectBoxes(c.a, c.b, &out), c.meet);
        EXPECT_EQ(out, c.out);
    }
}

TEST(BoxHelpers, ConversionsTable) {
    CBox copy(1, 1, 1, 1);
    EXPECT_EQ(&CopyBox(copy, CBox(5, 4, 3, 2)), &copy);
    EXPECT_EQ(copy, CBox(5, 4, 3, 2));  // not normalised

    struct NormCase {
        CBox in, out;
    };
    const NormCase norm[] = {{{0, 0, 1, 1}, {0, 0, 1, 1}},
                             {{5, 0, 1, 1}, {1, 0, 5, 1}},
                             {{0, 5, 1, 1}, {0, 1, 1, 5}},
                             {{kMax, kMax, kMin, kMin}, {kMin, kMin, kMax, kMax}}};
    for (const NormCase& c : norm) {
        CBox b = c.in;
        NormalizeBox(b);
        EXPECT_EQ(b, c.out);
    }

    CRect r;
    // The rectangle always comes out with left <= right and top <= bottom, whichever corners the
    // box held.
    EXPECT_EQ(BoxToRect(r, CBox(0, 10, 20, 5)), CRect(0, 5, 20, 10));
    EXPECT_EQ(BoxToRect(r, CBox(0, 5, 20, 10)), CRect(0, 5, 20, 10));
    EXPECT_EQ(BoxToRect(r, CBox(20, 5, 0, 10)), CRect(0, 5, 20, 10));

    CBox out;
    EXPECT_EQ(BoxToNormalizedBox(out, CBox(20, 10, 0, 5)), CBox(0, 5, 20, 10));
    EXPECT_EQ(BoxToNormalizedBox(out, CRect(20, 10, 0, 5)), CBox(0, 5, 20, 10));
    // A window rectangle (top above bottom) becomes the world box {min x, min y, max x, max y}.
    EXPECT_EQ(BoxToNormalizedBox(out, CRect(0, 50, 100, 10)), CBox(0, 10, 100, 50));
}

TEST(BoxHelpers, AngleConversionUsesTenDigitPi) {
    const double pi10 = 3.141592654;
    // 180 is exact only for the ten-digit value. The true pi is slightly smaller and gives about
    // 179.9999999765.
    EXPECT_EQ(RadToDeg(&pi10), 180.0);
    const double pi = std::numbers::pi;
    EXPECT_LT(RadToDeg(&pi), 180.0);
    EXPECT_NEAR(RadToDeg(&pi), 179.99999997650, 1e-9);
    const double ninety = 90.0;
    EXPECT_NEAR(DegToRad(&ninety), 1.5707963270, 1e-12);
    const double x = 0.73;
    const double deg = RadToDeg(&x);
    EXPECT_NEAR(DegToRad(&deg), x, 1e-15);
    // A null pointer counts as an angle of zero.
    EXPECT_EQ(RadToDeg(nullptr), 0.0);
    EXPECT_EQ(DegToRad(nullptr), 0.0);
}

TEST(CRect, NormaliseIntersectAndUnion) {
    CRect r(10, 20, 0, 5);
    r.NormalizeRect();
    EXPECT_EQ(r, CRect(0, 5, 10, 20));
    EXPECT_FALSE(r.IsRectEmpty());
    EXPECT_TRUE(CRect(0, 0, 0, 5).IsRectEmpty());
    CRect i;
    EXPECT_TRUE(i.IntersectRect(CRect(0, 0, 10, 10), CRect(5, 5, 20, 20)));
    EXPECT_EQ(i, CRect(5, 5, 10, 10));
    // Unlike IntersectBoxes, rectangles that only share an edge do not intersect, and the result
    // is reset to null.
    EXPECT_FALSE(i.IntersectRect(CRect(0, 0, 10, 10), CRect(10, 0, 20, 10)));
    EXPECT_TRUE(i.IsRectNull());
    CRect u;
    EXPECT_TRUE(u.UnionRect(CRect(0, 0, 10, 10), CRect(5, 5, 20, 20)));
    EXPECT_EQ(u, CRect(0, 0, 20, 20));
    // An empty operand is ignored, so the union is the other rectangle; two empty ones return
    // false. The second rectangle in the last check has height but no width, which already makes
    // it empty.
    EXPECT_TRUE(u.UnionRect(CRect(), CRect(5, 5, 20, 20)));
    EXPECT_EQ(u, CRect(5, 5, 20, 20));
    EXPECT_FALSE(u.UnionRect(CRect(), CRect(3, 3, 3, 9)));
}

TEST(CMatrix3, ProductsRotationsAndEquality) {
    const CMatrix3 r = RotationMatrix(kAngleHalfPi);
    const CDoublePoint p = TransformPoint(CDoublePoint(1.0, 0.0), r);
    // x is a cosine near zero and follows any error in the angle directly, while the sine is flat
    // at its peak, so y can have the tighter bound.
    EXPECT_NEAR(p.x, 0.0, 1e-9);
    EXPECT_NEAR(p.y, 1.0, 1e-12);  // counter-clockwise for y up
    EXPECT_EQ(r.At(0, 1), -std::sin(kAngleHalfPi));

    // Applying A·B applies B first: scale then rotate.
    const CMatrix3 ab = r * ScaleMatrix({2.0, 3.0});
    const CDoublePoint q = TransformPoint(CDoublePoint(0.0, 1.0), ab);
    // (0, 1) is scaled to (0, 3) and then turned to (-3, 0). The opposite order would give (-2,
    // 0).
    EXPECT_NEAR(q.x, -3.0, 1e-9);
    EXPECT_NEAR(q.y, 0.0, 1e-8);

    CMatrix3 z;
    z.Fill(0.0);
    CMatrix3 negz;
    negz.Fill(-0.0);
    // Equality compares values, so the two zeros match, but it has no tolerance: even 1e-300 makes
    // a difference.
    EXPECT_TRUE(z == negz);
    CMatrix3 one = z;
    one.At(2, 1) = 1e-300;
    EXPECT_FALSE(one == z);
    EXPECT_TRUE(Transpose(Transpose(ab)) == ab);
    EXPECT_EQ(Transpose(r).At(0, 1), r.At(1, 0));
    EXPECT_TRUE(RotationMatrix(std::sin(0.3), std::cos(0.3)) == RotationMatrix(0.3));
}

TEST(CMatrix3, IntegerTransformTruncatesBeforeDividing) {
    const CMatrix3 s = ScaleMatrix({0.5, -0.5});
    // 1.5 becomes 1 and -1.5 becomes -1, so truncation goes towards zero on both sides.
    EXPECT_EQ(TransformPoint(CPoint(3, 3), s), CPoint(1, -1));
    EXPECT_EQ(TransformPoint(CPoint(-3, -3), s), CPoint(-1, 1));

    CMatrix3 w2 = ScaleMatrix({1.0, 1.0});
    w2.At(2, 2) = 2.0;
    EXPECT_EQ(TransformPoint(CPoint(7, -7), w2), CPoint(3, -3));

    // A matrix with w = 0 leaves the point unchanged, in both forms.
    CMatrix3 w0;
    w0.At(0, 0) = 5.0;
    w0.At(1, 1) = 5.0;
    // Applying the factor 5 without the w check would give (20, 45).
    EXPECT_EQ(TransformPoint(CPoint(4, 9), w0), CPoint(4, 9));
    const CDoublePoint d = TransformPoint(CDoublePoint(4.5, 9.5), w0);
    EXPECT_EQ(d, CDoublePoint(4.5, 9.5));

    // INT32_MIN / -1 does not trap.
    CMatrix3 wm = ScaleMatrix({1.0, 1.0});
    wm.At(2, 2) = -1.0;
    // The quotient 2^31 is held at kMax, whereas negating a point with kMin wraps back to kMin.
    EXPECT_EQ(TransformPoint(CPoint(kMin, 1), wm), CPoint(kMax, -1));
}

}  // namespace
