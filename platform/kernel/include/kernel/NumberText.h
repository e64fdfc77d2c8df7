// Number text of the classic runtime, the 32-bit C runtime whose number forms the stored files and
// profiles hold, independent of the process locale: a French desktop must still read "1.5" as one and
// a half and write it with a point. `long` is that runtime's 32-bit long (int32_t here; Linux long is
// 64-bit). Every function is pure and safe to call from any thread.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>

namespace kernel {

// Leading-decimal conversion of the runtime: skips leading blanks (tab, line feed, vertical tab, form
// feed, carriage return, space), takes one optional '+' or '-', then ASCII digits up to the first other
// character. No digits give 0. Overflow wraps modulo 2^32, as the runtime accumulates in 32 bits
// ("4294967297" gives 1, "2147483648" gives INT32_MIN). A null pointer gives 0.
int32_t atol(const char* text);

// atoi is atol (int and long are both 32 bits in the classic runtime).
int32_t atoi(const char* text);

// strtol of the runtime: blanks, optional sign, an optional "0x"/"0X" prefix for base 16 or 0, a
// leading "0" meaning octal for base 0; digits and letters up to the base (2..36, or 0 for automatic).
// Out of range saturates at INT32_MAX or INT32_MIN. `end` (may be null) receives the first character
// not used; when no digit was read it receives `text` and the result is 0. A bad base gives 0 with
// *end = text. A null text gives 0.
int32_t strtol(const char* text, const char** end, int base);

// Leading floating-point conversion of the runtime: blanks, optional sign, digits, optional '.' and
// digits, optional exponent introduced by 'e', 'E', 'd' or 'D' with optional sign and digits; reading
// stops at the first character that does not fit ("1.5abc" gives 1.5, "1e" gives 1.0). No digits in
// the mantissa give 0.0; "inf", "nan" and hexadecimal forms are not numbers (0.0). Overflow gives
// +-HUGE_VAL. The decimal mark is always '.', whatever LC_NUMERIC says. A null pointer gives 0.0.
double atof(const char* text);

// _ltoa of the runtime: digits in the radix (2..36, letters lower case). Only radix 10 writes a '-' for
// a negative value; other radixes write the 32-bit two's complement pattern (_ltoa(-1, 16) = "ffffffff").
// A radix outside 2..36 gives "".
std::string _ltoa(int32_t value, int radix);

// _gcvt of the classic runtime with `digits` significant digits (values below 1 count as 1). With the
// decimal exponent x of the value (x = floor(log10(|value|)) taken from the value rounded to 17
// significant digits; -1 for zero): when x < -1 or x > digits - 1, exponential form with digits - 1 decimals
// ("%.*e"); otherwise fixed form with digits - 1 - x decimals ("%.*f"). Then the zeros at the end of the
// fraction are removed, but the decimal point stays. The exponent has a sign and three digits; digits
// are rounded as FormatFixed describes (ties away from zero).
// Examples with 7 digits: 100.0 -> "100.", 1.5 -> "1.5", 0.0 -> "0.", 0.5 -> "0.5", 0.01 -> "1.e-002",
// 1e20 -> "1.e+020", -2.25 -> "-2.25", 12345678.0 -> "1.234568e+007". With 1 digit 1e20 -> "1e+020".
// Infinity and NaN give "1.#INF", "-1.#INF" and "1.#QNAN" (or "-1.#QNAN"), the runtime's forms.
std::string _gcvt(double value, int digits);

// printf "%.*lf" of the classic runtime: fixed notation with `precision` decimals (a negative precision
// means 6, as in printf; more than 1100 count as 1100) and '.' as the decimal mark. As that runtime did,
// the value is first rounded to 17 significant digits and those digits are then rounded half up, so
// ties go away from zero ("%.2lf" of 0.125 is "0.13", "%.0lf" of 2.5 is "3") and digits beyond the 17th
// are zeros ("%.20lf" of 0.1 is "0.10000000000000001000"). Infinity and NaN give "inf", "-inf", "nan"
// and "-nan".
std::string FormatFixed(double value, int precision);

// printf "%lf": FormatFixed(value, 6).
std::string FormatLf(double value);

// vsnprintf/snprintf in the "C" locale whatever the process locale is: the same results as the
// standard functions (return value, truncation, NUL) but the decimal mark is always '.' and no
// thousands grouping applies. This is the C library's formatting, not the classic runtime's: exact
// decimal expansion with ties to even, and exponents of %e/%g with at least two digits. Callers that
// need the classic runtime's forms for a single number use FormatFixed or _gcvt.
int VsnprintfC(char* buffer, std::size_t size, const char* format, va_list args)
#if defined(__GNUC__)
    __attribute__((format(printf, 3, 0)))
#endif
    ;
int SnprintfC(char* buffer, std::size_t size, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 3, 4)))
#endif
    ;

// The whole formatted text as a std::string, in the "C" locale.
std::string FormatC(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

}  // namespace kernel
