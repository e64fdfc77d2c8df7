// The cell order of the report-style lists.
#include "shell/ListSort.h"

#include <algorithm>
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

}  // namespace

std::optional<double> ReadCutNumber(std::string_view text) {
    text = text.substr(0, text.find_first_of("dDeE"));
    if (!HasMantissa(text)) return std::nullopt;
    // The runtime's reading needs a terminated text; short cells stay in the small-string buffer.
    const std::string cut(text);
    return kernel::atof(cut.c_str());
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
