// The View Configuration dialog's reach into a CKorvoDoc.
#include "shell/configdlg/CKorvoDocViews.h"

#include "shell/CKorvoDoc.h"
#include "ui/CView.h"
#include "vn_draw/CKorvoViewInterface.h"

// Picks the map views out of the document's views by a dynamic_cast, and broadcasts an edited
// configuration to the views.
std::vector<CKorvoViewInterface*> CKorvoDocViews::GetMapViews() {
    std::vector<CKorvoViewInterface*> views;
    for (ui::CView* view : m_document.GetViews()) {
        if (auto* mapView = dynamic_cast<CKorvoViewInterface*>(view)) views.push_back(mapView);
    }
    return views;
}

// The message carries the configuration's address, not a copy, so the object must live until the
// views have handled it.
void CKorvoDocViews::BroadcastApply(const CConfiguration& edited) {
    m_document.BroadcastToViews(WM_APPLY_CONFIG, reinterpret_cast<uintptr_t>(&edited), 0, nullptr, true);
}
