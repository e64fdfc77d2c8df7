// CQuickSymbolTable: quick-symbol names and drawings recorded as symbols i and -i.
#include "vn_support/CQuickSymbolTable.h"

#include "SupportFiles.h"
#include "TolvanCore/CZEB_FilePaths.h"
#include "vn_device/CDeviceLock.h"
#include "vn_device/CDrawDevice.h"

// Pairs a name list with a stroke table and records each drawing into the device as a symbol.
// SetFile loads both and stops at the first that fails. Define needs only the drawings, because a
// missing name has a substitute. It walks the entries under the device lock and leaves each symbol
// to DefineOne, which adds it and then replays its strokes.
vn_ret CQuickSymbolTable::SetFile(const char* path) {
    if (path == nullptr) return vn_ret::Refused;
    try {
        m_path = path;
        if (const vn_ret rc = m_names.Load(CZEB_SetExtension(m_path, "qsx").c_str()); rc != vn_ret::Success)
            return rc;
        return m_strokes.Load(CZEB_SetExtension(m_path, "qsy").c_str());
    } catch (const std::bad_alloc&) {
        return vn_ret::OutOfMemory;
    }
}

vn_ret CQuickSymbolTable::Define(CDrawDevice* device) {
    if (device == nullptr) return vn_ret::Refused;
    if (m_strokes.GetCount() == 0) return vn_ret::NotOpen;
    const CDeviceLock lock(*device);
    for (uint32_t i = 0; i < m_strokes.GetEntryCount(); ++i) {
        CPoint origin;
        if (m_strokes.GetEntryBytes(i, &origin) != vn_ret::Success) continue;
        const char* name = i == 0                   ? "FS"
                           : m_names.HasName(i - 1) ? m_names.GetName(i - 1)
                                                    : CNameList::kEmptyName;
        const int32_t number = static_cast<int32_t>(i);
        DefineOne(*device, number, i, origin, name);
        // Entry 0 has no negative twin, as -0 would define symbol 0 twice.
        if (i != 0) DefineOne(*device, -number, i, origin, name);
    }
    return vn_ret::Success;
}

void CQuickSymbolTable::DefineOne(CDrawDevice& device, int32_t number, uint32_t entry, const CPoint& origin,
                                  const char* name) {
    device.AddSymbol(
        CSymbolDef(number, name, origin, CPoint(0, 0), CDoubleRect(0, 0, kSymbolSize, kSymbolSize)));
    // The strokes must be replayed between BeginSymbol and EndSymbol to land in this symbol.
    device.BeginSymbol(number);
    (void)m_strokes.Replay(entry, device);  // Define hands only entries of the table
    device.EndSymbol();
}
