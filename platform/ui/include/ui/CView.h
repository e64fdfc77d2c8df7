// CView: the part of a window that shows a document. A mixin: the window class derives from its Qt
// widget class and from CView, and hands CView the widget (the map view is a CView_DevGDI).
#pragma once

#include <QWidget>

#include <cstdint>
#include <vector>

#include "ui/CCmdTarget.h"

namespace ui {

class CDocument;
class CMDIChildWnd;

class CView : public CCmdTarget {
  public:
    // `widget` is the window itself; it outlives this base (declare CView after the Qt base).
    explicit CView(QWidget* widget) : m_widget(widget) {}
    // Leaves the document; the document closes when this was its last view.
    ~CView() override;

    QWidget* GetWidget() const { return m_widget; }
    CDocument* GetDocument() const { return m_document; }
    // The child frame the view lies in; null for a view in a docking bar or a dialog.
    CMDIChildWnd* GetParentFrame() const;

    // After the document opened, before the frame is first shown.
    virtual void OnInitialUpdate() {}
    // The document changed (CDocument::UpdateAllViews): `hint` and `hintObject` say what; the base does
    // nothing.
    virtual void OnUpdate(CView* sender, intptr_t hint, void* hintObject);

    // Command route: the view, then its document (and the document's template).
    void AppendRoute(std::vector<CCmdTarget*>& route) override;

    // Moves the view to `document` (null: none); the document it leaves closes when that was its last
    // view. The template attaches the views it makes; a view outside a child frame (a docked pane)
    // joins and leaves documents itself.
    void AttachDocument(CDocument* document);

  private:
    QWidget* const m_widget;
    CDocument* m_document = nullptr;
};

}  // namespace ui
