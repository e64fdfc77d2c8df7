// 128-bit integers for the few set-up products of the rasterizers that can exceed 64 bits (segment
// lengths of up to 2^33 times clip offsets of up to 2^33). Never used in the per-pixel loops.
#pragma once

namespace gdi::detail {

__extension__ typedef __int128 Int128;

// floor(a / b) and ceil(a / b) for b > 0.
inline Int128 FloorDiv(Int128 a, Int128 b) {
    const Int128 q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}
inline Int128 CeilDiv(Int128 a, Int128 b) {
    const Int128 q = a / b;
    return (a % b != 0 && a > 0) ? q + 1 : q;
}

}  // namespace gdi::detail
