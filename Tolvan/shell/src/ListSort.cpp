// The cell order of the report-style lists.
#include "shell/ListSort.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <numeric>
#include <string>

#include "kernel/NumberText.h"

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Whether the text, as "%lf" scans it, starts with a mantissa: blanks, a sign, then a digit or a
// point followed by a digit.
bool HasMantissa(std::string_view text) {
    size_t at = 0;
    while (at < text.size() && IsBlank(text[at]))
        ++at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    if (at < text.size() && text[at] == '.') ++at;
    return at < text.size() && IsDigit(text[at]);
}

// The usual cell: at most 15 digits, with or without a point. Its digits and the power of ten are exact
// doubles, and one division rounds once, so the quotient is the correctly rounded number a full reading
// gives. Nothing for a longer mantissa.
std::optional<double> ReadShortDecimal(const char* at, const char* end) {
    static constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    constexpr int kMaxDigits = 15;
    uint64_t digits = 0;
    int count = 0;
    int fraction = 0;
    for (; at < end && IsDigit(*at); ++at, ++count)
        digits = digits * 10 + static_cast<uint64_t>(*at - '0');
    if (at < end && *at == '.') {
        for (++at; at < end && IsDigit(*at); ++at, ++count, ++fraction)
            digits = digits * 10 + static_cast<uint64_t>(*at - '0');
    }
    if (count > kMaxDigits) return std::nullopt;
    return static_cast<double>(digits) / kPowers[fraction];
}

}  // namespace

std::optional<double> ReadCutNumber(std::string_view text) {
    // The mantissa comes before any "d", "D", "e" or "E", and a fixed-point reading stops at the first
    // of them, so the text needs no cut: blanks, a sign, then the mantissa.
    if (!HasMantissa(text)) return std::nullopt;
    const char* at = text.data();
    const char* const end = text.data() + text.size();
    while (IsBlank(*at))
        ++at;
    const bool negative = *at == '-';
    if (*at == '+' || *at == '-') ++at;
    const std::optional<double> value = ReadShortDecimal(at, end);
    if (value) return negative ? -*value : *value;
    // A longer mantissa: from_chars reads it exactly and whatever the locale, without copying the cell;
    // past the range of a double (hundreds of digits) the runtime's own reading decides.
    double read = 0.0;
    if (std::from_chars(at, end, read, std::chars_format::fixed).ec != std::errc())
        return kernel::atof(std::string(text.substr(0, text.find_first_of("dDeE"))).c_str());
    return negative ? -read : read;
}

CListSortKey MakeListSortKey(std::string_view text) {
    CListSortKey key{text};
    if (!text.empty() && IsDigit(text.front())) {
        key.numeric = true;
        key.value = ReadCutNumber(text).value_or(0.0);
    }
    return key;
}

int CompareListKeys(const CListSortKey& a, const CListSortKey& b) {
    if (a.text.empty() || b.text.empty()) return static_cast<int>(!a.text.empty()) - !b.text.empty();
    if (a.numeric && b.numeric && a.value != b.value) return a.value < b.value ? -1 : 1;
    const int bytes = a.text.compare(b.text);
    return (bytes > 0) - (bytes < 0);
}

int CompareListCells(std::string_view a, std::string_view b) {
    return CompareListKeys(MakeListSortKey(a), MakeListSortKey(b));
}

std::vector<size_t> StableListOrder(const std::vector<CListSortKey>& keys) {
    std::vector<size_t> order(keys.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&keys](size_t a, size_t b) { return CompareListKeys(keys[a], keys[b]) < 0; });
    return order;
}
