// The Overlay Manager's rules.
#include "mapview/COverlayManagerModel.h"

#include <algorithm>

#include "VN_Doc/VN_Document.h"
#include "kernel/AnsiCase.h"

// Keeps the Overlay Manager's state: a row for each document of the list, the selected row, and a
// row for each other map view the selected document could be shared with. Changes go to the list
// or the item first, and the affected views are then told through Attach. Document rows hold plain
// item pointers, so FillDocuments must run after items were added or removed. It passes through
// UpdateButtons, which settles the selection and refills the view rows.
COverlayManagerModel::COverlayManagerModel(COverlayList& list, COverlayManagerViews& views)
    : m_list(list), m_mapViews(views) {
    FillDocuments();
}

std::string COverlayManagerModel::Title() const {
    return m_list.GetView() != nullptr ? m_mapViews.Caption(m_list.GetView()) + ":" : std::string(":");
}

COverlayItem* COverlayManagerModel::SelectedItem() const {
    // Covers both -1 and a row beyond the end, so callers need only test for null.
    return m_selected >= 0 && m_selected < static_cast<int>(m_documents.size()) ? m_documents[m_selected].item
                                                                                : nullptr;
}

void COverlayManagerModel::FillDocuments() {
    m_documents.clear();
    for (const std::shared_ptr<COverlayItem>& item : m_list.GetItems())
        m_documents.push_back({item.get(), item->GetDocument().GetBaseName().GetString(), item->IsShown()});
    m_selected = -1;  // the emptied control has no selection
    UpdateButtons();
}

void COverlayManagerModel::Select(int row) {
    m_selected = row;
    UpdateButtons();
}

void COverlayManagerModel::UpdateButtons() {
    // A selection that points nowhere falls back to the first row, or to -1 in an empty list;
    // after a refill the first document is therefore selected.
    if (SelectedItem() == nullptr) m_selected = m_documents.empty() ? -1 : 0;
    FillViews();
}

void COverlayManagerModel::FillViews() {
    m_views.clear();
    COverlayItem* item = SelectedItem();
    // The drawing cannot be shared with other views, so it gets no view rows.
    if (item == nullptr || item->IsDrawing()) return;
    for (COverlayView* view : m_mapViews.MapViews())
        if (view != m_list.GetView())
            m_views.push_back({view, m_mapViews.Caption(view), item->HasView(view)});
    // Sorts without regard to case; views with equal captions keep the order in which they were
    // found.
    std::stable_sort(m_views.begin(), m_views.end(), [](const ViewRow& a, const ViewRow& b) {
        return kernel::_stricmp(a.caption.c_str(), b.caption.c_str()) < 0;
    });
}

COverlayManagerModel::Buttons COverlayManagerModel::GetButtons() const {
    Buttons buttons;
    const COverlayItem* item = SelectedItem();
    if (item == nullptr) return buttons;
    // Options are only ever switched off here. The drawing loses all four, since CanBeRedline
    // refuses it as well; the redline overlay keeps remove and save-as; another overlay loses only
    // save-as.
    if (item->IsDrawing()) buttons.views = buttons.remove = false;
    if (!item->CanBeRedline()) buttons.setRedline = buttons.saveAs = false;
    if (item->IsRedline())
        buttons.views = buttons.setRedline = false;
    else
        buttons.saveAs = false;
    return buttons;
}

void COverlayManagerModel::SetShown(int row, bool shown) {
    if (row < 0 || row >= static_cast<int>(m_documents.size())) return;
    COverlayItem* item = m_documents[row].item;
    item->SetShown(shown);
    // Updates the one row instead of refilling, so the selection stays where it is.
    m_documents[row].shown = shown;
    const std::vector<COverlayView*> views = item->GetViews();  // the redraws leave the item's views alone
    for (COverlayView* view : views)
        m_mapViews.Attach(view, nullptr, false);
}

void COverlayManagerModel::Share(int viewRow, bool share) {
    COverlayItem* item = SelectedItem();
    if (item == nullptr || viewRow < 0 || viewRow >= static_cast<int>(m_views.size())) return;
    COverlayView* view = m_views[viewRow].view;
    if (share)
        item->AddView(view);
    else
        item->RemoveView(view);
    // Only this row changes, so the order and the dialog's row numbers still agree.
    m_views[viewRow].shown = share;
    m_mapViews.Attach(view, item, share);  // the owner's list still holds the item: it stays
}

bool COverlayManagerModel::Open(bool create) {
    // The list expects the opposite flag: create asks for a save dialog with a new name, otherwise
    // a file is picked for opening. Overlays are not demanded, so a second drawing may be added
    // too.
    if (!m_list.Open("", !create, false)) return false;
    m_mapViews.Attach(m_list.GetView(), nullptr, false);
    FillDocuments();
    return true;
}

void COverlayManagerModel::Remove() {
    COverlayItem* item = SelectedItem();
    // The drawing stays for as long as its view does.
    if (item == nullptr || item->IsDrawing()) return;
    // The views as they stand: the last of them to let the item go destroys it, so nothing here touches
    // the item once the walk has begun.
    const std::vector<COverlayView*> views = item->GetViews();
    for (COverlayView* view : views)
        m_mapViews.Attach(view, item, false);
    // Replaces the rows at once, because the removed item's pointer in them may no longer be
    // valid.
    FillDocuments();
}

bool COverlayManagerModel::SaveAs() {
    COverlayItem* item = SelectedItem();
    if (item == nullptr) return false;
    const bool saved = m_list.SaveAs(*item);
    // Done even after a failed save; the names are read afresh and the selection returns to the
    // first row.
    FillDocuments();
    return saved;
}

bool COverlayManagerModel::SetRedline() {
    COverlayItem* chosen = SelectedItem();
    for (const std::shared_ptr<COverlayItem>& item : m_list.GetItems()) {
        // The chosen item is passed over: if it is already the redline it keeps the flag and is
        // not saved.
        if (!item->IsRedline() || item.get() == chosen) continue;
        if (!item->SetRedline(false)) {
            // Its changes could not be saved: it stays the redline overlay, so they are not lost.
            item->SetRedline(true);
            UpdateButtons();
            return false;
        }
    }
    // With nothing selected the call only takes the flag from the present redline.
    if (chosen == nullptr) return true;
    chosen->SetRedline(true);
    COverlayView* owner = m_list.GetView();
    // The redline is shown only in views of the owner's document. With the owner and a second
    // window on one map and a third on another, the second gets the item and the third loses it.
    // The owner has no row here and keeps it.
    for (ViewRow& row : m_views) {
        const bool same = m_mapViews.SameDocument(row.view, owner);
        if (same)
            chosen->AddView(row.view);
        else
            chosen->RemoveView(row.view);
        row.shown = same;
        m_mapViews.Attach(row.view, chosen, same);
    }
    // The selection is still valid and stays; only the view rows are built anew.
    UpdateButtons();
    return true;
}
