// The order of report-style lists: how a column click compares two cells, and the number a cell's text
// is read as. Qt-free: the report table reads its numbers the same way.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

// The number of a cell: the text cut before its first "d", "D", "e" or "E", then read as the classic
// runtime's "%lf" reads it (blanks, a sign, digits with an optional fraction; "2e3" gives 2). Nothing
// when the cut text holds no mantissa digit.
std::optional<double> ReadCutNumber(std::string_view text);

// A cell as a column click compares it, read once per sort. The text must outlive the key.
struct CListSortKey {
    std::string_view text;
    bool numeric = false;  // the text begins with a decimal digit
    double value = 0.0;    // its number, when numeric
};
CListSortKey MakeListSortKey(std::string_view text);

// The order of a column click, negative, 0 or positive: an empty cell sorts before every other and two
// empty cells are equal; two cells that begin with a digit sort by their numbers, and equal numbers by
// their texts ("1" before "1.0"); any other pair sorts by the texts' bytes, with case. A leading sign
// or blank makes a cell text. A strict weak order, so sorts may rely on it.
int CompareListKeys(const CListSortKey& a, const CListSortKey& b);
int CompareListCells(std::string_view a, std::string_view b);

// The row order of a stable sort by `keys` (one per row): row indexes, equal rows in their order.
std::vector<size_t> StableListOrder(const std::vector<CListSortKey>& keys);
