// Fuzz target of the layer archives ("ZEBLYR", "ZEBLYR_USED"). Beyond not crashing: a failed load leaves
// the handler unchanged, and a handler that loaded stores bytes that load back into an equal handler.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "VN_Doc/VN_LayerHandler.h"
#include "archive/Archive.h"

namespace {

std::vector<uint8_t> Store(VN_LayerHandler& h) {
    CArchive out;
    h.Serialize(out);
    h.SerializeUsed(out);
    return out.TakeBuffer();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CArchive in(data, size);
    VN_LayerHandler h;
    h.SetName(1, "before");
    h.SetUnused(2);
    // The layer names file holds two full archives back to back; the workspace cache a used-set archive.
    for (int part = 0; part < 3; ++part) {
        const VN_LayerHandler before(h);
        try {
            if (part < 2) {
                h.Serialize(in);
            } else {
                h.SerializeUsed(in);
            }
        } catch (const CArchiveException&) {
            if (h != before) std::abort();
            break;
        }
    }

    const std::vector<uint8_t> bytes = Store(h);
    CArchive again(bytes.data(), bytes.size());
    VN_LayerHandler back;
    back.Serialize(again);
    back.SerializeUsed(again);
    back.SetAllOn();
    VN_LayerHandler expected(h);
    expected.SetAllOn();
    if (back != expected || again.BytesLeft() != 0) std::abort();
    return 0;
}
