// DrawingInfo: the record in which a document reads and writes its drawing's cached analysis at the
// workspace bar (WM_GET_DRAWING_INFO, WM_SET_DRAWING_INFO, wParam the record's address, lParam 0), and
// CDrawingInfoReceiver, what the window that answers those two messages implements.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "shell/CFileTime.h"

struct DrawingInfo {
    // Mask bits: which fields a request reads or writes.
    static constexpr uint32_t kPath = 1;
    static constexpr uint32_t kConfiguration = 2;
    static constexpr uint32_t kValue = 4;
    static constexpr uint32_t kTime = 8;
    static constexpr uint32_t kBlob = 16;
    static constexpr uint32_t kAll = 31;

    uint32_t mask = 0;
    std::string path;           // the drawing file's full path: the key of the cache
    std::string configuration;  // the configuration last used with the drawing
    int32_t value = 0;          // the quadtree bucket total the analysis found
    CFileTime time;             // when the analysis was stored (UTC)
    // The archived used-sets. A read points into the receiver's own bytes, valid until its entry is
    // replaced or removed; a write is copied.
    std::span<const uint8_t> blob;
};

// The keeper of the drawings' cached analyses (the workspace bar). A window that is one is found by its
// class and receives the two messages; it answers them through these calls (AnswerDrawingInfoMessage).
class CDrawingInfoReceiver {
  public:
    virtual ~CDrawingInfoReceiver() = default;
    // WM_GET_DRAWING_INFO: copies the fields info.mask names from the entry of info.path into info; 1,
    // or 0 with info unchanged when there is none.
    virtual intptr_t GetDrawingInfo(DrawingInfo& info) = 0;
    // WM_SET_DRAWING_INFO: stores the fields info.mask names into the entry of info.path (made when
    // missing); nonzero when stored.
    virtual intptr_t SetDrawingInfo(const DrawingInfo& info) = 0;
};

// For a receiver's message handler: true, with the answer in `result`, when `message` is one of the two
// (wParam then holds the record's address, never null from a document).
bool AnswerDrawingInfoMessage(CDrawingInfoReceiver& receiver, uint32_t message, uintptr_t wParam,
                              intptr_t& result);
