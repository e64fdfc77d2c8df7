// Documents: their views, their path name and their closing with the last view.
#include "ui/CDocument.h"

#include <algorithm>

#include "ui/CDocTemplate.h"
#include "ui/CMDIChildWnd.h"
#include "ui/CView.h"
#include "ui/CWinApp.h"

namespace ui {

CDocument::~CDocument() {
    m_lifetime.reset();  // guarded pointers read null from here on
    // Views outlive their document only when it is destroyed without closing (its template went
    // first); they then show no document.
    m_closing = true;
    const std::vector<CView*> views = m_views;
    for (CView* view : views)
        view->AttachDocument(nullptr);
}

bool CDocument::OnOpenDocument(const std::string& /*pathName*/) {
    return true;
}

bool CDocument::CanCloseFrame(CMDIChildWnd* frame) {
    for (CView* view : m_views) {
        // The document stays open in another frame; a view outside any frame (a docked pane) keeps none.
        const CMDIChildWnd* own = view->GetParentFrame();
        if (own != nullptr && own != frame) return true;
    }
    return SaveModified();
}

void CDocument::UpdateAllViews(CView* sender, intptr_t hint, void* hintObject) {
    const std::vector<CView*> views = m_views;  // a view may close while it updates
    for (CView* view : views) {
        if (view != sender) view->OnUpdate(sender, hint, hintObject);
    }
}

void CDocument::OnCloseDocument() {
    if (m_closing) return;
    m_closing = true;
    // Each view goes with its frame; views outside a frame are only let go.
    while (!m_views.empty()) {
        CView* view = m_views.back();
        if (CMDIChildWnd* frame = view->GetParentFrame()) {
            delete frame;  // the view leaves through RemoveView
        } else {
            view->AttachDocument(nullptr);
        }
    }
    if (m_template != nullptr) m_template->RemoveDocument(this);  // destroys this document
}

void CDocument::SetPathName(const std::string& pathName, bool addToRecentFiles) {
    m_pathName = pathName;
    const size_t comma = pathName.rfind(',');
    const size_t end = comma == std::string::npos ? pathName.size() : comma;
    const size_t separator = pathName.find_last_of("/\\", end == 0 ? 0 : end - 1);
    m_title = separator == std::string::npos || separator >= end ? pathName : pathName.substr(separator + 1);
    if (addToRecentFiles && m_template != nullptr && m_template->GetApp() != nullptr) {
        m_template->GetApp()->AddToRecentFileList(pathName);
    }
}

void CDocument::AppendRoute(std::vector<CCmdTarget*>& route) {
    route.push_back(this);
    if (m_template != nullptr) m_template->AppendRoute(route);
}

void CDocument::AddView(CView* view) {
    if (std::find(m_views.begin(), m_views.end(), view) == m_views.end()) m_views.push_back(view);
}

void CDocument::RemoveView(CView* view) {
    const auto it = std::find(m_views.begin(), m_views.end(), view);
    if (it == m_views.end()) return;
    m_views.erase(it);
    if (m_views.empty() && !m_closing) OnCloseDocument();
}

}  // namespace ui
