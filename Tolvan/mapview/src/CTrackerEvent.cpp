// The prompt strings and measure labels of the digitising tool's events.
#include "mapview/CTrackerEvent.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "kernel/NumberText.h"

// Maps prompt numbers to string ids, where 1 gives 33604, 15 gives 33618 and an unknown number
// gives 0, and writes a length with its unit mark into a fixed buffer.
uint32_t TrackerPromptId(int index) {
    constexpr uint32_t kHelpPrompt = 57345;
    constexpr uint32_t kFirstPrompt = 33603;
    if (index == 0) return kHelpPrompt;
    if (index >= 1 && index <= 15) return kFirstPrompt + static_cast<uint32_t>(index);
    return 0;
}

size_t FormatMeasureLabel(double length, bool metric, std::array<char, 32>& buffer) {
    const std::string text = kernel::FormatFixed(length, 2) + (metric ? "m" : "'");
    // Keeps one byte for the terminator, so at most 31 characters survive.
    const size_t size = std::min(text.size(), buffer.size() - 1);
    std::memcpy(buffer.data(), text.data(), size);
    buffer[size] = '\0';
    return size;
}
