// The zoom history of a map view: the list of the views it showed and the cursor of Previous and Next.
#include "mapview/CZoomHistory.h"

#include <utility>

void CZoomHistory::Reset(Owner owner) {
    m_entries.clear();
    m_cursor = 0;
    m_owner = std::move(owner);
    m_navigating = false;
}

void CZoomHistory::Push(const CFrameRect& rect) {
    if (m_navigating) return;
    if (m_cursor < m_entries.size() && m_entries[m_cursor] == rect) return;
    m_entries.push_back(rect);
    m_cursor = m_entries.size() - 1;
}

bool CZoomHistory::Show(size_t index) {
    m_cursor = index;
    // The owner's zoom comes back here as a Push, which the flag ignores.
    m_navigating = true;
    const CFrameRect entry = m_entries[index];
    if (m_owner) m_owner(entry);
    m_navigating = false;
    return true;
}

bool CZoomHistory::Previous() {
    return CanPrevious() && Show(m_cursor - 1);
}

bool CZoomHistory::Next() {
    return CanNext() && Show(m_cursor + 1);
}
