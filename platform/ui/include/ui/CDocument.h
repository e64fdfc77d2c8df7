// CDocument: the data of one open file (or of no file), shown by one or more views, each in a child
// frame of the main window. The document closes with its last view.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/CCmdTarget.h"

namespace ui {

class CDocTemplate;
class CMDIChildWnd;
class CView;

class CDocument : public CCmdTarget {
  public:
    CDocument() = default;
    ~CDocument() override;

    // Opening. OnNewDocument makes a document without a file; OnOpenDocument reads `pathName` (the
    // whole text it was opened with, ANSI) and returns false when it could not be opened, after telling
    // the user why. Both run once, after the frame and view exist and before the view's initial update.
    virtual bool OnNewDocument() { return true; }
    virtual bool OnOpenDocument(const std::string& pathName);

    // Whether `frame` may close. The base lets it close when another frame shows the document, and
    // otherwise asks SaveModified (views outside any frame do not count).
    virtual bool CanCloseFrame(CMDIChildWnd* frame);
    // Whether the document may close as far as its unsaved changes go; the base has none to save.
    virtual bool SaveModified() { return true; }
    // Closes every frame of the document (without asking CanCloseFrame) and destroys the document
    // through its template. Runs by itself when the last view goes.
    virtual void OnCloseDocument();

    // The text the document was opened with; `addToRecentFiles` puts it at the top of the application's
    // recent-file list.
    const std::string& GetPathName() const { return m_pathName; }
    void SetPathName(const std::string& pathName, bool addToRecentFiles = true);
    const std::string& GetTitle() const { return m_title; }
    void SetTitle(const std::string& title) { m_title = title; }

    // The document's unsaved-changes flag.
    bool IsModified() const { return m_modified; }
    void SetModifiedFlag(bool modified = true) { m_modified = modified; }

    const std::vector<CView*>& GetViews() const { return m_views; }
    // Calls OnUpdate of every view but `sender`, in view order.
    void UpdateAllViews(CView* sender, intptr_t hint = 0, void* hintObject = nullptr);
    CDocTemplate* GetDocTemplate() const { return m_template; }

    // Command route: the document, then its template.
    void AppendRoute(std::vector<CCmdTarget*>& route) override;

    // Expires when the document is destroyed (see CDocumentPointer).
    std::weak_ptr<const void> GetLifetime() const { return m_lifetime; }

  private:
    friend class CView;         // AddView, RemoveView
    friend class CDocTemplate;  // m_template
    void AddView(CView* view);
    void RemoveView(CView* view);

    std::string m_pathName;
    std::string m_title;
    std::vector<CView*> m_views;  // not owned: each view's frame owns it
    CDocTemplate* m_template = nullptr;
    bool m_closing = false;
    bool m_modified = false;
    std::shared_ptr<const char> m_lifetime = std::make_shared<const char>('\0');
};

// A pointer to a document that reads null once the document is destroyed, as QPointer does for a
// QObject: a window that may outlive the document it was handed (a docked list) holds it so.
template <class T>
class CDocumentPointer {
  public:
    CDocumentPointer() = default;
    explicit CDocumentPointer(T* document)
        : m_document(document),
          m_lifetime(document ? document->GetLifetime() : std::weak_ptr<const void>()) {}

    // The document while it lives; null afterwards (and for an empty pointer).
    T* get() const { return m_lifetime.expired() ? nullptr : m_document; }
    explicit operator bool() const { return get() != nullptr; }

  private:
    T* m_document = nullptr;
    std::weak_ptr<const void> m_lifetime;
};

}  // namespace ui
