// CConfiguration: one named display configuration (support files, save switches, layer sets, visibility
// ranges, render switches, colours and their 24-entry palette, selection, blink and connectivity, redline
// attribute defaults, records schema, spatial-index limits) and the element and record filter of scans.
// ConfigChangeMask names what a map view reloads when it adopts another configuration.
#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <vector>

#include "TolvanCore/CScanProgress.h"
#include "TolvanCore/CZEB_String.h"
#include "VN_Doc/VN_DbFormat.h"
#include "VN_Doc/VN_LayerHandler.h"
#include "vn_device/CPaletteEx.h"

namespace kernel {
class Profile;
}

// What differs between two configurations; each bit names something a map view reloads. A view tests
// the reload bits together with CHANGE_REDRAW.
using ConfigChangeMask = uint32_t;
inline constexpr ConfigChangeMask CHANGE_REDRAW = 0x0001;
inline constexpr ConfigChangeMask CHANGE_MARKERS = 0x0002;  // only callers asking for a full reload set it
inline constexpr ConfigChangeMask CHANGE_FONTS = 0x0004;
inline constexpr ConfigChangeMask CHANGE_QUICK_SYMBOLS = 0x0008;
inline constexpr ConfigChangeMask CHANGE_SYMBOLS = 0x0010;
inline constexpr ConfigChangeMask CHANGE_LINE_STYLES = 0x0020;
inline constexpr ConfigChangeMask CHANGE_SCHEMA = 0x0040;
inline constexpr ConfigChangeMask CHANGE_RENDER_STYLE = 0x0080;
inline constexpr ConfigChangeMask CHANGE_WIDE_LINES = 0x0100;
inline constexpr ConfigChangeMask CHANGE_PALETTE = 0x0200;
inline constexpr ConfigChangeMask CHANGE_LAYERS = 0x0400;
inline constexpr ConfigChangeMask CHANGE_BLINK_RATE = 0x0800;
inline constexpr ConfigChangeMask CHANGE_CONNECTS = 0x1000;

// Record types (table ids of the records schema) that a record filter rejects.
using CRecordTypeSet = std::set<int32_t>;

// The members of a configuration, in their stored order, with their defaults (the palette apart, which
// CConfiguration keeps itself). Plain values: copying copies all of them.
struct CConfigurationFields {
    static constexpr int kVisibilityRanges = 8;
    static constexpr int kColors = 16;
    // The 16 built-in colours, 0x00BBGGRR; colour 0 is the map background.
    static constexpr std::array<COLORREF, kColors> kDefaultColorValues = {
        0x000000, 0xFFFFFF, 0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFFFF00, 0xFF00FF,
        0x808080, 0x8CFFFF, 0x0080FF, 0x8080FF, 0x000080, 0x008000, 0x800000, 0x800054};

    CZEB_String ConfigurationName;  // also the profile section's name; empty: no configuration
    CZEB_String SymbolFile;
    CZEB_String QuickSymbolFile;
    CZEB_String LineStyleFile;
    CZEB_String FontFile;
    CZEB_String DatabaseFormatFile;
    CZEB_String ValidationTableFile;
    CZEB_String LayerNamesFile;  // the ".lyr" file of the layer names and themes
    CZEB_String DefaultDocDir;
    CZEB_String RedlineDocDir;
    CZEB_String QueryDocDir;
    int32_t SaveZoom = 1;     // store the last view extent into the drawing's attribute header
    int32_t SavePolygon = 1;  // save user polygons into the drawing's files
    int32_t SaveIndex = 1;    // commit rebuilt indexes
    VN_LayerHandler LevelLayers;
    int32_t LevelNames = 1;   // the Levels page lists by 0 name, 1 number
    int32_t LevelSelect = 0;  // kept and stored, no further meaning
    VN_LayerHandler FcodeLayers;
    int32_t FcodeNames = 1;
    int32_t FcodeSelect = 0;
    // Nonzero: visibility range i is active at every scale.
    std::array<int32_t, kVisibilityRanges> VisibilityLock = {};
    // Range i covers VisibilityRange[i] <= scale < VisibilityRange[i + 1]; range 7 has no upper bound.
    std::array<int32_t, kVisibilityRanges> VisibilityRange = {0, 600, 1200, 2400, 4800, 9600, 12000, 14400};
    std::array<CZEB_String, kVisibilityRanges> VisibilityName;  // "Range 0" .. "Range 7"
    int32_t RenderLines = 1;                                    // nonzero: draw graphic type 1
    int32_t RenderSymbols = 1;                                  // type 3
    int32_t RenderText = 1;                                     // type 2
    int32_t RenderMarkers = 1;                                  // type 4
    int32_t RenderStyle = 1;  // the view switches the device's line styles with it
    int32_t RenderWidelines = 0;
    int32_t RenderHidebit = 1;       // 1: elements with the hidden flag are not drawn
    int32_t RenderVisibit = 1;       // 1: visibility bits are tested against the ranges
    int32_t RenderIntelligence = 1;  // 0: elements linked to a record are not drawn
    int32_t RenderPureGraphic = 1;   // 0: elements without a record are not drawn
    int32_t RenderDeleted = 0;       // 0: deleted elements are not drawn
    int32_t MonitorSize = 5;         // row of the monitor page's size table (10 custom)
    int32_t MonitorHeight = 210;     // millimetres
    int32_t MonitorWidth = 280;
    int32_t Unit = 0;  // 0 feet, 1 metres
    std::array<COLORREF, kColors> ColorValue = kDefaultColorValues;
    std::array<COLORREF, kColors> DefaultColorValue = kDefaultColorValues;
    std::array<CZEB_String, kColors> ColorName;
    std::array<CZEB_String, kColors> DefaultColorName;
    int32_t ColorSet = 0;     // 0 "Use Colors", 1 "Black On White", 2 "White On Black"
    int32_t ColorSelect = 0;  // the colour page's last row
    int32_t SelectPureGraphic = 1;
    int32_t SelectIntelligence = 1;
    std::vector<CZEB_String> SelRecords;    // record types ("%ld") that cannot be selected
    std::vector<CZEB_String> SelLevelDefs;  // level themes an element must all belong to, to be selected
    std::vector<CZEB_String> SelFcodeDefs;  // the same for fcode themes
    int32_t SelectRadius = 10;              // pixels
    int32_t BlinkRate = 500;                // milliseconds
    int32_t BlinkColor1 = 0;                // colour index ("Blink On:")
    int32_t BlinkColor2 = 2;                // colour index ("Blink Off:")
    int32_t ConnectsUpstream = 1;           // kept, stored, compared; no further meaning
    int32_t ConnectsDownstream = 1;         // likewise
    int32_t ConnectsDepthUp = 1;
    int32_t ConnectsDepthDown = 1;
    int32_t ConnectsColorUp = 5;      // colour index of parents
    int32_t ConnectsColorDown = 6;    // colour index of children
    int32_t ConnectsColorSelect = 2;  // colour index of the selected item
    int32_t AttrColor = 2;            // the ten redline attribute defaults: stored and compared only
    int32_t AttrStyle = 1;
    int32_t AttrTextWeightt = 1;  // stored under this very key
    int32_t AttrSymbol = 24;
    int32_t AttrFont = 1;
    int32_t AttrLevel = 5000;
    int32_t AttrFcode = 5000;
    int32_t AttrSymbolSize = 10;
    int32_t AttrTextHeight = 10;
    int32_t AttrTextWidth = 10;
    uint32_t DBFID = 0;          // id of the database format last loaded
    int32_t CurrentScale = 0;    // display scale n of 1 : n, for this object's own filters
    int32_t SkipValidation = 0;  // 1: the support files count as checked
    int32_t ApplySelection = 0;  // 1: this object's own filters apply the selection rules
    int32_t ApplyDataEdit = 1;   // data editing allowed in browse and report windows
    VN_DbFormat DbFormat;
    int32_t PolyBufferSize = 5000;  // points per batched polyline call of the device
    int32_t MaxQudMemory = 8192;    // kept, stored, compared; no further meaning
    int32_t QudTimeout = 1000;      // likewise
    CRecordTypeSet RecordFilter;    // rejected by this object's FilterRecord while ApplySelection is not 1
    uint8_t LayerFileLoaded = 0;    // 1: the layer sets belong to LayerNamesFile
};

// The members are public: the configuration pages edit them in place. A flag is an int32_t used as 0 or
// 1; the filters test some flags for "equals 1" and others for "nonzero", as each member's comment says.
//
// Thread rules: a configuration is built and edited on the user-interface thread. Renders, hit tests and
// finds read it through an immutable snapshot (std::shared_ptr<const CConfiguration>), filtering with a
// CConfigScan that carries their own scale, selection switch and record filter; nothing is written into
// a shared snapshot. The filter overrides below read CurrentScale, ApplySelection and RecordFilter of
// this object itself and serve callers that own their configuration (a test, a single-threaded scan).
class CConfiguration : public CScanProgress, public CConfigurationFields {
  public:
    static constexpr std::size_t kPaletteSize = 24;
    // First entries of the four animated pairs 16/17, 18/19, 20/21, 22/23.
    static constexpr int kPaletteBlink = 16;
    static constexpr int kPaletteConnectsUp = 18;
    static constexpr int kPaletteConnectsSelect = 20;
    static constexpr int kPaletteConnectsDown = 22;
    // String-table ids of the 16 built-in colour names, by colour index.
    static constexpr std::array<uint32_t, kColors> kDefaultColorNameIds = {
        33458, 33459, 33461, 33462, 33463, 33465, 33467, 33475,
        33473, 33466, 33468, 33464, 33469, 33472, 33470, 33471};
    // Every member at its default; builds Palette and turns every level and fcode on. Colour names come
    // from the string table (kernel::LoadResString), so they follow the resource language.
    CConfiguration();
    // Copies every member; the scan progress starts fresh (one phase, nothing done).
    CConfiguration(const CConfiguration& other);
    // Assigns every member (Palette by CopyFrom); the scan progress keeps its state. Self-assignment
    // does nothing.
    CConfiguration& operator=(const CConfiguration& other);
    ~CConfiguration() override;

    // Equal in what a user edits and stores: everything except LevelNames, LevelSelect, FcodeNames,
    // FcodeSelect, SelLevelDefs, SelFcodeDefs, ColorValue and DefaultColorValue (colours count through
    // Palette), DBFID, CurrentScale, SkipValidation, ApplySelection, DbFormat and LayerFileLoaded.
    bool operator==(const CConfiguration& other) const;
    bool operator!=(const CConfiguration& other) const { return !(*this == other); }

    // mask := what differs between this configuration and other; true when the mask is not 0.
    bool GetChangeMask(const CConfiguration& other, ConfigChangeMask& mask) const;

    // The 24 palette colours with their flags in the top byte: 0-15 the colours (no-collapse), 16-23 the
    // animated pairs (reserved): blink 1, blink 2, upstream, background, selected, background,
    // downstream, background. A colour index outside 0-15 (only an edited profile holds one) is clamped
    // into 0-15 before it picks a colour.
    std::array<COLORREF, kPaletteSize> GetPaletteColors() const;
    // Builds the 24 entries into target, or into Palette when target is null.
    void BuildPalette(CPaletteEx* target = nullptr);

    // The element filter: true when the element whose 20-byte stored header `header` points at is drawn
    // (or, while ApplySelection is 1, can be selected), reading CurrentScale and ApplySelection of this
    // object. Allocates nothing. A null header is rejected.
    bool FilterElement(const uint8_t* header) override;
    // The record filter: while ApplySelection is 1 the types listed in SelRecords are rejected,
    // otherwise those in RecordFilter.
    bool FilterRecord(uint32_t recordType) override;
    // RecordFilter := a copy of types.
    void SetRecordFilter(const CRecordTypeSet& types);

    // Clamps a stored colour index into 0-15.
    static int ClampColorIndex(int32_t index) noexcept;

    // Built from the colours; assignment takes the other's entries with CPaletteEx::CopyFrom.
    CPaletteEx Palette;

    // ---- Support data and profile storage: declared here, defined in ConfigSupportData.cpp and
    // ConfigProfile.cpp (contracts in config/ConfigSupportData.h). User-interface thread only. ----------
    bool SaveLayerFile();
    bool LoadLayerFile();
    void LoadDbFormat();
    bool ValidateFiles();
    // The application's profile (kernel::ApplicationProfile()), or the one given.
    bool ReadProfile(const char* name, int unused = 0);
    bool ReadProfile(kernel::Profile& profile, const char* name, int unused = 0);
    bool ReadProfileByDBFID(uint32_t id);
    bool ReadProfileByDBFID(kernel::Profile& profile, uint32_t id);
    bool WriteProfile();
    bool WriteProfile(kernel::Profile& profile);
    // ---- end of the support-data and profile block ------------------------------------------------------
};
