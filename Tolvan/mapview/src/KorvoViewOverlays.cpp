// The map view's overlays: the overlay cursor, redline overlays shared by the views of a document, the
// Overlay Manager's attach and detach, and the save of a modified redline overlay.
#include "TolvanCore/CZEB_ErrorStack.h"
#include "VN_Doc/VN_Document.h"
#include "mapview/CKorvoView.h"
#include "mapview/CMapViewServices.h"
#include "mapview/ConfigurationDevice.h"
#include "shell/CKorvoDoc.h"
#include "ui/CDocTemplate.h"
#include "ui/CWinApp.h"

// Steps the cursor and reports whether it still points at an overlay; running off the end puts it
// back to 0. With two overlays and the cursor at 0, the first call gives true at 1 and the second
// false at 0. An empty list gives false at once.
bool CKorvoView::NextOverlay() {
    if (++m_overlayCursor < m_overlays.GetItems().size()) return true;
    m_overlayCursor = 0;
    return false;
}

VN_Document* CKorvoView::GetOverlayDocument() {
    const COverlayList::Items& items = m_overlays.GetItems();
    // The list can shrink after the cursor was set, so a cursor past its end falls back to the
    // first overlay before it is used as an index.
    if (m_overlayCursor >= items.size()) m_overlayCursor = 0;
    return items.empty() ? nullptr : &items[m_overlayCursor]->GetDocument();
}

// Goes from the view's document to its template and on to the application. Without an application
// only the document's own template is returned, and without a template the result is empty.
std::vector<ui::CDocTemplate*> CKorvoView::GetApplicationTemplates() const {
    ui::CDocTemplate* own = GetDocument() != nullptr ? GetDocument()->GetDocTemplate() : nullptr;
    ui::CWinApp* app = own != nullptr ? own->GetApp() : nullptr;
    std::vector<ui::CDocTemplate*> templates;
    if (app != nullptr) {
        for (const auto& docTemplate : app->GetDocTemplates())
            templates.push_back(docTemplate.get());
    } else if (own != nullptr) {
        templates.push_back(own);
    }
    return templates;
}

// Works through the documents of these templates one at a time. The first view found with a
// redline document supplies it to the other views of the same document, so redlines don't cross
// between documents.
void CKorvoView::ShareRedlineOverlays() {
    for (ui::CDocTemplate* docTemplate : GetApplicationTemplates()) {
        for (ui::CDocument* document : docTemplate->GetDocuments()) {
            std::vector<CKorvoView*> views;
            for (ui::CView* view : document->GetViews())
                if (auto* mapView = dynamic_cast<CKorvoView*>(view)) views.push_back(mapView);
            const auto holder = std::find_if(views.begin(), views.end(), [](CKorvoView* view) {
                return view->GetOverlayList().GetRedlineDocument() != nullptr;
            });
            if (holder == views.end()) continue;
            for (CKorvoView* view : views) {
                // A view whose list reports nothing taken keeps its cursor and is not redrawn.
                if (!view->GetOverlayList().TakeRedlineFrom((*holder)->GetOverlayList())) continue;
                view->FirstOverlay();
                view->Refresh(true);
            }
        }
    }
    FirstOverlay();
}

// A null item asks for redline sharing and redraws this view whatever came of it; otherwise the
// view is redrawn only if its list changed.
void CKorvoView::OnAttachOverlay(COverlayItem* item, bool add) {
    bool changed = false;
    if (item == nullptr) {
        ShareRedlineOverlays();
        changed = true;
    } else if (add) {
        changed = m_overlays.AddItem(item);
    } else {
        // Its renders go first: the item may go with the list's last reference.
        if (m_overlays.Find(&item->GetDocument()) != nullptr && item->IsShown())
            m_thread->FlushRequests(&item->GetRenderDocument());
        changed = m_overlays.Remove(item);
        FirstOverlay();
    }
    if (changed) Refresh(false);
}

void CKorvoView::OfferRedlineSave() {
    // The hint reaches the views through the document, carrying this view as the hint object so
    // that OnUpdate can tell whose overlay is meant.
    if (GetDocument() != nullptr) GetDocument()->UpdateAllViews(nullptr, kHintSaveRedline, this);
}

void CKorvoView::OnUpdate(ui::CView* sender, intptr_t hint, void* hintObject) {
    // The save hint ends here for the other views too, so it doesn't reach the base class as an
    // ordinary update.
    if (hint == kHintSaveRedline) {
        if (hintObject == this) SaveRedlineOverlay(false);
        return;
    }
    ui::CView::OnUpdate(sender, hint, hintObject);
}

void CKorvoView::SaveRedlineOverlay(bool noPrompt) {
    VN_Document* redline = GetRedlineDocument();
    if (redline == nullptr || !redline->IsModified()) return;
    CMapViewServices& services = MapViewServices();
    if (!noPrompt && !services.AskYesNo(this, kRedlineModifiedText)) {
        // With the flag cleared, a later call returns at the check above and doesn't ask again.
        redline->SetModified(false);  // the changes are dropped
        return;
    }
    // Starts the count from nothing, so that GetErrorCount below reflects this save and not
    // earlier failures.
    ClearErrors();
    // A save that fails pushes the record of each companion that did not save.
    if (redline->Save(nullptr) == vn_ret::Success && GetErrorCount() == 0) return;
    theErrorStack.Push(kSaveError, redline->GetBaseName().GetString(), 0, 0, 0, __LINE__,
                       ConfigError::kModule);
    // The frame closes only when ShowErrors returns false.
    if (!services.ShowErrors(this)) CloseFrame();
}
