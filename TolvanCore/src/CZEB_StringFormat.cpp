// CZEB_String::Format and its buffer estimate. The estimate walks the format once and consumes the
// arguments exactly as the C library's printf will (the same length modifiers and conversions), so that a
// '%s' after a '%f' or a '%lld' reads the right argument. The text is written into a buffer of the
// estimated size; an output that does not fit (a long fixed-point number) grows the buffer once to its
// exact size and is written again, so nothing is ever written past the buffer.
#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cwchar>

#include "TolvanCore/CZEB_Exception.h"
#include "TolvanCore/CZEB_String.h"
#include "kernel/NumberText.h"

namespace {

enum class LengthModifier { None, Char, Short, Long, LongLong, IntMax, Size, PtrDiff, LongDouble };

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Reads decimal digits, saturating far below overflow.
int64_t ReadNumber(const char*& p) {
    int64_t value = 0;
    while (IsDigit(*p)) {
        value = std::min<int64_t>(value * 10 + (*p - '0'), INT_MAX);
        ++p;
    }
    return value;
}

// Whether a '%' at p is followed by a positional argument ("%1$d"); the walk stops there, as the
// argument order is then no longer the order of the conversions.
bool IsPositional(const char* p) {
    if (!IsDigit(*p)) return false;
    while (IsDigit(*p))
        ++p;
    return *p == '$';
}

struct Estimator {
    va_list& args;
    const char* ownBegin;  // the formatted string's current buffer, to detect aliasing arguments
    const char* ownEnd;
    bool aliases = false;

    void NotePointer(const void* p) {
        const auto at = reinterpret_cast<uintptr_t>(p);
        if (p != nullptr && at >= reinterpret_cast<uintptr_t>(ownBegin) &&
            at < reinterpret_cast<uintptr_t>(ownEnd))
            aliases = true;
    }

    void SkipInteger(LengthModifier m) {
        switch (m) {
            case LengthModifier::Long:
                (void)va_arg(args, long);
                break;
            case LengthModifier::LongLong:
            case LengthModifier::LongDouble:
                (void)va_arg(args, long long);
                break;
            case LengthModifier::IntMax:
                (void)va_arg(args, intmax_t);
                break;
            case LengthModifier::Size:
                (void)va_arg(args, size_t);
                break;
            case LengthModifier::PtrDiff:
                (void)va_arg(args, ptrdiff_t);
                break;
            default:
                (void)va_arg(args, int);
                break;
        }
    }

    int64_t Walk(const char* format) {
        int64_t total = 1;  // the terminating NUL
        const char* p = format;
        while (*p != '\0') {
            if (*p != '%') {
                ++total;
                ++p;
                continue;
            }
            ++p;
            if (*p == '%') {
                ++total;
                ++p;
                continue;
            }
            if (IsPositional(p)) break;
            int64_t width = 0;
            int64_t precision = 0;
            bool hasPrecision = false;
            bool widthFromArgument = false;
            for (;; ++p) {
                if (*p == '#') {
                    total += 2;
                } else if (*p == '+') {
                    total += 1;
                } else if (*p == '*') {
                    const int w = va_arg(args, int);
                    width = w < 0 ? -static_cast<int64_t>(w) : w;
                    widthFromArgument = width != 0;
                } else if (*p != '-' && *p != '0' && *p != ' ' && *p != '\'' && *p != 'I') {
                    break;
                }
            }
            if (IsDigit(*p)) {
                const int64_t digits = ReadNumber(p);
                if (!widthFromArgument) width = digits;
            }
            if (*p == '.') {
                ++p;
                hasPrecision = true;
                if (*p == '*') {
                    ++p;
                    const int given = va_arg(args, int);
                    if (given < 0) hasPrecision = false;  // a negative precision counts as none
                    precision = std::max(given, 0);
                } else {
                    precision = ReadNumber(p);
                }
            }
            LengthModifier modifier = LengthModifier::None;
            for (bool more = true; more;) {
                switch (*p) {
                    case 'h':
                        modifier =
                            modifier == LengthModifier::Short ? LengthModifier::Char : LengthModifier::Short;
                        ++p;
                        break;
                    case 'l':
                        modifier = modifier == LengthModifier::Long ? LengthModifier::LongLong
                                                                    : LengthModifier::Long;
                        ++p;
                        break;
                    case 'q':
                        modifier = LengthModifier::LongLong;
                        ++p;
                        break;
                    case 'L':
                        modifier = LengthModifier::LongDouble;
                        ++p;
                        break;
                    case 'j':
                        modifier = LengthModifier::IntMax;
                        ++p;
                        break;
                    case 'z':
                    case 'Z':
                        modifier = LengthModifier::Size;
                        ++p;
                        break;
                    case 't':
                        modifier = LengthModifier::PtrDiff;
                        ++p;
                        break;
                    default:
                        more = false;
                        break;
                }
            }
            const char conversion = *p;
            if (conversion == '\0') break;
            ++p;
            total += Item(conversion, modifier, width, precision, hasPrecision);
        }
        return total;
    }

    // The text rule: the text's length (at least 1), limited to a non-zero precision, widened to the width.
    static int64_t TextItem(int64_t length, int64_t width, int64_t precision) {
        if (precision != 0) length = std::min(length, precision);
        return std::max(length, width);
    }

    int64_t Item(char conversion, LengthModifier modifier, int64_t width, int64_t precision,
                 bool hasPrecision) {
        switch (conversion) {
            case 'c':
            case 'C':
                (void)va_arg(args, int);  // char and wint_t both arrive as int-sized values
                return TextItem(2, width, precision);
            case 's':
            case 'S': {
                if (conversion == 'S' || modifier == LengthModifier::Long) {
                    const wchar_t* const wide = va_arg(args, const wchar_t*);
                    NotePointer(wide);
                    return TextItem(1, width, precision);
                }
                const char* const text = va_arg(args, const char*);
                NotePointer(text);
                // A precision bounds the read: the text need not be NUL-terminated within it.
                int64_t length = 6;  // the C library writes "(null)"
                if (text != nullptr)
                    length = static_cast<int64_t>(hasPrecision ? strnlen(text, static_cast<size_t>(precision))
                                                               : std::strlen(text));
                return TextItem(std::max<int64_t>(length, 1), width, precision);
            }
            case 'd':
            case 'i':
            case 'o':
            case 'u':
            case 'x':
            case 'X':
                SkipInteger(modifier);
                return std::max<int64_t>(32, width + precision);
            case 'e':
            case 'E':
            case 'f':
            case 'F':
            case 'g':
            case 'G':
            case 'a':
            case 'A':
                if (modifier == LengthModifier::LongDouble)
                    (void)va_arg(args, long double);
                else
                    (void)va_arg(args, double);
                return std::max<int64_t>(128, width + precision);
            case 'p':
                (void)va_arg(args, void*);
                return std::max<int64_t>(32, width + precision);
            case 'n':
                (void)va_arg(args, void*);
                return 0;
            default:
                return 0;  // unknown conversions (and '%m') take no argument
        }
    }
};

int ClampToInt(int64_t value) {
    return static_cast<int>(std::min<int64_t>(value, INT_MAX));
}

// Buffer size for an output of length characters and its NUL.
int CheckedFormatSize(int length) {
    if (length >= INT_MAX) throw CZEB_MemoryException();
    return length + 1;
}

}  // namespace

int CZEB_String::EstimateFormatLength(const char* format, va_list args) {
    if (format == nullptr) return 1;
    va_list copy;
    va_copy(copy, args);
    Estimator estimator{copy, nullptr, nullptr};
    const int64_t total = estimator.Walk(format);
    va_end(copy);
    return ClampToInt(total);
}

int CZEB_String::Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int written = FormatV(format, args);
    va_end(args);
    return written;
}

int CZEB_String::FormatV(const char* format, va_list args) {
    if (format == nullptr) {
        SetLength(0);
        return 0;
    }
    const char* const own = GetString();
    va_list walk;
    va_copy(walk, args);
    Estimator estimator{walk, own, own != nullptr ? own + GetCapacity() : nullptr};
    const int estimate = ClampToInt(estimator.Walk(format));
    va_end(walk);

    // An argument that points into the own text keeps the old block alive: the text is formatted
    // into a detached buffer instead of over its own source.
    CZEB_String keep;
    if (estimator.aliases) keep = *this;
    char* buffer = GetBuffer(estimate);
    size_t size = GetCapacity();
    va_list out;
    va_copy(out, args);
    int written = kernel::VsnprintfC(buffer, size, format, out);
    va_end(out);
    if (written >= 0 && static_cast<size_t>(written) >= size) {
        // The output outgrew the estimate (a long fixed-point number): grow once to its exact size.
        buffer = GetBuffer(CheckedFormatSize(written));
        size = GetCapacity();
        va_copy(out, args);
        written = kernel::VsnprintfC(buffer, size, format, out);
        va_end(out);
    }
    if (written < 0 || static_cast<size_t>(written) >= size) {
        buffer[0] = '\0';
        return 0;
    }
    return written;
}
