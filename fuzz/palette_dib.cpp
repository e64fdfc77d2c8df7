// Fuzz target: a palette built from a bitmap info block (header and colour table) of hostile bytes.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "vn_device/CPaletteEx.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CPaletteEx palette;
    const std::span<const uint8_t> bytes(data, size);
    if (palette.CreateFromDIB(bytes)) {
        // The entries must have come from inside the block.
        if (palette.IsEmpty() || CPaletteEx::kBitmapHeaderSize + 4 * palette.GetEntryCount() > size)
            std::abort();
        palette.WhiteToBlack();
        palette.MakeMonoWhiteFirst();
    } else if (!palette.IsEmpty()) {
        std::abort();
    }
    return 0;
}
