// Overlay lists: adding, opening, sharing, removing and saving the documents one map view shows.
#include "mapview/COverlayList.h"

#include <algorithm>

#include "TolvanCore/CZEB_ErrorStack.h"
#include "TolvanCore/CZEB_FilePaths.h"
#include "VN_Doc/VN_Document.h"

// Keeps the ordered documents one map view shows, as items that several lists can share. The first
// item added to an empty list becomes the drawing, and later ones are overlays, of which one may
// be the redline. Items enter through Open or AddItem, both of which go through Append; they leave
// through Remove, which may first have the view offer to save. File names are compared in
// canonical form, so different spellings of one path count as the same file.
std::string OverlayFileIdentity(const std::string& path) {
    const std::string found = FindFileCaseInsensitive(path);
    return CZEB_CanonicalPath(found.empty() ? path : found);
}

COverlayList::COverlayList(COverlayServices& services) : m_services(services) {}

COverlayList::~COverlayList() {
    // Goes through Remove for each item rather than just dropping the pointers, so save offers are
    // made and shared items forget this view.
    Remove(nullptr);
}

VN_Document* COverlayList::GetDrawing() const {
    return m_items.empty() ? nullptr : &m_items.front()->GetDocument();
}

COverlayItem* COverlayList::GetRedlineItem() const {
    for (const auto& item : m_items)
        if (item->IsRedline()) return item.get();
    return nullptr;
}

VN_Document* COverlayList::GetRedlineDocument() const {
    COverlayItem* item = GetRedlineItem();
    return item != nullptr ? &item->GetDocument() : nullptr;
}

COverlayItem* COverlayList::Find(const VN_Document* document) const {
    // Matches by address: two document objects for the same file are different here, and ShowsFile
    // is the test for that case.
    for (const auto& item : m_items)
        if (&item->GetDocument() == document) return item.get();
    return nullptr;
}

bool COverlayList::Contains(const VN_Document* document) const {
    return Find(document) != nullptr;
}

QWidget* COverlayList::DialogParent() const {
    return m_view != nullptr ? m_view->GetDialogParent() : nullptr;
}

void COverlayList::Append(const std::shared_ptr<COverlayItem>& item) {
    item->AddView(m_view);
    m_items.push_back(item);
    // Being the drawing also bars the item from becoming the redline, through CanBeRedline.
    if (m_items.size() == 1) item->SetDrawing(true);
}

void COverlayList::AddNew(const std::shared_ptr<COverlayItem>& item) {
    const bool hadRedline = GetRedlineItem() != nullptr;
    // Must come before SetRedline: Append marks the first item as the drawing, and without that
    // mark an overlay file opened first would be taken as redline.
    Append(item);
    if (!hadRedline) item->SetRedline(true);  // refused for the own drawing and unsigned files
}

bool COverlayList::Open(VN_Document& document) {
    // Opening a listed document again succeeds without adding a second item.
    if (!Contains(&document)) AddNew(std::make_shared<COverlayItem>(document, m_services));
    return true;
}

bool COverlayList::ShowsFile(const std::string& path) const {
    const std::string chosen = OverlayFileIdentity(path);
    return std::any_of(m_items.begin(), m_items.end(), [&](const auto& item) {
        return OverlayFileIdentity(item->GetDocument().GetGraphicsFile().GetFileName().GetString()) == chosen;
    });
}

bool COverlayList::Open(const std::string& folder, bool openDialog, bool redlineRequired) {
    if (!folder.empty()) m_folder = folder;
    const COverlayFileRequest request{!openDialog, m_folder, {}, DialogParent()};
    // Asks again after a file that is already listed or is not the overlay required. Cancelling or
    // a failed open ends the loop with false.
    for (;;) {
        const std::optional<std::string> path = m_services.ChooseFile(request);
        if (!path) return false;
        // Checked before a document is created, so a listed file is not opened a second time.
        if (ShowsFile(*path)) {
            m_services.ShowMessage(request.parent, kFileAlreadyOpenText);
            continue;
        }
        std::unique_ptr<VN_Document> document = m_services.CreateDocument();
        if (!document) return false;
        ClearErrors();  // what is shown of a failed open is its own records
        if (document->OpenFileSet(path->c_str(), VN_Document::kOpenOverlay) != vn_ret::Success) {
            m_services.ShowErrors(request.parent);
            return false;
        }
        // A new overlay takes its drawing's scale and records database.
        VN_Document* drawing = GetDrawing();
        // Applies only to an overlay whose format id is still 0 under a drawing whose id is not;
        // an overlay with its own format keeps its own scale too.
        if (document->IsOverlay() && document->GetDbFormatId() == 0 && drawing != nullptr &&
            drawing->GetDbFormatId() != 0) {
            (void)document->SetScale(drawing->GetScale());  // the drawing's own scale is never refused
            // A failed write leaves the overlay without a records database, like one made elsewhere.
            (void)document->SetDbFormatId(drawing->GetDbFormatId());
        }
        if (redlineRequired && !document->IsOverlay()) {
            // The document is closed before the message appears, not while the user reads it.
            document.reset();
            m_services.ShowMessage(request.parent, kNotRedlineFileText);
            continue;
        }
        AddNew(std::make_shared<COverlayItem>(std::move(document), m_services));
        return true;
    }
}

bool COverlayList::AddItem(const std::shared_ptr<COverlayItem>& item) {
    if (!item || Contains(&item->GetDocument())) return false;
    // An incoming redline displaces the listed one before it is appended, so the two are never
    // listed as redline together. The displaced item saves its changes as it gives up the flag.
    if (item->IsRedline()) {
        for (const auto& listed : m_items)
            if (listed->IsRedline()) listed->SetRedline(false);
    }
    Append(item);
    return true;
}

bool COverlayList::TakeRedlineFrom(const COverlayList& other) {
    if (&other == this) return false;
    COverlayItem* redline = other.GetRedlineItem();
    return redline != nullptr && AddItem(redline);
}

bool COverlayList::Remove(COverlayItem* item) {
    if (item == nullptr) {
        // Each pass takes the front item out, so the list shrinks until it is empty.
        while (!m_items.empty())
            Remove(m_items.front().get());
        return true;
    }
    const auto it = std::find_if(m_items.begin(), m_items.end(),
                                 [item](const auto& listed) { return listed.get() == item; });
    if (it == m_items.end()) return false;
    // Asked while the item is still listed, so the view still finds it as its redline document.
    if (item->IsRedline() && item->GetDocument().IsModified() && item->GetViews().size() == 1 &&
        item->HasView(m_view) && m_view != nullptr) {
        // Offered only when this is the last view showing the item; with a second view the changes
        // stay open there.
        m_view->OfferRedlineSave();
    }
    // The offer may have changed the list: find the item again.
    const auto again = std::find_if(m_items.begin(), m_items.end(),
                                    [item](const auto& listed) { return listed.get() == item; });
    // An item that vanished during the offer counts as removed.
    if (again == m_items.end()) return true;
    // This copy keeps the item alive past the erase, which may drop the last other reference, so
    // that RemoveView still has an object to work on.
    const std::shared_ptr<COverlayItem> removed = *again;
    m_items.erase(again);
    removed->RemoveView(m_view);
    return true;  // the item goes with the last list that held it
}

bool COverlayList::SaveAs(COverlayItem& item) {
    const std::string base = item.GetDocument().GetBaseName().GetString();
    const std::optional<std::string> path = m_services.ChooseFile({true, m_folder, base, DialogParent()});
    // Cancelling and a failed save both give false; only the failed save has shown errors.
    if (!path) return false;
    return SaveOverlayDocument(item.GetDocument(), path->c_str(), m_services, DialogParent());
}
