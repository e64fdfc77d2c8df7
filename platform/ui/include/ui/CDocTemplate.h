// CDocTemplate: how the application makes a document, its child frame and its view, and the list of
// open documents of one kind (any number of them open at once).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/CCmdTarget.h"

class QWidget;

namespace ui {

class CDocument;
class CMDIChildWnd;
class CMDIFrameWnd;
class CView;
class CWinApp;

class CDocTemplate : public CCmdTarget {
  public:
    // `documentName` titles new documents without a file: "Tolvan" gives "Tolvan1", "Tolvan2", ...
    explicit CDocTemplate(std::string documentName) : m_documentName(std::move(documentName)) {}
    // Closes the documents that are still open.
    ~CDocTemplate() override;

    // Opens `pathName` (ANSI; empty: a new document without a file) in a new child frame of the main
    // window and returns the document, or null when it did not open (the document is gone again). A
    // relative path gets the working directory prefixed and nothing else: the text after a comma names
    // a configuration, which may hold '/' or '\'. A path that is open already activates that
    // document's first frame instead and returns the open document.
    CDocument* OpenDocumentFile(const std::string& pathName, bool makeVisible = true);

    // A further child frame and view of the open `document` (Window New), initially updated and shown;
    // null when there is no main window.
    CMDIChildWnd* CreateNewFrame(CDocument& document);

    // The document whose path name is `pathName` exactly; null when none.
    CDocument* FindDocument(const std::string& pathName) const;
    std::vector<CDocument*> GetDocuments() const;
    // Closes every document, without asking.
    void CloseAllDocuments();

    CWinApp* GetApp() const { return m_app; }

    // The working directory prefixed to a relative `pathName`.
    static std::string FullPathName(const std::string& pathName);

  protected:
    // The three parts of one open document. CreateView returns the view whose widget becomes the
    // frame's widget.
    virtual std::unique_ptr<CDocument> CreateDocument() = 0;
    virtual CMDIChildWnd* CreateFrame();
    virtual CView* CreateView(CDocument& document, QWidget* parent) = 0;

  private:
    // A frame with a new view of `document`, added to the main window; not yet updated or shown.
    CView* AddFrameAndView(CDocument& document, CMDIFrameWnd& mainFrame);

    friend class CWinApp;    // m_app
    friend class CDocument;  // RemoveDocument
    void RemoveDocument(CDocument* document);

    const std::string m_documentName;
    std::vector<std::unique_ptr<CDocument>> m_documents;
    CWinApp* m_app = nullptr;
    int m_untitledCount = 0;
};

// A template over three classes: TDocument default-constructible, TFrame a CMDIChildWnd, TView a
// QWidget and CView constructed from (TDocument&, QWidget* parent).
template <class TDocument, class TFrame, class TView>
class CMultiDocTemplate : public CDocTemplate {
  public:
    using CDocTemplate::CDocTemplate;

  protected:
    std::unique_ptr<CDocument> CreateDocument() override { return std::make_unique<TDocument>(); }
    CMDIChildWnd* CreateFrame() override { return new TFrame; }
    CView* CreateView(CDocument& document, QWidget* parent) override {
        return new TView(static_cast<TDocument&>(document), parent);
    }
};

}  // namespace ui
