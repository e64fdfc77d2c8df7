// The element and record rules of a configuration, written once and used by CConfiguration's own filter
// and by CConfigScan. The callers differ only in where the switches come from and how the selection
// themes are found (by name per element, or resolved once per scan).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "VN_Doc/VN_GrFormat.h"
#include "VN_Doc/VN_LayerSet.h"
#include "config/CConfiguration.h"
#include "config/ConfigDisplayRules.h"

namespace ConfigFilterRules {

// Range i is active when it is locked, or when the scale lies in [VisibilityRange[i],
// VisibilityRange[i + 1]) (range 7: at or above its bound); signed comparisons.
bool RangeActive(const CConfiguration& c, int i, int32_t currentScale) noexcept;

// The ranges active at the scale as bits (bit i: range i), so that a scan resolves them once and an
// element's visibility is one test: it shows when a range is active and not hidden for it.
std::uint8_t ActiveRanges(const CConfiguration& c, int32_t currentScale) noexcept;

// Every rule up to the selection rules, cheapest first: deleted, intelligent, pure graphic, hidden,
// visibility in the active ranges (ActiveRanges of the scale), graphic type, level and fcode on.
bool PassesDisplayRules(const CConfiguration& c, const GrfElementHeader& h,
                        std::uint8_t activeRanges) noexcept;

// The first selection rules: pure graphic and intelligent elements must be selectable.
bool PassesSelectionKind(const CConfiguration& c, const GrfElementHeader& h) noexcept;

// A listed theme holds the number; a theme the layer set lacks (null) holds nothing.
inline bool ThemeHolds(const VN_LayerTheme* theme, int16_t number) {
    return theme != nullptr && theme->members.count(number) != 0;
}

// The theme of that name in the layer set, or null. Finds by the stored string, so it allocates nothing.
const VN_LayerTheme* FindTheme(const VN_LayerHandler& layers, const CZEB_String& name);

// The selection themes resolved by name, once per scan.
std::vector<const VN_LayerTheme*> ResolveThemes(const VN_LayerHandler& layers,
                                                std::span<const CZEB_String> names);

// SelRecords as record types (leading-decimal conversion; text without a number is 0), sorted.
std::vector<int32_t> ParseRecordTypes(std::span<const CZEB_String> entries);

// The element filter. display(h) answers the display rules (PassesDisplayRules at the filter's scale);
// themesHold(level, fcode) answers the theme rules: every listed level
// theme holds the level and every listed fcode theme the fcode. Called once per element: allocates
// nothing.
template <class Display, class ThemesHold>
bool FilterElement(const CConfiguration& c, const uint8_t* header, const Display& display,
                   bool applySelection, const ThemesHold& themesHold) {
    if (header == nullptr) return false;
    GrfElementHeader h;
    VN_GrFormat::DecodeHeaderInto(header, h);  // inline: the fields no rule reads are never loaded
    if (!display(h)) return false;
    if (!applySelection) return true;
    return PassesSelectionKind(c, h) && themesHold(h.level, h.fcode);
}

// The record filter: a hit test rejects what the selection lists name, anything else what the record
// filter holds. Each predicate says whether its list holds the record type.
template <class SelectionLists, class FilterHolds>
bool FilterRecord(bool applySelection, const SelectionLists& selectionLists, const FilterHolds& filterHolds) {
    return applySelection ? !selectionLists() : !filterHolds();
}

}  // namespace ConfigFilterRules
