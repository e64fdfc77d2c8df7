// Document templates: opening a path name (or none) into a document, a child frame and a view.
#include "ui/CDocTemplate.h"

#include <QDir>

#include <algorithm>

#include "ui/AnsiText.h"
#include "ui/CDocument.h"
#include "ui/CMDIChildWnd.h"
#include "ui/CMDIFrameWnd.h"
#include "ui/CView.h"
#include "ui/CWinApp.h"

namespace ui {

// Closing each document here deletes its frames and views while the template is still whole,
// because OnCloseDocument ends by calling RemoveDocument on it.
CDocTemplate::~CDocTemplate() {
    CloseAllDocuments();
}

// An empty name stays empty, which OpenDocumentFile takes as a request for an untitled document.
// With /maps as the current folder, "plan.grf" becomes "/maps/plan.grf"; nothing else in the text
// is resolved or shortened.
std::string CDocTemplate::FullPathName(const std::string& pathName) {
    if (pathName.empty() || pathName.front() == '/') return pathName;
    return ToAnsi(QDir::currentPath()) + "/" + pathName;
}

// Compares whole path names byte for byte, so callers pass the result of FullPathName.
CDocument* CDocTemplate::FindDocument(const std::string& pathName) const {
    for (const auto& document : m_documents) {
        if (document->GetPathName() == pathName) return document.get();
    }
    return nullptr;
}

std::vector<CDocument*> CDocTemplate::GetDocuments() const {
    std::vector<CDocument*> documents;
    for (const auto& document : m_documents)
        documents.push_back(document.get());
    return documents;
}

// Each OnCloseDocument takes its document out of m_documents through RemoveDocument, and that is
// what ends the loop. CanCloseFrame is not asked on this path.
void CDocTemplate::CloseAllDocuments() {
    while (!m_documents.empty())
        m_documents.back()->OnCloseDocument();
}

CMDIChildWnd* CDocTemplate::CreateFrame() {
    return new CMDIChildWnd;
}

CDocument* CDocTemplate::OpenDocumentFile(const std::string& pathName, bool makeVisible) {
    const std::string fullPath = FullPathName(pathName);
    if (!fullPath.empty()) {
        // A file that is already open gets no second document: the frame of its first view is
        // activated, whatever makeVisible says.
        if (CDocument* open = FindDocument(fullPath)) {
            if (!open->GetViews().empty()) {
                if (CMDIChildWnd* frame = open->GetViews().front()->GetParentFrame()) frame->ActivateFrame();
            }
            return open;
        }
    }
    // Checked before anything is created, so this return leaves nothing to undo.
    CMDIFrameWnd* mainFrame = m_app != nullptr ? m_app->GetMainFrame() : nullptr;
    if (mainFrame == nullptr) return nullptr;

    m_documents.push_back(CreateDocument());
    CDocument* document = m_documents.back().get();
    // Needed before any step that can fail: OnCloseDocument reaches RemoveDocument only through
    // this pointer.
    document->m_template = this;
    CView* view = AddFrameAndView(*document, *mainFrame);
    CMDIChildWnd* frame = view->GetParentFrame();

    bool opened;
    if (fullPath.empty()) {
        // The count rises even when OnNewDocument then fails, so a number is not given out twice.
        document->SetTitle(m_documentName + std::to_string(++m_untitledCount));
        opened = document->OnNewDocument();
    } else {
        opened = document->OnOpenDocument(fullPath);
        // Set only after a successful open, so a file that failed gives no title and is not passed
        // on to the recent files from here.
        if (opened) document->SetPathName(fullPath);
    }
    if (!opened) {
        document->OnCloseDocument();  // the frame, the view and the document go
        return nullptr;
    }
    // The view is initialised once the document has its content and before the frame is shown.
    view->OnInitialUpdate();
    if (makeVisible) frame->ActivateFrame(CMDIChildWnd::kShowDefault);
    return document;
}

// Order matters: setWidget puts the view's widget under the frame, which is how GetParentFrame
// finds it later, and AttachDocument then enters the view in the document's list. The caller still
// has to call OnInitialUpdate and show the frame.
CView* CDocTemplate::AddFrameAndView(CDocument& document, CMDIFrameWnd& mainFrame) {
    CMDIChildWnd* frame = CreateFrame();
    mainFrame.AddChild(frame);
    CView* view = CreateView(document, frame);
    frame->setWidget(view->GetWidget());
    frame->m_view = view;
    view->AttachDocument(&document);
    return view;
}

// Adds another frame and view to a document that is already loaded. CanCloseFrame then lets either
// frame close without SaveModified while the other is open.
CMDIChildWnd* CDocTemplate::CreateNewFrame(CDocument& document) {
    CMDIFrameWnd* mainFrame = m_app != nullptr ? m_app->GetMainFrame() : nullptr;
    if (mainFrame == nullptr) return nullptr;
    CView* view = AddFrameAndView(document, *mainFrame);
    view->OnInitialUpdate();
    CMDIChildWnd* frame = view->GetParentFrame();
    frame->ActivateFrame(CMDIChildWnd::kShowDefault);
    return frame;
}

// The document is destroyed when this returns, so the caller must not touch it afterwards. A
// document that is not in the list is ignored.
void CDocTemplate::RemoveDocument(CDocument* document) {
    const auto it = std::find_if(m_documents.begin(), m_documents.end(),
                                 [document](const auto& owned) { return owned.get() == document; });
    if (it == m_documents.end()) return;
    // Out of the list first: the document's destructor must not find itself there.
    std::unique_ptr<CDocument> closing = std::move(*it);
    m_documents.erase(it);
}

}  // namespace ui
