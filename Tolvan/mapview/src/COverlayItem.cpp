// Overlay items: the views that show a document, and the redline flag with its save.
#include "mapview/COverlayItem.h"

#include <algorithm>

#include "TolvanCore/CZEB_ErrorStack.h"
#include "VN_Doc/VN_Document.h"
#include "mapview/COverlayServices.h"

// Ties a document to its render document, the views that show it and its redline flag. The item
// either owns the document or refers to one owned elsewhere, which must then outlive it; in the
// owning case the reference is bound to the pointer just moved in, so that member has to be
// initialised first. Giving up the redline flag saves a modified document on the way.
COverlayItem::COverlayItem(std::unique_ptr<VN_Document> document, COverlayServices& services)
    : m_owned(std::move(document)),
      m_document(*m_owned),
      m_services(services),
      m_render(services.CreateRenderDocument(m_document)) {}

COverlayItem::COverlayItem(VN_Document& document, COverlayServices& services)
    : m_document(document), m_services(services), m_render(services.CreateRenderDocument(document)) {}

COverlayItem::~COverlayItem() = default;

bool COverlayItem::AddView(COverlayView* view) {
    if (!HasView(view)) m_views.push_back(view);
    return true;
}

// Null removes all views at once and succeeds; a view that is not listed gives false.
bool COverlayItem::RemoveView(COverlayView* view) {
    if (view == nullptr) {
        m_views.clear();
        return true;
    }
    const auto it = std::find(m_views.begin(), m_views.end(), view);
    if (it == m_views.end()) return false;
    m_views.erase(it);
    return true;
}

bool COverlayItem::HasView(const COverlayView* view) const {
    return std::find(m_views.begin(), m_views.end(), view) != m_views.end();
}

bool COverlayItem::CanBeRedline() const {
    return !m_drawing && m_document.IsOverlay();
}

// False means only that the save failed, and the flag is cleared even then, so a caller who wants
// to keep the redline must set it again. A refused request to set the flag returns true and
// changes nothing.
bool COverlayItem::SetRedline(bool redline) {
    bool saved = true;
    if (!redline) {
        if (m_redline && m_document.IsModified()) {
            QWidget* parent = m_views.empty() ? nullptr : m_views.front()->GetDialogParent();
            saved = SaveOverlayDocument(m_document, nullptr, m_services, parent);
        }
    } else if (!CanBeRedline()) {
        return true;
    }
    m_redline = redline;
    return saved;
}

bool SaveOverlayDocument(VN_Document& document, const char* newPath, COverlayServices& services,
                         QWidget* parent) {
    // Empties the error records first, so that ShowErrors presents those of this save.
    ClearErrors();
    if (document.Save(newPath) == vn_ret::Success) return true;
    services.ShowErrors(parent);
    return false;
}
