// CConfiguration: defaults, copying, equality, the change mask and the 24-entry palette.
#include "config/CConfiguration.h"

#include <algorithm>

#include "kernel/StringTable.h"

// The plain members take their defaults from CConfigurationFields; the body adds what needs a
// call: range names, colour names, palette and layer states.
CConfiguration::CConfiguration() {
    for (int i = 0; i < kVisibilityRanges; ++i)
        VisibilityName[i].Format("Range %d", i);
    for (int i = 0; i < kColors; ++i) {
        // Both names start out equal, so a new configuration shows the built-in names until
        // ColorName is edited.
        DefaultColorName[i] = kernel::LoadResString(kDefaultColorNameIds[i]).c_str();
        ColorName[i] = DefaultColorName[i];
    }
    // Palette is a derived copy of the colours and does not follow later edits: after changing
    // ColorValue or one of the blink or connectivity colour indices, call BuildPalette again, or
    // comparisons and change masks still see the old palette.
    BuildPalette();
    LevelLayers.Reset(1);
    FcodeLayers.Reset(1);
}

// The scan progress is not copied: a copy is a new scan object.
CConfiguration::CConfiguration(const CConfiguration& other)
    : CScanProgress(), CConfigurationFields(other), Palette(other.Palette) {}

CConfiguration& CConfiguration::operator=(const CConfiguration& other) {
    if (this == &other) return *this;
    // Assigns the fields base alone; the CScanProgress base is left out on purpose, so a scan
    // under way on this object keeps its progress.
    CConfigurationFields::operator=(other);
    Palette.CopyFrom(other.Palette);
    return *this;
}

CConfiguration::~CConfiguration() = default;

// The list is kept by hand: a new field that users edit must be added here, or two configurations
// that differ only in it count as equal. Colour values are compared through Palette, so both
// palettes must be up to date.
bool CConfiguration::operator==(const CConfiguration& o) const {
    // In the order a difference is most likely found; the first difference decides.
    return ConfigurationName == o.ConfigurationName && SymbolFile == o.SymbolFile &&
           QuickSymbolFile == o.QuickSymbolFile && LineStyleFile == o.LineStyleFile &&
           FontFile == o.FontFile && DatabaseFormatFile == o.DatabaseFormatFile &&
           ValidationTableFile == o.ValidationTableFile && LayerNamesFile == o.LayerNamesFile &&
           DefaultDocDir == o.DefaultDocDir && RedlineDocDir == o.RedlineDocDir &&
           QueryDocDir == o.QueryDocDir &&
           //
           SaveZoom == o.SaveZoom && SavePolygon == o.SavePolygon && SaveIndex == o.SaveIndex &&
           //
           RenderLines == o.RenderLines && RenderSymbols == o.RenderSymbols && RenderText == o.RenderText &&
           RenderMarkers == o.RenderMarkers && RenderStyle == o.RenderStyle &&
           RenderWidelines == o.RenderWidelines && RenderHidebit == o.RenderHidebit &&
           RenderVisibit == o.RenderVisibit && RenderIntelligence == o.RenderIntelligence &&
           RenderPureGraphic == o.RenderPureGraphic && RenderDeleted == o.RenderDeleted &&
           ApplyDataEdit == o.ApplyDataEdit &&
           //
           MonitorSize == o.MonitorSize && Unit == o.Unit && MonitorHeight == o.MonitorHeight &&
           MonitorWidth == o.MonitorWidth &&
           //
           ColorSet == o.ColorSet && ColorSelect == o.ColorSelect &&
           SelectPureGraphic == o.SelectPureGraphic && SelectIntelligence == o.SelectIntelligence &&
           SelectRadius == o.SelectRadius &&
           //
           BlinkRate == o.BlinkRate && BlinkColor1 == o.BlinkColor1 && BlinkColor2 == o.BlinkColor2 &&
           //
           ConnectsUpstream == o.ConnectsUpstream && ConnectsDownstream == o.ConnectsDownstream &&
           ConnectsDepthUp == o.ConnectsDepthUp && ConnectsDepthDown == o.ConnectsDepthDown &&
           ConnectsColorUp == o.ConnectsColorUp && ConnectsColorDown == o.ConnectsColorDown &&
           ConnectsColorSelect == o.ConnectsColorSelect &&
           //
           AttrColor == o.AttrColor && AttrStyle == o.AttrStyle && AttrTextWeightt == o.AttrTextWeightt &&
           AttrSymbol == o.AttrSymbol && AttrFont == o.AttrFont && AttrLevel == o.AttrLevel &&
           AttrFcode == o.AttrFcode && AttrSymbolSize == o.AttrSymbolSize &&
           AttrTextHeight == o.AttrTextHeight && AttrTextWidth == o.AttrTextWidth &&
           //
           LevelLayers == o.LevelLayers && FcodeLayers == o.FcodeLayers &&
           !PalettesDiffer(Palette, o.Palette) && PolyBufferSize == o.PolyBufferSize &&
           QudTimeout == o.QudTimeout && MaxQudMemory == o.MaxQudMemory && RecordFilter == o.RecordFilter &&
           SelRecords == o.SelRecords &&
           //
           VisibilityLock == o.VisibilityLock && VisibilityRange == o.VisibilityRange &&
           VisibilityName == o.VisibilityName && ColorName == o.ColorName &&
           DefaultColorName == o.DefaultColorName;
}

// Narrower than operator==: configurations that differ only in, say, ConfigurationName or
// SelectRadius are unequal yet give mask 0 and false. Bits accumulate over the tests, so a changed
// FontFile together with a changed BlinkRate gives 0x0004 | 0x0001 | 0x0800 = 0x0805.
bool CConfiguration::GetChangeMask(const CConfiguration& o, ConfigChangeMask& mask) const {
    ConfigChangeMask m = 0;
    // A reload of a support file needs a redraw too: the view tests each reload bit with CHANGE_REDRAW.
    if (FontFile != o.FontFile) m |= CHANGE_FONTS | CHANGE_REDRAW;
    if (QuickSymbolFile != o.QuickSymbolFile) m |= CHANGE_QUICK_SYMBOLS | CHANGE_REDRAW;
    if (SymbolFile != o.SymbolFile) m |= CHANGE_SYMBOLS | CHANGE_REDRAW;
    if (LineStyleFile != o.LineStyleFile) m |= CHANGE_LINE_STYLES | CHANGE_REDRAW;
    // Sets the schema bit without CHANGE_REDRAW, unlike the four support files above.
    if (DatabaseFormatFile != o.DatabaseFormatFile) m |= CHANGE_SCHEMA;
    if (RenderStyle != o.RenderStyle) m |= CHANGE_RENDER_STYLE | CHANGE_REDRAW;
    if (RenderWidelines != o.RenderWidelines) m |= CHANGE_WIDE_LINES | CHANGE_REDRAW;
    // The palette changes what the image shows through its colour table: no redraw needed.
    if (PalettesDiffer(Palette, o.Palette) || ColorName != o.ColorName) m |= CHANGE_PALETTE;
    // Blink rate and the connectivity settings below set their own bit alone; a change from 500 to
    // 250 ms gives just 0x0800.
    if (BlinkRate != o.BlinkRate) m |= CHANGE_BLINK_RATE;
    if (ConnectsDepthDown != o.ConnectsDepthDown || ConnectsDepthUp != o.ConnectsDepthUp ||
        ConnectsColorDown != o.ConnectsColorDown || ConnectsColorUp != o.ConnectsColorUp ||
        ConnectsColorSelect != o.ConnectsColorSelect)
        m |= CHANGE_CONNECTS;
    if (LevelLayers != o.LevelLayers || FcodeLayers != o.FcodeLayers) m |= CHANGE_LAYERS | CHANGE_REDRAW;
    // These settings have no reload bit of their own, so a difference in one of them shows only as
    // a redraw. A new field that affects drawing belongs in this list.
    if (RenderDeleted != o.RenderDeleted || RenderHidebit != o.RenderHidebit ||
        RenderIntelligence != o.RenderIntelligence || RenderPureGraphic != o.RenderPureGraphic ||
        RenderLines != o.RenderLines || RenderMarkers != o.RenderMarkers ||
        RenderSymbols != o.RenderSymbols || RenderText != o.RenderText || RenderVisibit != o.RenderVisibit ||
        ApplyDataEdit != o.ApplyDataEdit || MonitorHeight != o.MonitorHeight ||
        MonitorWidth != o.MonitorWidth || Unit != o.Unit || PolyBufferSize != o.PolyBufferSize ||
        MaxQudMemory != o.MaxQudMemory || QudTimeout != o.QudTimeout || VisibilityLock != o.VisibilityLock ||
        VisibilityRange != o.VisibilityRange)
        m |= CHANGE_REDRAW;
    // The caller's mask is overwritten, not merged, and is set to 0 when the result is false. A
    // caller that collects bits from several comparisons must combine them itself.
    mask = m;
    return m != 0;
}

// Values in range pass unchanged; others go to the nearer end, so -3 becomes 0 and 40 becomes 15.
int CConfiguration::ClampColorIndex(int32_t index) noexcept {
    return std::clamp<int32_t>(index, 0, kColors - 1);
}

// Computes from ColorValue and the colour indices and leaves Palette alone, so the result can be
// newer than the palette held by the object.
std::array<COLORREF, CConfiguration::kPaletteSize> CConfiguration::GetPaletteColors() const {
    constexpr COLORREF kRgb = 0x00FFFFFF;
    // Bits already in the top byte of a colour are masked off first, so they cannot mix with the
    // flags. The flags are widened to COLORREF before the shift to keep it unsigned.
    const auto entry = [](COLORREF colour, uint8_t flags) {
        return (colour & kRgb) | (static_cast<COLORREF>(flags) << 24);
    };
    // Colour indices come from the profile unchecked; clamped they cannot read past the 16 colours.
    const auto colour = [this](int32_t index) { return ColorValue[ClampColorIndex(index)]; };

    std::array<COLORREF, kPaletteSize> out{};
    for (int i = 0; i < kColors; ++i)
        out[i] = entry(ColorValue[i], CPaletteEx::kFlagNoCollapse);
    // The device animates these pairs by swapping them, so they are reserved entries.
    const COLORREF background = ColorValue[0];
    // The order must match the kPalette constants: blink at 16, upstream at 18, selected at 20,
    // downstream at 22. With the defaults, ConnectsColorUp 5 puts 0x00FFFF into entry 18 and
    // colour 0, 0x000000, into entry 19.
    const COLORREF pairs[8] = {
        colour(BlinkColor1),         colour(BlinkColor2), colour(ConnectsColorUp),   background,
        colour(ConnectsColorSelect), background,          colour(ConnectsColorDown), background};
    for (int i = 0; i < 8; ++i)
        out[kPaletteBlink + i] = entry(pairs[i], CPaletteEx::kFlagReserved);
    return out;
}

// With a target, the object's own Palette stays as it was; without one, Palette is rebuilt from
// the current colours.
void CConfiguration::BuildPalette(CPaletteEx* target) {
    const auto colours = GetPaletteColors();
    (target != nullptr ? *target : Palette).CreateFromColors(colours);
}
