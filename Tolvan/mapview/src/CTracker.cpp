// The digitising tool's settings, the dispatch of its input to the mode's handlers, and the reports
// that hand copies of its points to the callbacks.
#include "mapview/CTracker.h"

#include <algorithm>

#include "vn_device/NumericRules.h"

// Runs a digitising tool as a state machine: mouse and character input is passed on only while the
// tool is active, and the mode picks the handler. Handlers work on a shared list of points and a
// list of measures, which other code reads by symbolic position. Drawing and erasing go out
// through callbacks that receive copies of the points. The text placement holds addresses of this
// object's own scratch points and text buffer, so those members must stay in place as long as it
// is used.
CTracker::CTracker() : m_placement{&m_scratch[0], &m_scratch[1], &m_scratch[2], m_text.data()} {
    Reset();
}

CTracker::~CTracker() = default;

void CTracker::GetSettings(CTrackerSettings* block) const {
    if (!block) return;
    *block = m_settings;
    // The caller gets a full mask whatever the stored settings hold, so the block can be handed to
    // SetSettings as a complete set.
    block->mask = CTrackerSettings::kAllFields;
}

// Only fields whose bit is set in the block's mask are taken; the rest of the block may be left
// unfilled. The mask itself is not stored.
void CTracker::SetSettings(const CTrackerSettings& block) {
    using S = CTrackerSettings;
    const uint32_t mask = block.mask;
    CTrackerSettings& s = m_settings;
    if (mask & S::kTextSize1) s.textSize[1] = block.textSize[1];
    if (mask & S::kTextSize0) s.textSize[0] = block.textSize[0];
    if (mask & S::kTextAngle) s.textAngle = block.textAngle;
    if (mask & S::kTextWidth) s.textWidth = block.textWidth;
    // An angle above pi is folded to its mirror below it: 3/2 pi becomes 1/2 pi, while 1/4 pi
    // stays as it is.
    if (mask & S::kLockAngle)
        s.lockAngle = block.lockAngle > kAnglePi ? kAngleTwoPi - block.lockAngle : block.lockAngle;
    if (mask & S::kSymbolAngle) s.symbolAngle = block.symbolAngle;
    if (mask & S::kAngleLock) s.angleLock = block.angleLock;
    if (mask & S::kFrontArrow) s.frontArrow = block.frontArrow;
    if (mask & S::kBackArrow) s.backArrow = block.backArrow;
    if (mask & S::kSymbolSize) {
        // The size must be stored before the arrow updates that follow. Whether an arrow is
        // attached is read from the points and m_backArrow, not from the arrow settings.
        s.symbolSize = block.symbolSize;
        // Attached arrowheads take the new size at once; nothing is reported.
        if (HasFrontArrow()) UpdateArrow(0);
        if (m_backArrow) UpdateArrow(1);
    }
    if (mask & S::kWeight) s.weight = block.weight;
    if (mask & S::kStyle) s.style = block.style;
    if (mask & S::kColor) s.color = block.color;
    if (mask & S::kFont) s.font = block.font;
    if (mask & S::kSymbol) s.symbol = block.symbol;
    if (mask & S::kTargetView) s.targetView = block.targetView;
    if (mask & S::kScale) s.scale = block.scale;
    if (mask & S::kMetric) s.metric = block.metric;
}

// Replaces the whole word rather than merging bits; the previous word is returned so that a caller
// can put it back.
uint32_t CTracker::SetFlags(uint32_t word) {
    const uint32_t previous = m_flags;
    m_flags = word;
    return previous;
}

// Symbol mode reports no input even when points exist. In text mode a first character is enough
// without any point, and in the other modes a phase other than 0 counts too.
bool CTracker::HasInput() const {
    if (m_mode == TrackerMode::Symbol) return false;
    return !m_points.empty() || (m_mode == TrackerMode::Text && m_text[0] != 0) || m_phase != 0;
}

int CTracker::OnMouse(int event, int32_t x, int32_t y) {
    if (m_state != TrackerState::Active || (event != kMouseMove && event != kMousePress)) return 1;
    // The pointer is recorded before the dispatch, so it follows the mouse even when the area mode
    // turns the position down.
    m_pointer.x = x;
    m_pointer.y = y;
    const bool press = event == kMousePress;
    switch (m_mode) {
        case TrackerMode::Polyline:
        case TrackerMode::MeasureDistance:
            press ? OnPolylinePress(x, y) : OnPolylineMove(x, y);
            break;
        case TrackerMode::Arc:
            press ? OnArcPress(x, y) : OnArcMove(x, y);
            break;
        case TrackerMode::Freehand:
            press ? OnFreehandPress(x, y) : OnFreehandMove(x, y);
            break;
        case TrackerMode::Symbol:
            press ? OnSymbolPress(x, y) : OnSymbolMove(x, y);
            break;
        case TrackerMode::Circle:
            press ? OnCirclePress(x, y) : OnCircleMove(x, y);
            break;
        case TrackerMode::Rectangle:
        case TrackerMode::AngledRectangle:
        case TrackerMode::ZoomWindow:
        case TrackerMode::SelectArea:
            press ? OnRectanglePress(x, y) : OnRectangleMove(x, y);
            break;
        case TrackerMode::RotatedRectangle:
            press ? OnRotatedRectanglePress(x, y) : OnRotatedRectangleMove(x, y);
            break;
        case TrackerMode::Text:
            press ? OnTextPress(x, y) : OnTextMove(x, y);
            break;
        case TrackerMode::MeasureArea:
            // A point that would make the area's edges cross is not taken.
            if (CrossesPolygon(x, y)) break;
            press ? OnAreaPress(x, y) : OnAreaMove(x, y);
            break;
        case TrackerMode::None:
            break;
    }
    return 1;
}

int CTracker::OnChar(int /*kind*/, uint32_t character) {
    if (m_state == TrackerState::Active && m_mode == TrackerMode::Text) OnTextChar(character);
    return 1;
}

namespace {

// The index a position addresses in a list of `size` elements, or size when it holds none there.
size_t IndexAt(PointPosition position, size_t size) {
    const auto code = static_cast<int32_t>(position);
    // Codes 5 to 10 count from the end, 5 being the last element. With 3 elements, 5 gives index
    // 2, 7 gives index 0, and 8 reaches too far and gives 3, which the getters turn into null.
    if (code >= 5 && code <= 10) {
        const auto back = static_cast<size_t>(code - 4);
        return back <= size ? size - back : size;
    }
    if (code == 11) return size;
    // Codes 0 to 4 are indexes from the front, and an unknown code falls back to 0. The limit to
    // size makes an empty list yield no element.
    const size_t index = code >= 0 && code <= 4 ? static_cast<size_t>(code) : 0;
    return std::min(index, size);
}

}  // namespace

const TrackPoint* CTracker::GetPoint(PointPosition position) const {
    const size_t index = IndexAt(position, m_points.size());
    return index < m_points.size() ? &m_points[index] : nullptr;
}

const MeasureRecord* CTracker::GetMeasure(PointPosition position) const {
    const size_t index = IndexAt(position, m_measures.size());
    return index < m_measures.size() ? &m_measures[index] : nullptr;
}

// With a back arrow the last three points are left out, so of 7 points the moving one is index 3,
// not 6. An empty list also gives 0, so check the size before using the index.
size_t CTracker::MovingIndex() const {
    const size_t n = m_points.size();
    if (m_backArrow && n >= 4) return n - 4;
    return n == 0 ? 0 : n - 1;
}

bool CTracker::HasFrontArrow() const {
    return !m_points.empty() && m_points[0].code == TrackPoint::kFrontArrow;
}

uint8_t CTracker::CurrentCode() const {
    return m_current < m_points.size() ? m_points[m_current].code : TrackPoint::kOther;
}

void CTracker::DrawPoints(const Points& list, size_t first, size_t count) {
    if (first >= list.size()) return;
    // Cutting against the remainder avoids adding first and count, which could overflow: 5 points
    // from index 3 with a count of 10 leave 2.
    count = std::min(count, list.size() - first);
    const Points copy(list.begin() + static_cast<std::ptrdiff_t>(first),
                      list.begin() + static_cast<std::ptrdiff_t>(first + count));
    DrawPolyline(static_cast<int>(count), copy.data());
}

void CTracker::ErasePoints(const Points& list, size_t first, size_t count, int reset) {
    if (first >= list.size()) return;
    count = std::min(count, list.size() - first);
    const Points copy(list.begin() + static_cast<std::ptrdiff_t>(first),
                      list.begin() + static_cast<std::ptrdiff_t>(first + count));
    ErasePolyline(static_cast<int>(count), copy.data(), reset);
}

void CTracker::ReportArc(bool draw, const Points& list, size_t first) {
    // An arc needs three points in a row; with fewer left from first, nothing is reported.
    if (first + 2 >= list.size()) return;
    const std::array<TrackPoint, 3> arc = {list[first], list[first + 1], list[first + 2]};
    draw ? DrawArc(arc.data()) : EraseArc(arc.data());
}

// Zero means no prompt here, although TrackerPromptId maps 0 to the help prompt; that one needs a
// direct ShowPrompt call.
void CTracker::Prompt(int index) {
    if (index != 0) ShowPrompt(index);
}
