// The Find / Goto bar's active map view.
#include "mapview/findgoto/CMapViewFindGotoHost.h"

#include "VN_Doc/VN_Document.h"
#include "mapview/CKorvoView.h"
#include "ui/Messages.h"

// Connects the Find / Goto bar to the real map view. The host finds the active view and wraps it
// in one adapter, which it owns and points at the current view on each request. The adapter
// forwards calls to that view and turns bool results into 1 or 0, while ZoomToPolygon passes its
// number through.
std::string PolygonDisplayName(const VN_Field& polygon, VN_Document& drawing) {
    CZEB_String text;
    (void)polygon.Format(text, false);                           // an untyped field shows empty
    if (!drawing.GetNgfFile().GetAnsiTexts()) text.OemToAnsi();  // records decode to OEM unless "ANSIFonts"
    return text.GetString() != nullptr ? text.GetString() : "";
}

intptr_t CKorvoFindGotoView::SendViewMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    return ui::SendMessage(m_view, message, wParam, lParam);
}

void CKorvoFindGotoView::OnUndoPoint() {
    m_view->OnUndoPoint();
}

const VN_DbFormat* CKorvoFindGotoView::GetDbFormat() const {
    return m_view->GetDbFormat();
}

int32_t CKorvoFindGotoView::ZoomToPoint(int32_t x, int32_t y) {
    return m_view->ZoomToPoint(x, y) ? 1 : 0;
}

int32_t CKorvoFindGotoView::ZoomToPolygon(const std::string& name) {
    return m_view->ZoomToPolygon(name);
}

int32_t CKorvoFindGotoView::ZoomToNgr(int32_t ngr) {
    // The cast keeps the bits: the -1 that CGotoModel passes for an empty field arrives as
    // 4294967295.
    return m_view->DoZoomToNgr(static_cast<uint32_t>(ngr), nullptr) ? 1 : 0;
}

int32_t CKorvoFindGotoView::ZoomToGr(int32_t gr) {
    return m_view->DoZoomToGr(static_cast<uint32_t>(gr), false, nullptr) ? 1 : 0;
}

bool CKorvoFindGotoView::GetPolygonNames(std::vector<std::string>& names) {
    return m_view->GetPolygonNames(names);
}

CFindGotoView* CMapViewFindGotoHost::GetActiveView() {
    auto* view = dynamic_cast<CKorvoView*>(GetActiveKorvoView());
    if (view == nullptr) return nullptr;
    // The adapter is made once and then retargeted, so a pointer from an earlier call also follows
    // the new view. It stays owned by the host.
    if (m_view)
        m_view->SetView(*view);
    else
        m_view = std::make_unique<CKorvoFindGotoView>(*view);
    return m_view.get();
}
