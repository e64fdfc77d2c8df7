// Locale-independent number parsing and formatting with the classic runtime's results.
#include "kernel/NumberText.h"

#include <locale.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <vector>

#include "LegacyDecimal.h"

namespace kernel {
namespace {

// Parses and formats numbers without depending on the process locale. The integer parsers work
// directly on characters, atof copies the part it accepts and hands it to strtod_l, and _gcvt and
// FormatFixed build their text from the 17 digits of legacy::Decimal. The printf-style functions
// meet in VsnprintfC, which switches the calling thread to the "C" locale for the duration of the
// call.
bool IsBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

const char* SkipBlanks(const char* p) {
    while (IsBlank(*p))
        ++p;
    return p;
}

// The value of a digit or letter in radixes up to 36, or 99 for any other character.
int DigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    // 99 is above the largest radix, so the digit loop in strtol also stops at punctuation and at
    // the terminating zero.
    return 99;
}

// The locale object is created once, on first use, and shared by later calls; it is not freed.
locale_t CLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", nullptr);
    return locale;
}

// Runs `format` with the calling thread switched to the "C" locale.
class ScopedCLocale {
  public:
    // uselocale changes only the calling thread and returns its former locale, which the
    // destructor puts back.
    ScopedCLocale() : m_previous(uselocale(CLocale())) {}
    ~ScopedCLocale() { uselocale(m_previous); }
    // A copy would restore the previous locale a second time, at the wrong moment.
    ScopedCLocale(const ScopedCLocale&) = delete;
    ScopedCLocale& operator=(const ScopedCLocale&) = delete;

  private:
    const locale_t m_previous;
};

}  // namespace

int32_t atol(const char* text) {
    if (text == nullptr) return 0;
    const char* p = SkipBlanks(text);
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    uint32_t total = 0;  // unsigned: the runtime's signed accumulation wrapped modulo 2^32
    for (; IsDigit(*p); ++p)
        total = total * 10u + static_cast<uint32_t>(*p - '0');
    // Negating in unsigned arithmetic is defined for every total, including 2^31. Overflow wraps
    // here, so "4294967297" gives 1, whereas strtol stops at the limits.
    if (negative) total = 0u - total;
    return static_cast<int32_t>(total);
}

int32_t atoi(const char* text) {
    return atol(text);
}

int32_t strtol(const char* text, const char** end, int base) {
    // The end is set to the start of the text first, so each early return reports that nothing was
    // consumed.
    if (end != nullptr) *end = text;
    if (text == nullptr || base < 0 || base == 1 || base > 36) return 0;
    const char* p = SkipBlanks(text);
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    if (base == 0) {
        if (p[0] != '0') {
            base = 10;
        } else if (p[1] == 'x' || p[1] == 'X') {
            base = 16;
        } else {
            // The leading 0 is not skipped: it counts as a digit, so "0" alone is a valid number,
            // and "08" gives 0 with the end at the 8.
            base = 8;
        }
    }
    // The prefix is skipped both for an explicit base 16 and for one detected above.
    if (base == 16 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) p += 2;

    // The magnitude that still fits: 2^31 - 1, or 2^31 for a negative result.
    const uint32_t limit = negative ? 0x80000000u : 0x7FFFFFFFu;
    uint32_t total = 0;
    bool overflow = false;
    bool anyDigit = false;
    for (int digit = DigitValue(*p); digit < base; digit = DigitValue(*++p)) {
        anyDigit = true;
        const auto radix = static_cast<uint32_t>(base);
        const auto value = static_cast<uint32_t>(digit);
        // The test is rearranged so that it cannot overflow itself. In base 10 with limit
        // 2147483647 and total 214748364, a next digit 7 allows (2147483647 - 7) / 10 = 214748364
        // and fits; a digit 8 allows only 214748363 and overflows.
        if (overflow || total > (limit - value) / radix) {
            // The loop goes on after an overflow so that the end still lands behind the last
            // digit.
            overflow = true;
        } else {
            total = total * radix + value;
        }
    }
    if (!anyDigit) return 0;
    if (end != nullptr) *end = p;
    if (overflow) return negative ? std::numeric_limits<int32_t>::min() : std::numeric_limits<int32_t>::max();
    // For -2147483648 the total is 2^31, which only the unsigned negation and the cast handle
    // without signed overflow.
    return static_cast<int32_t>(negative ? 0u - total : total);
}

double atof(const char* text) {
    if (text == nullptr) return 0.0;
    const char* p = SkipBlanks(text);
    // Copy the accepted prefix in the C library's own syntax, so that nothing beyond it (hexadecimal,
    // "inf", a 'd' exponent) can be read differently.
    std::string number;
    if (*p == '-' || *p == '+') number.push_back(*p++);
    // Counts the digits on both sides of the point, so ".5" and "5." are accepted while "." or a
    // lone sign gives 0.
    std::size_t digits = 0;
    for (; IsDigit(*p); ++p, ++digits)
        number.push_back(*p);
    if (*p == '.') {
        number.push_back(*p++);
        for (; IsDigit(*p); ++p, ++digits)
            number.push_back(*p);
    }
    if (digits == 0) return 0.0;
    if (*p == 'e' || *p == 'E' || *p == 'd' || *p == 'D') {
        const char* q = p + 1;
        const bool signedExponent = *q == '-' || *q == '+';
        // The exponent is taken only if a digit follows its letter and optional sign; "1e+" is
        // read as 1.
        if (IsDigit(q[signedExponent ? 1 : 0])) {
            // The letter d becomes e, which strtod_l understands: "1d3" is passed on as "1e3" and
            // gives 1000.
            number.push_back('e');
            if (signedExponent) number.push_back(*q++);
            for (; IsDigit(*q); ++q)
                number.push_back(*q);
        }
    }
    return strtod_l(number.c_str(), nullptr, CLocale());
}

std::string _ltoa(int32_t value, int radix) {
    if (radix < 2 || radix > 36) return {};
    // Only radix 10 shows a sign. Other radixes print the 32-bit pattern, so -1 in radix 16 is
    // "ffffffff".
    const bool negative = radix == 10 && value < 0;
    uint32_t magnitude = static_cast<uint32_t>(value);
    if (negative) magnitude = 0u - magnitude;
    // The longest result is 32 digits, in radix 2.
    char reversed[33];
    std::size_t count = 0;
    // The body runs at least once, so 0 gives "0". Digits come out lowest first and are reversed
    // below.
    do {
        const uint32_t digit = magnitude % static_cast<uint32_t>(radix);
        reversed[count++] = static_cast<char>(digit < 10 ? '0' + digit : 'a' + digit - 10);
        magnitude /= static_cast<uint32_t>(radix);
    } while (magnitude != 0);
    std::string text;
    if (negative) text.push_back('-');
    while (count > 0)
        text.push_back(reversed[--count]);
    return text;
}

std::string _gcvt(double value, int digits) {
    if (std::isnan(value)) return std::signbit(value) ? "-1.#QNAN" : "1.#QNAN";
    if (std::isinf(value)) return value < 0 ? "-1.#INF" : "1.#INF";
    digits = std::clamp(digits, 1, legacy::kMaxDecimals);
    const legacy::Decimal decimal = legacy::Decimal::From(value);
    // Zero is treated as having exponent -1, which selects the fixed form with as many decimals as
    // digits were asked for.
    const int magnitude = decimal.IsZero() ? -1 : decimal.exponent;
    // The fixed form serves exponents from -1 to digits - 1, with enough decimals to reach the
    // wanted number of digits. For 1234.5 and 6 digits the exponent is 3, so 6 - 1 - 3 = 2
    // decimals give "1234.50", trimmed below to "1234.5".
    std::string text = magnitude < -1 || magnitude > digits - 1
                           ? legacy::FormatExponential(decimal, digits - 1)
                           : legacy::FormatFixed(decimal, digits - 1 - magnitude);
    // Drop the zeros that end the fraction, keeping the decimal point.
    const std::size_t point = text.find('.');
    if (point != std::string::npos) {
        // In exponential form the fraction ends at the 'e', otherwise at the end of the text; min
        // turns npos into the latter. So "1.00000e-002" becomes "1.e-002".
        const std::size_t exponent = std::min(text.find('e', point), text.size());
        std::size_t last = exponent;
        while (last > point + 1 && text[last - 1] == '0')
            --last;
        text.erase(last, exponent - last);
    }
    return text;
}

std::string FormatFixed(double value, int precision) {
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    // As in printf, a negative precision means the default of 6.
    if (precision < 0) precision = 6;
    precision = std::min(precision, legacy::kMaxDecimals);
    return legacy::FormatFixed(legacy::Decimal::From(value), precision);
}

std::string FormatLf(double value) {
    return FormatFixed(value, 6);
}

int VsnprintfC(char* buffer, std::size_t size, const char* format, va_list args) {
    const ScopedCLocale cLocale;
    return std::vsnprintf(buffer, size, format, args);
}

int SnprintfC(char* buffer, std::size_t size, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int written = VsnprintfC(buffer, size, format, args);
    va_end(args);
    return written;
}

std::string FormatC(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    // The first pass uses up the argument list it is given, so the measuring call gets a copy and
    // the original is kept for the writing call.
    va_copy(copy, args);
    // With no buffer and size 0, vsnprintf only returns the length needed.
    const int length = VsnprintfC(nullptr, 0, format, copy);
    va_end(copy);
    std::string text;
    // An error (negative) and an empty result both yield an empty string.
    if (length > 0) {
        text.resize(static_cast<std::size_t>(length));
        // The size includes the terminating zero, which lands on the string's own terminator.
        VsnprintfC(text.data(), text.size() + 1, format, args);
    }
    va_end(args);
    return text;
}

}  // namespace kernel
