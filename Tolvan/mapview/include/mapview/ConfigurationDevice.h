// What a configuration puts into a map view's device, by the groups of a ConfigChangeMask: the built-in
// markers, the four support files, line styles and widths on or off, the palette with its colour
// library, the blinking pairs and the batch limit. The map view applies it; so does tolvan-render, which
// draws a window as a view under that configuration shows it.
#pragma once

#include <cstdint>

#include "config/CConfiguration.h"

class CDevGDI;

// The groups of a change mask the map view acts on. A group counts only when all of its bits are set,
// so the reloads (which carry CHANGE_REDRAW) never run on a mask without it.
namespace ConfigGroup {
inline constexpr ConfigChangeMask kRedraw = CHANGE_REDRAW;
inline constexpr ConfigChangeMask kMarkers = CHANGE_REDRAW | CHANGE_MARKERS;
inline constexpr ConfigChangeMask kFonts = CHANGE_REDRAW | CHANGE_FONTS;
inline constexpr ConfigChangeMask kQuickSymbols = CHANGE_REDRAW | CHANGE_QUICK_SYMBOLS;
inline constexpr ConfigChangeMask kSymbols = CHANGE_REDRAW | CHANGE_SYMBOLS;
inline constexpr ConfigChangeMask kLineStyles = CHANGE_REDRAW | CHANGE_LINE_STYLES;
inline constexpr ConfigChangeMask kSchema = CHANGE_SCHEMA;
inline constexpr ConfigChangeMask kRenderStyle = CHANGE_REDRAW | CHANGE_RENDER_STYLE;
inline constexpr ConfigChangeMask kWideLines = CHANGE_REDRAW | CHANGE_WIDE_LINES;
inline constexpr ConfigChangeMask kPalette = CHANGE_PALETTE;
inline constexpr ConfigChangeMask kBlinkRate = CHANGE_BLINK_RATE;
inline constexpr ConfigChangeMask kConnects = CHANGE_CONNECTS;
// Everything: the first application of a view's configuration.
inline constexpr ConfigChangeMask kEverything = 0xFFFF;
}  // namespace ConfigGroup

inline bool HasChangeGroup(ConfigChangeMask mask, ConfigChangeMask group) {
    return (mask & group) == group;
}

// The error identifiers of the support files that did not load (their path is the data text).
namespace ConfigError {
inline constexpr CZEB_ErrorId kConfiguration{11};  // "One or more %s configuration files are invalid."
inline constexpr CZEB_ErrorId kFontFile{24};
inline constexpr CZEB_ErrorId kQuickSymbolFile{25};
inline constexpr CZEB_ErrorId kSymbolFile{26};
inline constexpr CZEB_ErrorId kLineStyleFile{27};
inline constexpr CZEB_ErrorId kDatabaseFormatFile{28};
// The module every record of the map view names.
inline constexpr const char* kModule = "KorvoView";
}  // namespace ConfigError

// The blinking palette pairs: the entries 16/17, 18/19, 20/21 and 22/23 swap at every blink step.
inline constexpr int32_t kBlinkPairs[] = {16, 18, 20, 22};

// Applies the device's groups of `mask` from `configuration`: markers; fonts, quick symbols, symbols
// and line styles, each file after a context record, a file that does not load pushing its error (24
// to 27) with its path (the others still load); line styles and widths on or off; the palette with the
// colour library of the 16 colours; the blinking pairs (the blink rate group); and, for every mask, the
// batch limit. `ansiFonts`: the fonts map their codes through the ANSI page. True when something was
// reloaded that the redline attribute bar lists. The caller holds the device lock.
bool ApplyConfigurationToDevice(CDevGDI& device, const CConfiguration& configuration, ConfigChangeMask mask,
                                bool ansiFonts);

// The program-wide "ANSIFonts" switch of the application's profile (section "Tolvan", default 0).
bool ProfileAnsiFonts();
