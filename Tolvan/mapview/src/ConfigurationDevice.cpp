// A configuration's groups applied to a view's device.
#include "mapview/ConfigurationDevice.h"

#include "TolvanCore/CZEB_ErrorStack.h"
#include "kernel/Profile.h"
#include "vn_device/CMarkerTable.h"
#include "vn_draw/CDevGDI.h"
#include "vn_support/CFontTable.h"
#include "vn_support/CLineStyleTable.h"
#include "vn_support/CQuickSymbolTable.h"
#include "vn_support/CSymbolFile.h"

namespace {

// Applies the parts of a configuration named by a change mask to a drawing device. Support files
// share one template that opens the table, defines it into the device and records trouble on the
// error stack, while the switches, colours and blink pairs are set directly. A failed file does
// not stop the groups after it.
void PushContext(uint32_t line) {
    theErrorStack.Push(CZEB_ErrorId::None, "", 0, 0, 0, line, ConfigError::kModule);
}

void PushFailure(CZEB_ErrorId id, const CZEB_String& path, vn_ret rc, uint32_t line) {
    theErrorStack.Push(id, path.GetString(), 0, static_cast<uint32_t>(rc), 0, line, ConfigError::kModule);
}

// One support file: its table filled from the file, then defined into the device.
template <class Table>
void LoadSupportFile(Table& table, CDevGDI& device, const CZEB_String& path, CZEB_ErrorId error,
                     uint32_t line) {
    // An entry without an error id goes on the stack first, so errors pushed while loading have
    // the caller's line beneath them.
    PushContext(line);
    vn_ret rc;
    // The symbol file is opened with Open where the other tables use SetFile; both give a vn_ret,
    // so the steps after it are shared.
    if constexpr (std::is_same_v<Table, CSymbolFile>) {
        rc = table.Open(path.GetString());
    } else {
        rc = table.SetFile(path.GetString());
    }
    // A table is defined only once its file was taken; a failure of either step ends in the same
    // error with the path and return code.
    if (rc == vn_ret::Success) rc = table.Define(&device);
    if (rc != vn_ret::Success) PushFailure(error, path, rc, line);
}

}  // namespace

// The result says that a group needing a reload was handled, not that its file loaded; failures
// are found on the error stack. Markers and the blink rate alone return false.
bool ApplyConfigurationToDevice(CDevGDI& device, const CConfiguration& configuration, ConfigChangeMask mask,
                                bool ansiFonts) {
    bool reloaded = false;
    if (HasChangeGroup(mask, ConfigGroup::kMarkers)) CMarkerTable().Define(device);
    if (HasChangeGroup(mask, ConfigGroup::kFonts)) {
        CFontTable fonts;
        // Must come before the load, which reads the file and defines the fonts in one go.
        if (ansiFonts) fonts.SetAnsi(true);
        LoadSupportFile(fonts, device, configuration.FontFile, ConfigError::kFontFile, __LINE__);
        reloaded = true;
    }
    if (HasChangeGroup(mask, ConfigGroup::kQuickSymbols)) {
        CQuickSymbolTable quick;
        LoadSupportFile(quick, device, configuration.QuickSymbolFile, ConfigError::kQuickSymbolFile,
                        __LINE__);
        reloaded = true;
    }
    if (HasChangeGroup(mask, ConfigGroup::kSymbols)) {
        CSymbolFile symbols;
        LoadSupportFile(symbols, device, configuration.SymbolFile, ConfigError::kSymbolFile, __LINE__);
        reloaded = true;
    }
    if (HasChangeGroup(mask, ConfigGroup::kLineStyles)) {
        CLineStyleTable styles;
        LoadSupportFile(styles, device, configuration.LineStyleFile, ConfigError::kLineStyleFile, __LINE__);
        reloaded = true;
    }
    if (HasChangeGroup(mask, ConfigGroup::kRenderStyle)) {
        device.EnableLineStyles(configuration.RenderStyle != 0);
        reloaded = true;
    }
    if (HasChangeGroup(mask, ConfigGroup::kWideLines)) {
        device.EnableLineWidths(configuration.RenderWidelines != 0);
        reloaded = true;
    }
    if (HasChangeGroup(mask, ConfigGroup::kPalette)) {
        device.SetPalette(&configuration.Palette);
        for (int i = 0; i < CConfiguration::kColors; ++i)
            device.AddColor(i, configuration.ColorName[i].GetString(), configuration.ColorValue[i]);
        reloaded = true;
    }
    if (HasChangeGroup(mask, ConfigGroup::kBlinkRate))
        device.SetBlinkIndices(std::vector<int32_t>(std::begin(kBlinkPairs), std::end(kBlinkPairs)));
    // Set on each call, whatever the mask holds.
    device.SetBatchLimit(configuration.PolyBufferSize);
    return reloaded;
}

// A missing entry counts as 0, so ANSI fonts are used only when the value is exactly 1.
bool ProfileAnsiFonts() {
    return kernel::ApplicationProfile()->ReadInt("Tolvan", "ANSIFonts").value_or(0) == 1;
}
