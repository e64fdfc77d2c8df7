// Matrix construction, products and point transforms.
#include "vn_device/CMatrix3.h"

#include <cmath>
#include <limits>

#include "vn_device/NumericRules.h"

// Builds 3 by 3 matrices and applies them to points taken as column vectors, with the translation
// in the last column. Both point transforms divide by the third coordinate w and return the point
// unchanged when w is zero. The floating-point form keeps fractions, while the integer form
// reduces x, y and w to whole numbers before dividing.
void CMatrix3::Fill(double d) {
    for (auto& column : c)
        for (double& e : column.v)
            e = d;
}

// Exact, without a tolerance. A NaN element makes the result false, even when a matrix is compared
// with itself.
bool operator==(const CMatrix3& a, const CMatrix3& b) {
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row)
            if (!(a.c[col].v[row] == b.c[col].v[row])) return false;
    return true;
}

CMatrix3 ScaleMatrix(const CDoublePoint& s) {
    CMatrix3 m;
    m.At(0, 0) = s.x;
    m.At(1, 1) = s.y;
    m.At(2, 2) = 1.0;
    return m;
}

// With sine 1 and cosine 0, the point (1, 0) goes to (0, 1): a quarter turn from the x axis
// towards the y axis.
CMatrix3 RotationMatrix(double sine, double cosine) {
    CMatrix3 m;
    m.At(0, 0) = cosine;
    m.At(0, 1) = -sine;
    m.At(1, 0) = sine;
    m.At(1, 1) = cosine;
    m.At(2, 2) = 1.0;
    return m;
}

CMatrix3 RotationMatrix(double angle) {
    return RotationMatrix(std::sin(angle), std::cos(angle));
}

// In a product b acts first: transforming by a * b matches transforming by b and then by a, apart
// from rounding.
CMatrix3 operator*(const CMatrix3& a, const CMatrix3& b) {
    CMatrix3 m;
    for (int r = 0; r < 3; ++r)
        for (int col = 0; col < 3; ++col)
            m.At(r, col) = a.At(r, 0) * b.At(0, col) + a.At(r, 1) * b.At(1, col) + a.At(r, 2) * b.At(2, col);
    return m;
}

CMatrix3 Transpose(const CMatrix3& m) {
    CMatrix3 t;
    for (int r = 0; r < 3; ++r)
        for (int col = 0; col < 3; ++col)
            t.At(r, col) = m.At(col, r);
    return t;
}

CDoublePoint TransformPoint(const CDoublePoint& p, const CMatrix3& m) {
    const double x = m.At(0, 0) * p.x + m.At(0, 1) * p.y + m.At(0, 2);
    const double y = m.At(1, 0) * p.x + m.At(1, 1) * p.y + m.At(1, 2);
    const double w = m.At(2, 0) * p.x + m.At(2, 1) * p.y + m.At(2, 2);
    if (w == 0.0) return p;
    return {x / w, y / w};
}

namespace {

// The divisor must not be zero; the caller returns earlier in that case.
int32_t QuotientInt32(int32_t n, int32_t d) {
    // Only INT32_MIN / -1 leaves the 32-bit range.
    const int64_t q = static_cast<int64_t>(n) / d;
    return q > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                   : static_cast<int32_t>(q);
}

}  // namespace

CPoint TransformPoint(const CPoint& p, const CMatrix3& m) {
    const double px = p.x;
    const double py = p.y;
    // The whole sum is truncated, not its terms: 0.5 * 3 + 0.5 * 3 gives 3, where truncating each
    // term would give 2.
    const int32_t x = Trunc(m.At(0, 0) * px + m.At(0, 1) * py + m.At(0, 2));
    const int32_t y = Trunc(m.At(1, 0) * px + m.At(1, 1) * py + m.At(1, 2));
    const int32_t w = Trunc(m.At(2, 0) * px + m.At(2, 1) * py + m.At(2, 2));
    if (w == 0) return p;
    // Matrices with a bottom row of 0, 0, 1 end here and need no division.
    if (w == 1) return {x, y};
    return {QuotientInt32(x, w), QuotientInt32(y, w)};
}
