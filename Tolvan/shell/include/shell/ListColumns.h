// The columns of a report-style list as a structured list of {title, width}, and the comma-separated
// column text that describes them in one string. Qt-free: the report table builds columns too.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct CListColumn {
    // The width that stands for the title's own width plus kTitlePadding pixels.
    static constexpr int32_t kTitleWidth = -1;
    static constexpr int32_t kTitlePadding = 15;

    std::string title;            // ANSI; may hold "," and start with "{": only the column text cannot
    int32_t width = kTitleWidth;  // pixels, or kTitleWidth

    friend bool operator==(const CListColumn&, const CListColumn&) = default;
};

// Parses a column text: entries separated by ",", each either a title or "{<width>}<title>".
// After "{" the leading decimal digits are the width (none: kTitleWidth) and the title is the text after
// the first "}" (the rest of the entry after the digits when it has no "}"). An empty column text
// gives one untitled column, and a trailing "," one more.
std::vector<CListColumn> ParseColumnSpec(std::string_view spec);
