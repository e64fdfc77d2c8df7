// CBrowserFileCodec: the browser file's bytes through the framework archive.
#include "query/workspace/CBrowserFileCodec.h"

#include <new>

#include "archive/Archive.h"
#include "query/workspace/CWorkspaceRoot.h"

// Turns a workspace tree into bytes and back through the root's one Serialize method, with a
// writing or a reading archive.
std::vector<uint8_t> CBrowserFileCodec::Store(CWorkspaceObject& root) {
    CArchive ar;
    root.Serialize(ar);
    return ar.TakeBuffer();
}

bool CBrowserFileCodec::Load(std::span<const uint8_t> bytes, CWorkspaceRoot& root) {
    root.RemoveChild(nullptr);
    CArchive ar(bytes);
    try {
        root.Serialize(ar);
    } catch (const CArchiveException&) {
        // Nothing here clears root again, so callers must not rely on its contents after false.
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}
