// Fuzz target of stroke tables (line styles, quick symbols, stroke fonts): the table is read as each
// file kind counts it, and every entry is asked for its attribute bytes and replayed into a definition.
// Results are dropped with (void): here only a crash, a hang or a sanitizer report counts.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "vn_device/CDrawDevice.h"
#include "vn_support/CStrokeTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (const CStrokeCount kind : {CStrokeCount::Entries, CStrokeCount::Offsets}) {
        CStrokeTable table(kind);
        if (table.LoadFromBytes(std::span(data, size)) != vn_ret::Success) {
            if (table.GetCount() != 0) std::abort();  // a refused table holds nothing
            continue;
        }
        CDrawDevice device;
        device.AddLineStyle(CSymbolDef(2, "fuzz", CPoint(0, 0), CPoint(8, 0), CDoubleRect(0, 0, 8, 8)));
        for (uint32_t i = 0; i < table.GetEntryCount(); ++i) {
            uint32_t a0 = 0;
            CPoint origin;
            if (table.GetEntryByte(i, &a0) != vn_ret::Success || a0 > 255) std::abort();
            if (table.GetEntryBytes(i, &origin) != vn_ret::Success) std::abort();
            device.BeginLineStyle(2);
            (void)table.Replay(i, device);
            device.EndLineStyle();
        }
        uint32_t ignored = 0;
        if (table.GetEntryByte(table.GetEntryCount(), &ignored) == vn_ret::Success) std::abort();
    }
    return 0;
}
