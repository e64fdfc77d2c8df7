// The Goto dialog's rules.
#include "mapview/findgoto/CGotoModel.h"

#include "kernel/NumberText.h"

// Works out the dialog layout for a kind of goto and turns the typed texts into a zoom on the
// active map view. GoTo parses both texts with ParseGotoNumber, stores the numbers in m_first and
// m_second, and lets m_kind choose the view call. The view is asked of m_host anew in each method
// and may be null.
GotoLayout GotoLayoutOf(GotoKind kind) {
    switch (kind) {
        case GotoKind::Coordinate:
            return {1027, true, true, false};  // "Enter X and Y"
        case GotoKind::Polygon:
            return {1028, false, false, true};  // "Select Polygon"
        case GotoKind::NonGraphicRecord:
            return {1025, true, false, false};  // "Enter NGR #"
        case GotoKind::GraphicRecord:
            return {1026, true, false, false};  // "Enter GR #"
    }
    return {1027, true, true, false};
}

// Dots are dropped rather than read as decimal points, so "1.250" gives 1250. Text that is empty
// or only dots gives -1.
int32_t ParseGotoNumber(std::string_view text) {
    std::string digits;
    digits.reserve(text.size());
    for (char c : text)
        if (c != '.') digits.push_back(c);
    if (digits.empty()) return -1;
    // strtol saturates where the 32-bit accumulation of atol would wrap.
    return kernel::strtol(digits.c_str(), nullptr, 10);
}

std::vector<std::string> CGotoModel::PolygonNames() {
    std::vector<std::string> names;
    // A view can fill the list and still return false, so the names are cleared then.
    if (CFindGotoView* view = m_host.GetActiveView(); view == nullptr || !view->GetPolygonNames(names))
        names.clear();
    return names;
}

int32_t CGotoModel::GoTo(std::string_view firstText, std::string_view secondText,
                         const std::string& polygon) {
    // Both numbers are stored before the view is checked, so they change even when 0 is returned
    // for want of a view.
    m_first = ParseGotoNumber(firstText);
    m_second = ParseGotoNumber(secondText);
    CFindGotoView* view = m_host.GetActiveView();
    if (view == nullptr) return 0;
    switch (m_kind) {
        case GotoKind::Coordinate:
            return view->ZoomToPoint(m_first, m_second);
        case GotoKind::Polygon:
            return view->ZoomToPolygon(polygon);
        case GotoKind::NonGraphicRecord:
            return view->ZoomToNgr(m_first);
        case GotoKind::GraphicRecord:
            return view->ZoomToGr(m_first);
    }
    return 0;
}

void CGotoModel::Escape() {
    if (CFindGotoView* view = m_host.GetActiveView()) view->OnUndoPoint();
}
