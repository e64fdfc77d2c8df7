// CBrowserFileCodec: the bytes of a browser file (".brs", docs/brs-format.md) from and into a workspace
// root, without touching any file.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

class CWorkspaceObject;
class CWorkspaceRoot;

class CBrowserFileCodec {
  public:
    // The root's record (any item's, for a copy of the root). Throws CArchiveException (cause generic) when
    // the tree nests deeper than the file may, or std::bad_alloc.
    static std::vector<uint8_t> Store(CWorkspaceObject& root);
    // Destroys the root's children and reads the root's record from bytes; false when the bytes end
    // early, hold a malformed string, nest deeper than kMaxNesting, or ask for memory that cannot be had.
    // What was read before a failure stays. The root's path is not touched.
    static bool Load(std::span<const uint8_t> bytes, CWorkspaceRoot& root);
};
