// 3-element vectors and 3x3 matrices of the symbol, text and dash transforms, with the transforms of
// points they are applied by.
#pragma once

#include "vn_device/CPoint.h"

// One column of a CMatrix3: rows 0, 1 and 2.
struct CVector3 {
    double v[3] = {0.0, 0.0, 0.0};
};

// Three columns c0, c1, c2; At(r, c) is row r of column c. A point (x, y, 1) maps to
// x' = (M00 x + M01 y + M02) / w, y' = (M10 x + M11 y + M12) / w, w = M20 x + M21 y + M22. The matrices
// this system builds are products of rotations and scales, so w is 1. A new matrix is all zeros.
struct CMatrix3 {
    CVector3 c[3];

    double& At(int row, int column) { return c[column].v[row]; }
    double At(int row, int column) const { return c[column].v[row]; }

    // Every element := d.
    void Fill(double d);

    // All nine elements exactly equal (0.0 equals -0.0).
    friend bool operator==(const CMatrix3& a, const CMatrix3& b);
};

// diag(s.x, s.y, 1).
CMatrix3 ScaleMatrix(const CDoublePoint& s);
// [[cos a, -sin a, 0], [sin a, cos a, 0], [0, 0, 1]]: counter-clockwise about the origin for y up.
CMatrix3 RotationMatrix(double angle);
// The same matrix from the sine and cosine given directly.
CMatrix3 RotationMatrix(double sine, double cosine);
// A·B, element by element in double precision; applying A·B applies B first.
CMatrix3 operator*(const CMatrix3& a, const CMatrix3& b);
CMatrix3 Transpose(const CMatrix3& m);

// (x', y') in doubles. A matrix whose w is 0 at the point leaves the point unchanged.
CDoublePoint TransformPoint(const CDoublePoint& p, const CMatrix3& m);
// Integer form: X, Y, W := trunc of the three sums, then (X / W, Y / W) in integer division toward zero
// (so it differs from rounding the double form). W = 0 leaves the point unchanged; a quotient beyond
// 32 bits is held at the 32-bit limits.
CPoint TransformPoint(const CPoint& p, const CMatrix3& m);
