// The redline attribute bar's rules: filling it from a device and the tool, and the user's changes.
#include "shell/CAttributeBarModel.h"

#include <QObject>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "kernel/NumberText.h"
#include "shell/CTrackerTool.h"
#include "vn_device/BoxHelpers.h"
#include "vn_device/CDeviceLock.h"

namespace {

// The whole part of `value`, kept inside the 32-bit range.
int32_t Whole(double value) {
    if (!(value == value)) return 0;  // NaN
    const double whole = std::trunc(value);
    // The limits are tested on the double because converting an out-of-range double to int32_t is
    // undefined: 3e9 gives 2147483647. A NaN would fail both tests and reach the cast, so it is
    // caught first.
    if (whole <= std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    if (whole >= std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(whole);
}

// The cast makes the argument match %ld, which a variadic call does not do by itself; on Windows
// long is 32 bits and int64_t is not.
std::string LongText(int64_t value) {
    return kernel::FormatC("%ld", static_cast<long>(value));
}

// In the order of AttributeList, as are kListMasks and m_lists: one index picks the library, the
// list and the mask bit.
constexpr DeviceLibrary kLibraries[] = {DeviceLibrary::Symbols, DeviceLibrary::LineStyles,
                                        DeviceLibrary::Fonts, DeviceLibrary::Colors};

// Points at the setting a list controls, so that Update and OnListSelect share one mapping for
// reading and writing. Null comes back only for a value outside the enum, and the callers do not
// test for it.
int32_t* ListField(CTrackerSettings& settings, AttributeList list) {
    switch (list) {
        case AttributeList::Symbol:
            return &settings.symbol;
        case AttributeList::Style:
            return &settings.style;
        case AttributeList::Font:
            return &settings.font;
        case AttributeList::Color:
            return &settings.color;
    }
    return nullptr;
}

constexpr uint32_t kListMasks[] = {CTrackerSettings::kSymbol, CTrackerSettings::kStyle,
                                   CTrackerSettings::kFont, CTrackerSettings::kColor};

}  // namespace

// The last two numbers are the bounds to which shown, typed and stepped values are held: angle 0
// to 359, size 1 to 10000, weight 0 to 127. The texts stay empty until the first Update.
CAttributeBarModel::CAttributeBarModel(CTrackerTool& tool) : m_tool(tool) {
    m_fields[Index(AttributeField::Angle)] = {"", 0, 0, 359};
    m_fields[Index(AttributeField::Size)] = {"", 1, 1, 10000};
    m_fields[Index(AttributeField::Weight)] = {"", 0, 0, 127};
}

// A watched source that has been destroyed reads as null instead of a dangling pointer. A source
// that is no QObject cannot be watched and is returned as it was stored.
CDrawDevice* CAttributeBarModel::GetSource() const {
    return m_watched && m_sourceWatch.isNull() ? nullptr : m_source;
}

bool CAttributeBarModel::IsLabelRed(int labelId) const {
    for (const Label& label : kLabels)
        if (label.id == labelId) return (m_mask & label.bit) != 0;
    return false;
}

void CAttributeBarModel::Changed() {
    if (changed) changed();
}

// Refills the fields from the tool and the lists from the device. The work is skipped only for the
// same non-null source with the same mask; `force` is for changes this test cannot see, such as
// the sort order.
bool CAttributeBarModel::Update(CDrawDevice* source, bool force, uint32_t mask) {
    CDrawDevice* stored = GetSource();
    if (!force && stored != nullptr && stored == source && m_mask == mask) return true;
    m_mask = mask;
    // The fields show the tool's values; nothing is written back, so a typed fraction survives.
    SetShown(AttributeField::Angle, ToolValue(AttributeField::Angle));
    CTrackerSettings settings;
    m_tool.GetSettings(&settings);
    SetShown(AttributeField::Size, Whole(Whole(settings.symbolSize) / kSizeFactor));
    SetShown(AttributeField::Weight, settings.weight);

    std::array<int64_t, 4> remembered{};
    for (size_t i = 0; i < m_lists.size(); ++i) {
        AttributeListState& list = m_lists[i];
        // The selection is remembered by the entry's number, not its index, because another order
        // or device moves the entries: symbol 7 at index 2 is found again wherever 7 ends up. A
        // list with no selection takes the tool's current value. This must be read before the list
        // is reset below.
        remembered[i] = list.selected >= 0 ? list.items[static_cast<size_t>(list.selected)].data
                                           : *ListField(settings, static_cast<AttributeList>(i));
        list = AttributeListState{};
    }
    m_source = source;
    m_sourceWatch = dynamic_cast<QObject*>(source);
    // Records whether the source could be watched at all, so that GetSource can tell a destroyed
    // QObject from a source that never was one.
    m_watched = !m_sourceWatch.isNull();
    if (source != nullptr) {
        // One lock covers the listing of all four libraries. If it is not obtained the loop does
        // not run and the lists stay empty.
        const CDeviceLock lock(*source);
        std::vector<LibraryItem> entries;
        for (size_t i = 0; lock && i < m_lists.size(); ++i) {
            // A library that cannot be listed leaves its list empty.
            if (source->ListLibrary(kLibraries[i], entries, m_sortByName) != 1) continue;
            AttributeListState& list = m_lists[i];
            for (const LibraryItem& entry : entries) {
                // The number is kept as int32_t, the type of the tool's settings it is compared
                // with. An entry 7 named "Valve" shows as "[7] Valve".
                const auto number = static_cast<int32_t>(entry.id);
                list.items.push_back(
                    {kernel::FormatC("[%ld] %s", static_cast<long>(number), entry.name), number});
            }
            for (size_t item = 0; item < list.items.size() && list.selected < 0; ++item)
                if (list.items[item].data == remembered[i]) list.selected = static_cast<int>(item);
            // Falling back to the first entry changes only what the list shows; the tool keeps its
            // own value until the user selects something.
            if (list.selected < 0 && !list.items.empty()) list.selected = 0;
        }
    }
    Changed();
    return true;
}

// Changes the display only and never calls the tool. An angle of 400 is shown as 359; the upper
// bounds all fit in 16 bits, so the mask leaves a clamped value as it is.
void CAttributeBarModel::SetShown(AttributeField field, int32_t value) {
    AttributeFieldState& state = m_fields[Index(field)];
    state.position = std::clamp(value, state.lower, state.upper);
    state.text = LongText(state.position & 0xFFFF);
}

// Reads the tool afresh and drops the fraction: the angle is converted from the radians the tool
// keeps, so 45.9 degrees gives 45.
int32_t CAttributeBarModel::ToolValue(AttributeField field) const {
    CTrackerSettings settings;
    m_tool.GetSettings(&settings);
    switch (field) {
        case AttributeField::Angle:
            return Whole(RadToDeg(&settings.symbolAngle));
        case AttributeField::Size:
            return Whole(settings.symbolSize / kSizeFactor);
        case AttributeField::Weight:
            return settings.weight;
    }
    return 0;
}

// Returns the field's value, or -1.0 for an empty text, which no valid value equals because every
// lower bound is at least 0. A character that is not allowed brings back the last position as text
// and result. With decimals, "12.5" sets the position to 12, returns 12.5 and leaves the text
// alone.
double CAttributeBarModel::ReadSpinValue(AttributeField field, bool decimals) {
    AttributeFieldState& state = m_fields[Index(field)];
    if (state.text.empty()) return -1.0;
    for (const char c : state.text) {
        if (std::isdigit(static_cast<unsigned char>(c)) != 0 || (decimals && c == '.')) continue;
        state.text = LongText(state.position);
        return state.position;
    }
    int32_t whole = Whole(kernel::atof(state.text.c_str()));
    // Only the whole part is tested against the bounds: an angle of "400" is rewritten to "359",
    // while "359.5" passes and is returned with its fraction.
    if (whole < state.lower || whole > state.upper) {
        whole = std::clamp(whole, state.lower, state.upper);
        state.text = LongText(whole);
    }
    state.position = whole;
    return kernel::atof(state.text.c_str());
}

void CAttributeBarModel::ShowSpinValue(AttributeField field) {
    AttributeFieldState& state = m_fields[Index(field)];
    state.text = LongText(state.position & 0xFFFF);
    ApplyField(field);
}

// Sends the field's value to the tool, after ReadSpinValue has corrected the text where needed. An
// empty field or a value the tool already has ends here, without suspending the tool.
void CAttributeBarModel::ApplyField(AttributeField field) {
    const double value = ReadSpinValue(field, field != AttributeField::Weight);
    if (value == -1.0) return;
    CTrackerSettings settings;
    m_tool.GetSettings(&settings);
    CTrackerSettings change = settings;
    switch (field) {
        case AttributeField::Angle: {
            const double angle = DegToRad(&value);
            if (angle == settings.symbolAngle) return;
            // One typed angle drives three settings, and the mask names exactly those three; the
            // size below does the same for the symbol and both text sizes.
            change.lockAngle = change.symbolAngle = change.textAngle = angle;
            change.mask =
                CTrackerSettings::kLockAngle | CTrackerSettings::kSymbolAngle | CTrackerSettings::kTextAngle;
            break;
        }
        case AttributeField::Size: {
            const double size = value * kSizeFactor;
            if (size == settings.symbolSize) return;
            change.symbolSize = change.textSize[0] = change.textSize[1] = size;
            change.mask =
                CTrackerSettings::kSymbolSize | CTrackerSettings::kTextSize0 | CTrackerSettings::kTextSize1;
            break;
        }
        case AttributeField::Weight: {
            const int32_t weight = Whole(value);
            if (weight == settings.weight || weight == -1) return;
            change.weight = weight;
            change.mask = CTrackerSettings::kWeight;
            break;
        }
    }
    // Only a tool this change suspended is resumed: one a mode command suspended stays so.
    const bool suspended = m_tool.Command(TrackerCommand::Suspend) == 1;
    m_tool.SetSettings(change);
    if (suspended) m_tool.Command(TrackerCommand::Resume);
}

// The text is stored raw first, since ApplyField reads it from the state and may rewrite it;
// Changed comes last so that the bar shows the corrected text. An empty text is left empty, so the
// user can clear the field and type a new value.
void CAttributeBarModel::OnEditUpdate(AttributeField field, const std::string& text) {
    m_fields[Index(field)].text = text;
    ApplyField(field);
    Changed();
}

// Only a field left empty is refilled, from the tool's value; any other text was already applied
// while it was typed.
void CAttributeBarModel::OnEditLeft(AttributeField field) {
    if (!m_fields[Index(field)].text.empty()) return;
    SetShown(field, ToolValue(field));
    Changed();
}

void CAttributeBarModel::OnSpinStep(AttributeField field, int steps) {
    AttributeFieldState& state = m_fields[Index(field)];
    // The sum is taken in 64 bits so that a large step count cannot overflow before the bounds are
    // tested.
    int64_t position = int64_t{state.position} + steps;
    // Passing a bound lands on the opposite bound, however far the step went: angle 359 plus 1
    // gives 0, 358 plus 5 also gives 0, and 0 minus 1 gives 359.
    if (position > state.upper) position = state.lower;
    if (position < state.lower) position = state.upper;
    state.position = static_cast<int32_t>(position);
    ShowSpinValue(field);
    Changed();
}

// An index outside the list is ignored. Choosing the entry the tool already uses updates the
// selection but does not suspend or set the tool.
void CAttributeBarModel::OnListSelect(AttributeList list, int index) {
    AttributeListState& state = m_lists[Index(list)];
    if (index < 0 || static_cast<size_t>(index) >= state.items.size()) return;
    state.selected = index;
    const int64_t data = state.items[static_cast<size_t>(index)].data;
    CTrackerSettings change;
    m_tool.GetSettings(&change);
    int32_t* value = ListField(change, list);
    if (*value != data) {
        *value = static_cast<int32_t>(data);
        change.mask = kListMasks[Index(list)];
        const bool suspended = m_tool.Command(TrackerCommand::Suspend) == 1;
        m_tool.SetSettings(change);
        if (suspended) m_tool.Command(TrackerCommand::Resume);
    }
    Changed();
}

void CAttributeBarModel::OnSortByName(bool checked) {
    m_sortByName = checked;
    // The source is unchanged, so the refill has to be forced; Update then finds each selected
    // number in the new order. The mask of 0 also takes the red from all labels.
    Update(GetSource(), true, 0);
}
