// The scroll bars of a map view in 64-bit world units, and their mapping onto a QScrollBar's int range.
#include "mapview/CScrollModel.h"

#include <algorithm>
#include <limits>

#include "vn_device/CPoint.h"

namespace {

// Pulls the bar's ends to a position beyond them; an arrow at such an end does nothing.
CScrollBarState MakeBar(int64_t minimum, int64_t maximum, int64_t page, int64_t position) {
    CScrollBarState bar{minimum, maximum, page, position, true, true, false};
    if (bar.position <= bar.minimum) {
        bar.minimum = bar.position;
        bar.firstArrow = false;
    }
    if (bar.position >= bar.maximum) {
        bar.maximum = bar.position;
        bar.lastArrow = false;
    }
    bar.enabled = bar.maximum - bar.minimum > bar.page;
    return bar;
}

int32_t Clamp32(int64_t value) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace

void CScrollModel::Update(const CBox& view, const CBox& extent) {
    const int64_t width = int64_t{view.x2} - view.x1;
    const int64_t height = int64_t{view.y2} - view.y1;
    m_horizontal = MakeBar(extent.x1, int64_t{extent.x2} - 1, width, view.x1);
    const int64_t bottom = extent.y1;
    const int64_t top = int64_t{extent.y2} - 1;
    m_vertical = MakeBar(bottom, top, height, bottom + (top - view.y2));
}

int32_t CScrollModel::PanCode(bool horizontal, ScrollStep step) const {
    const CScrollBarState& bar = horizontal ? m_horizontal : m_vertical;
    const bool back = step == ScrollStep::LineBack || step == ScrollStep::PageBack;
    if (back ? bar.position <= bar.minimum : bar.position >= bar.maximum - bar.page) return -1;
    // Left 0/1, right 2/3, up 4/5, down 6/7: the page code, then the line code.
    const int32_t base = (horizontal ? 0 : 4) + (back ? 0 : 2);
    const bool line = step == ScrollStep::LineBack || step == ScrollStep::LineForward;
    return base + (line ? 1 : 0);
}

CPoint CScrollModel::ThumbTarget(bool horizontal, int64_t trackPosition) const {
    const int64_t x = horizontal ? trackPosition : m_horizontal.position;
    const int64_t yTrack = horizontal ? m_vertical.position : trackPosition;
    return CPoint(Clamp32(x), Clamp32(m_vertical.maximum - yTrack + m_vertical.minimum));
}

CScrollBarRange CScrollModel::ToBarRange(const CScrollBarState& bar) {
    // The thumb's left edge runs from the minimum to the maximum less the page (inclusive end).
    const int64_t lastThumb = std::max(bar.minimum, bar.maximum - bar.page + 1);
    const int64_t span = lastThumb - bar.minimum;
    int shift = 0;
    while ((span >> shift) > (int64_t{1} << 30) || (bar.page >> shift) > (int64_t{1} << 30))
        ++shift;
    CScrollBarRange range;
    range.shift = shift;
    range.minimum = 0;
    range.maximum = static_cast<int>(span >> shift);
    range.page = static_cast<int>(std::max<int64_t>(1, bar.page >> shift));
    const int64_t value = std::clamp(bar.position, bar.minimum, lastThumb) - bar.minimum;
    range.value = static_cast<int>(value >> shift);
    return range;
}

int64_t CScrollModel::FromBarValue(const CScrollBarState& bar, const CScrollBarRange& range, int value) {
    const int clamped = std::clamp(value, range.minimum, range.maximum);
    return bar.minimum + (int64_t{clamped} << range.shift);
}
