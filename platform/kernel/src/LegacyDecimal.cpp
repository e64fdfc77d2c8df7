// The classic runtime's decimal rounding on a 17-digit string; see LegacyDecimal.h.
#include "LegacyDecimal.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace kernel::legacy {
namespace {

// `count` significant digits of the value rounded half up (count may be 0 or negative: the rounding
// position then lies left of the first digit). Returns the digits and sets `exponent` to the decimal
// exponent of the first returned digit, which is one more than the value's when the rounding carried
// into a new leading digit. An empty result means the value rounds to zero at this position.
std::string RoundedDigits(const Decimal& value, int count, int& exponent) {
    exponent = value.exponent;
    if (count < 0) return {};
    std::string digits;
    if (count >= 17) {
        digits.assign(value.digits, 17);
        digits.append(static_cast<std::size_t>(count - 17), '0');
        return digits;
    }
    digits.assign(value.digits, static_cast<std::size_t>(count));
    if (value.digits[count] < '5') return digits;
    // Round up: add one at the last kept digit, carrying through nines.
    std::size_t i = digits.size();
    while (i > 0 && digits[i - 1] == '9')
        digits[--i] = '0';
    if (i > 0) {
        ++digits[i - 1];
    } else {
        digits.insert(digits.begin(), '1');
        ++exponent;
    }
    return digits;
}

void AppendExponent(std::string& text, int exponent) {
    text.push_back('e');
    text.push_back(exponent < 0 ? '-' : '+');
    const std::string magnitude = std::to_string(std::abs(exponent));
    text.append(magnitude.size() < 3 ? 3 - magnitude.size() : 0, '0');
    text.append(magnitude);
}

}  // namespace

Decimal Decimal::From(double finiteValue) {
    Decimal decimal;
    decimal.negative = std::signbit(finiteValue);
    char buffer[32];
    // Scientific with 16 decimals is the correctly rounded 17-digit form "d.dddddddddddddddde+XX".
    const auto result = std::to_chars(buffer, buffer + sizeof buffer - 1, std::fabs(finiteValue),
                                      std::chars_format::scientific, 16);
    *result.ptr = '\0';
    decimal.digits[0] = buffer[0];
    for (int i = 1; i < 17; ++i)
        decimal.digits[i] = buffer[i + 1];
    decimal.exponent = std::atoi(buffer + 19);  // after "d.", 16 decimals and 'e'
    if (decimal.IsZero()) decimal.exponent = 0;
    return decimal;
}

std::string FormatFixed(const Decimal& value, int decimals) {
    int exponent = 0;
    // Digits from 10^exponent down to 10^-decimals.
    const std::string digits = RoundedDigits(value, value.exponent + 1 + decimals, exponent);
    const auto digitAt = [&](int power) {
        const long index = static_cast<long>(exponent) - power;
        return index >= 0 && index < static_cast<long>(digits.size())
                   ? digits[static_cast<std::size_t>(index)]
                   : '0';
    };
    std::string text;
    if (value.negative) text.push_back('-');
    for (int power = std::max(exponent, 0); power >= 0; --power)
        text.push_back(digitAt(power));
    if (decimals > 0) {
        text.push_back('.');
        for (int power = -1; power >= -decimals; --power)
            text.push_back(digitAt(power));
    }
    return text;
}

std::string FormatExponential(const Decimal& value, int decimals) {
    int exponent = 0;
    std::string digits = RoundedDigits(value, decimals + 1, exponent);
    digits.resize(static_cast<std::size_t>(decimals) + 1, '0');  // a carry added one digit too many
    if (value.IsZero()) exponent = 0;
    std::string text;
    if (value.negative) text.push_back('-');
    text.push_back(digits[0]);
    if (decimals > 0) {
        text.push_back('.');
        text.append(digits, 1, std::string::npos);
    }
    AppendExponent(text, exponent);
    return text;
}

}  // namespace kernel::legacy
