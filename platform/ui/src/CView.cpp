// Views: their document, their frame and their place in the command route.
#include "ui/CView.h"

#include "ui/CDocument.h"
#include "ui/CMDIChildWnd.h"

namespace ui {

// If this was the last view, RemoveView closes the document and may destroy it, so m_document must
// not be used afterwards.
CView::~CView() {
    if (m_document != nullptr) m_document->RemoveView(this);
}

// Null for a view whose widget lies outside any child frame, such as a docked pane.
CMDIChildWnd* CView::GetParentFrame() const {
    for (QWidget* parent = m_widget->parentWidget(); parent != nullptr; parent = parent->parentWidget()) {
        if (auto* frame = dynamic_cast<CMDIChildWnd*>(parent)) return frame;
    }
    return nullptr;
}

void CView::OnUpdate(CView* /*sender*/, intptr_t /*hint*/, void* /*hintObject*/) {}

void CView::AppendRoute(std::vector<CCmdTarget*>& route) {
    route.push_back(this);
    if (m_document != nullptr) m_document->AppendRoute(route);
}

void CView::AttachDocument(CDocument* document) {
    if (m_document == document) return;
    CDocument* const previous = m_document;
    // Changed before RemoveView, which can destroy the previous document when this was its last
    // view.
    m_document = document;
    if (previous != nullptr) previous->RemoveView(this);
    if (document != nullptr) document->AddView(this);
}

}  // namespace ui
