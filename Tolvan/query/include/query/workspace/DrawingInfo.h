// DrawingInfo: the record in which the document class reads and writes a drawing's cached analysis in
// the workspace (WM_GET_DRAWING_INFO, WM_SET_DRAWING_INFO).
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "query/workspace/CFileTime.h"

struct DrawingInfo {
    // Mask bits: which fields a request reads or writes.
    static constexpr uint32_t kPath = 1;
    static constexpr uint32_t kConfiguration = 2;
    static constexpr uint32_t kValue = 4;
    static constexpr uint32_t kTime = 8;
    static constexpr uint32_t kBlob = 16;

    uint32_t mask = 0;
    std::string path;           // the drawing file's full path: the key of the cache
    std::string configuration;  // the configuration last used with the drawing
    int32_t value = 0;          // the quadtree bucket total the analysis found
    CFileTime time;             // when the analysis was stored (UTC)
    // The archived used-sets. A read points into the workspace item's own bytes, valid until its blob
    // is replaced or the item destroyed; a write is copied.
    std::span<const uint8_t> blob;
};
