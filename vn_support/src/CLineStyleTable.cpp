// CLineStyleTable: line-style names and dash patterns recorded as line styles 1, 2, 3, ...
#include "vn_support/CLineStyleTable.h"

#include "SupportFiles.h"
#include "TolvanCore/CZEB_FilePaths.h"
#include "vn_device/CDeviceLock.h"
#include "vn_device/CDrawDevice.h"

// Builds the device's line styles from two files read by SetFile: names first, then dash patterns.
// Define needs the patterns and returns NotOpen without them, but can do without the first name.
// Under the device lock it adds style 1 with no strokes, then one style per pattern that has a
// name.
vn_ret CLineStyleTable::SetFile(const char* path) {
    if (path == nullptr) return vn_ret::Refused;
    try {
        m_path = path;
        if (const vn_ret rc = m_names.Load(CZEB_SetExtension(m_path, "stx").c_str()); rc != vn_ret::Success)
            return rc;
        return m_strokes.Load(CZEB_SetExtension(m_path, "stl").c_str());
    } catch (const std::bad_alloc&) {
        return vn_ret::OutOfMemory;
    }
}

vn_ret CLineStyleTable::Define(CDrawDevice* device) {
    if (device == nullptr) return vn_ret::Refused;
    if (m_strokes.GetCount() == 0) return vn_ret::NotOpen;
    const CDeviceLock lock(*device);
    const char* solidName = m_names.IsEmpty() ? "SOLID" : m_names.GetName(0);
    device->AddLineStyle(CSymbolDef(1, solidName, CPoint(0, 0), CPoint(0, 0), CDoubleRect(0, 0, 0, 0)));
    for (uint32_t i = 0; i < m_strokes.GetEntryCount(); ++i) {
        uint32_t length = 0;
        // A pattern without a name line is left out, and its style number stays unused.
        if (m_strokes.GetEntryByte(i, &length) != vn_ret::Success || !m_names.HasName(i + 1)) continue;
        const int32_t style = static_cast<int32_t>(i) + 2;
        // The pattern length serves as advance and as square range: 40 gives advance (40, 0) and
        // range (0, 0, 40, 40).
        const double l = static_cast<double>(length);
        device->AddLineStyle(CSymbolDef(style, m_names.GetName(i + 1), CPoint(0, 0),
                                        CPoint(static_cast<int32_t>(length), 0), CDoubleRect(0, 0, l, l)));
        device->BeginLineStyle(static_cast<uint32_t>(style));
        (void)m_strokes.Replay(i, *device);  // i lies within the table
        device->EndLineStyle();
    }
    return vn_ret::Success;
}
