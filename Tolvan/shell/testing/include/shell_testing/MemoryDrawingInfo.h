// An in-memory keeper of drawing analyses for the tests and benchmarks of the document: it answers
// WM_GET_DRAWING_INFO and WM_SET_DRAWING_INFO as the workspace bar does, keyed by path, and lets a test
// read and change what it keeps.
#pragma once

#include <QObject>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "shell/DrawingInfo.h"
#include "ui/Messages.h"

namespace shell_testing {

class MemoryDrawingInfo : public ui::CMessageReceiver<QObject>, public CDrawingInfoReceiver {
  public:
    struct Entry {
        std::string configuration = "<Auto>";
        int32_t value = 0;
        CFileTime time;
        std::vector<uint8_t> blob;
    };

    intptr_t OnMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override;
    intptr_t GetDrawingInfo(DrawingInfo& info) override;
    intptr_t SetDrawingInfo(const DrawingInfo& info) override;

    std::map<std::string, Entry>& Entries() { return m_entries; }
    // Messages answered so far: WM_GET_DRAWING_INFO, WM_SET_DRAWING_INFO and the last SET's mask.
    int gets = 0;
    int sets = 0;
    uint32_t lastSetMask = 0;

  private:
    std::map<std::string, Entry> m_entries;
};

}  // namespace shell_testing
