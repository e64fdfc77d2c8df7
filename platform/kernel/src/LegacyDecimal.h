// Decimal formatting of the classic runtime (see kernel/NumberText.h): the value is first turned into 17
// significant digits, and that digit string is then rounded half up to the digits asked for and padded with
// zeros. So "%.2f" of 0.125 is "0.13" and "%.0f" of 2.5 is "3" (ties go up, away from zero), and no more than
// 17 significant digits ever appear. Exponents have a sign and at least three digits.
#pragma once

#include <string>

namespace kernel::legacy {

// The most decimals (or significant digits) a caller may ask for; more are treated as this many.
inline constexpr int kMaxDecimals = 1100;

// A finite double as 17 significant digits: |value| = digits[0].digits[1..16] x 10^exponent.
struct Decimal {
    bool negative = false;
    char digits[17] = {};
    int exponent = 0;

    static Decimal From(double finiteValue);
    bool IsZero() const { return digits[0] == '0'; }
};

// "%.*f" and "%.*e" of the value; decimals in 0..kMaxDecimals.
std::string FormatFixed(const Decimal& value, int decimals);
std::string FormatExponential(const Decimal& value, int decimals);

}  // namespace kernel::legacy
