// The column text of the report-style lists.
#include "shell/ListColumns.h"

#include <algorithm>
#include <limits>

namespace {

// An entry is either a bare title or a width in braces followed by the title. "{120}Name" gives
// width 120 and title "Name", while "Name" leaves the width at the default of CListColumn.
CListColumn ParseEntry(std::string_view entry) {
    CListColumn column;
    if (entry.empty() || entry.front() != '{') {
        column.title = std::string(entry);
        return column;
    }
    size_t at = 1;
    int64_t width = 0;
    bool digits = false;
    for (; at < entry.size() && entry[at] >= '0' && entry[at] <= '9'; ++at) {
        digits = true;
        // A width past any screen saturates instead of wrapping into a negative one.
        width = std::min<int64_t>(width * 10 + (entry[at] - '0'), std::numeric_limits<int32_t>::max());
    }
    if (digits) column.width = static_cast<int32_t>(width);
    // Anything between the digits and the brace is dropped. Without a closing brace the title
    // starts right after the digits, so "{80Name" gives 80 and "Name".
    const size_t brace = entry.find('}');
    column.title = std::string(brace == std::string_view::npos ? entry.substr(at) : entry.substr(brace + 1));
    return column;
}

}  // namespace

// Empty entries are kept: "a,,b" makes three columns.
std::vector<CListColumn> ParseColumnSpec(std::string_view spec) {
    std::vector<CListColumn> columns;
    while (true) {
        const size_t comma = spec.find(',');
        columns.push_back(ParseEntry(spec.substr(0, comma)));
        if (comma == std::string_view::npos) break;
        spec.remove_prefix(comma + 1);
    }
    return columns;
}
