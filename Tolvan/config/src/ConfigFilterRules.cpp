// The element and record rules shared by CConfiguration and CConfigScan.
#include "ConfigFilterRules.h"

#include <algorithm>

#include "kernel/NumberText.h"

namespace ConfigFilterRules {

// Precondition: i lies in 0 to kVisibilityRanges - 1; it is not checked. A lock wins over the
// scale. With bounds 100 and 500 for ranges 1 and 2, scale 100 activates range 1 and scale 500
// does not.
bool RangeActive(const CConfiguration& c, int i, int32_t currentScale) noexcept {
    if (c.VisibilityLock[i] != 0) return true;
    if (currentScale < c.VisibilityRange[i]) return false;
    // The last range has no upper bound, and testing for it first keeps VisibilityRange[i + 1]
    // from being read past the end.
    return i == CConfiguration::kVisibilityRanges - 1 || currentScale < c.VisibilityRange[i + 1];
}

namespace {

bool TypeRendered(const CConfiguration& c, uint8_t graphicType) noexcept {
    switch (graphicType) {
        case VN_GrFormat::kTypeLine:
            return c.RenderLines != 0;
        case VN_GrFormat::kTypeText:
            return c.RenderText != 0;
        case VN_GrFormat::kTypeSymbol:
            return c.RenderSymbols != 0;
        case VN_GrFormat::kTypeMarker:
            return c.RenderMarkers != 0;
        default:
            return false;  // the header element and unknown types are never drawn
    }
}

}  // namespace

// Locked ranges and the one holding the scale can be active together: ranges 1 and 3 give 2 + 8 =
// 0x0A. No bit is set when nothing is locked and the scale is below every bound.
std::uint8_t ActiveRanges(const CConfiguration& c, int32_t currentScale) noexcept {
    std::uint8_t active = 0;
    for (int i = 0; i < CConfiguration::kVisibilityRanges; ++i)
        if (RangeActive(c, i, currentScale)) active = static_cast<std::uint8_t>(active | (1u << i));
    return active;
}

// Visibility example: with active ranges 0x06, an element hidden in 0x02 still shows through range
// 2 (0x06 & ~0x02 = 0x04), while one hidden in 0x06 is rejected. Visibility 0 passes even when no
// range is active.
bool PassesDisplayRules(const CConfiguration& c, const GrfElementHeader& h,
                        std::uint8_t activeRanges) noexcept {
    const bool intelligent = h.ngrNumber != 0;
    if ((h.flags & VN_GrFormat::kFlagDelete) != 0 && c.RenderDeleted == 0) return false;
    if (c.RenderIntelligence == 0 && intelligent) return false;
    if (c.RenderPureGraphic == 0 && !intelligent) return false;
    if ((h.flags & VN_GrFormat::kFlagHidden) != 0 && c.RenderHidebit == 1) return false;
    // Visibility bit i set: the element is hidden in range i.
    if (c.RenderVisibit == 1 && h.visibility != 0 && (activeRanges & ~h.visibility) == 0) return false;
    if (!TypeRendered(c, h.graphicType)) return false;
    return c.LevelLayers.IsOn(h.level) && c.FcodeLayers.IsOn(h.fcode);
}

// Restates PassesDisplayRules as sets of accepted byte values, so a rule changed in one must be
// changed in the other.
CElementFilterTable DisplayTable(const CConfiguration& c, std::uint8_t activeRanges) noexcept {
    CElementFilterTable table;
    std::uint8_t rejectedFlags = 0;
    if (c.RenderDeleted == 0) rejectedFlags |= VN_GrFormat::kFlagDelete;
    if (c.RenderHidebit == 1) rejectedFlags |= VN_GrFormat::kFlagHidden;
    if (c.RenderIntelligence != 0) table.kinds |= CElementFilterTable::kLinked;
    if (c.RenderPureGraphic != 0) table.kinds |= CElementFilterTable::kUnlinked;
    for (unsigned b = 0; b < 256; ++b) {
        const auto value = static_cast<std::uint8_t>(b);
        // A value with several flag bits is rejected as soon as one of them is in rejectedFlags.
        if ((value & rejectedFlags) == 0) CElementFilterTable::Add(table.flags, value);
        // Visibility bit i set: the element is hidden in range i.
        if (!(c.RenderVisibit == 1 && value != 0 && (activeRanges & ~value) == 0))
            CElementFilterTable::Add(table.visibilities, value);
        if (TypeRendered(c, value)) CElementFilterTable::Add(table.types, value);
    }
    table.levels = c.LevelLayers.GetData().on.Words();
    table.fcodes = c.FcodeLayers.GetData().on.Words();
    return table;
}

bool PassesSelectionKind(const CConfiguration& c, const GrfElementHeader& h) noexcept {
    const bool intelligent = h.ngrNumber != 0;
    if (c.SelectPureGraphic == 0 && !intelligent) return false;
    if (c.SelectIntelligence == 0 && intelligent) return false;
    return true;
}

// The pointer refers into the layer set's own themes, so it must not outlive that entry.
const VN_LayerTheme* FindTheme(const VN_LayerHandler& layers, const CZEB_String& name) {
    const auto& themes = layers.GetData().themes;
    const auto it = themes.find(name);
    return it == themes.end() ? nullptr : &it->second;
}

// Missing themes keep their place as null, so out[i] matches names[i]. Dropping them would let an
// unknown theme pass, since ThemeHolds rejects on null.
std::vector<const VN_LayerTheme*> ResolveThemes(const VN_LayerHandler& layers,
                                                std::span<const CZEB_String> names) {
    std::vector<const VN_LayerTheme*> out;
    out.reserve(names.size());
    for (const CZEB_String& name : names)
        out.push_back(FindTheme(layers, name));
    return out;
}

std::vector<int32_t> ParseRecordTypes(std::span<const CZEB_String> entries) {
    std::vector<int32_t> out;
    out.reserve(entries.size());
    for (const CZEB_String& entry : entries)
        out.push_back(kernel::atol(entry.GetString()));
    // Duplicates stay; the order allows a binary search.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace ConfigFilterRules
