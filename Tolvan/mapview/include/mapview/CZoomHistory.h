// CZoomHistory: the views a map view has shown, in the order it reached them, with Previous and Next.
// World rectangles come in two orders: extent order (CBox: left, bottom, right, top; what the device
// zooms to and renders) and frame order (CFrameRect: left, top, right, bottom; what the history, the
// zoom-to-rectangle message and automation pass). Each order has its own type, so they never mix.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "vn_device/CBox.h"

struct CFrameRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    friend bool operator==(const CFrameRect&, const CFrameRect&) = default;
};

// Frame order (l, t, r, b) to extent order (l, b, r, t) and back; the values are not normalised.
inline CBox ToExtent(const CFrameRect& frame) {
    return CBox(frame.left, frame.bottom, frame.right, frame.top);
}
inline CFrameRect ToFrame(const CBox& extent) {
    return CFrameRect{extent.x1, extent.y2, extent.x2, extent.y1};
}

// User-interface thread. The list is never trimmed: it lives as long as its view.
class CZoomHistory {
  public:
    // How the history asks its owner to show an entry (the view sends itself WM_ZOOM_TO_RECT).
    using Owner = std::function<void(const CFrameRect&)>;

    // Empties the list (the cursor at the end) and keeps `owner`.
    void Reset(Owner owner);
    // Appends the rectangle at the end of the list and moves the cursor to it, unless the cursor stands
    // on an equal entry or the history itself is zooming. Entries after the cursor stay.
    void Push(const CFrameRect& rect);
    // One entry back (Next: forward): the owner shows it, and that zoom is not pushed. False, nothing
    // done, when the move is not possible.
    bool Previous();
    bool Next();
    // The cursor stands on an entry other than the first.
    bool CanPrevious() const { return m_cursor < m_entries.size() && m_cursor > 0; }
    // The cursor stands on an entry and another follows it.
    bool CanNext() const { return m_cursor + 1 < m_entries.size(); }

    const std::vector<CFrameRect>& GetEntries() const { return m_entries; }
    // The index of the entry at the cursor; the entry count when the cursor is at the end.
    size_t GetCursor() const { return m_cursor; }

  private:
    bool Show(size_t index);

    std::vector<CFrameRect> m_entries;
    size_t m_cursor = 0;  // m_entries.size(): the end
    Owner m_owner;
    bool m_navigating = false;
};
