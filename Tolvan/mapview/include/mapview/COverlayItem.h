// COverlayItem: one document shown by one or more map views, shared by the overlay lists of all of them:
// the views that show it, whether it is a view's own drawing, whether the views draw it, and whether it
// is the redline overlay that finished redline shapes are written into.
#pragma once

#include <memory>
#include <vector>

#include "shell/CCheckListBoxEx.h"
#include "vn_draw/RenderInterfaces.h"

class COverlayServices;
class COverlayView;
class VN_Document;

// An item lives as long as some overlay list holds it (lists hold it through shared_ptr). It owns the
// document it opened itself and destroys it with itself; a document it was given (the view's own drawing,
// which belongs to the application document) is never destroyed through it.
class COverlayItem final : public CCheckListItemKind, public std::enable_shared_from_this<COverlayItem> {
  public:
    // An item showing a document it owns.
    COverlayItem(std::unique_ptr<VN_Document> document, COverlayServices& services);
    // An item showing a document that stays the caller's; it must outlive the item.
    COverlayItem(VN_Document& document, COverlayServices& services);
    ~COverlayItem() override;
    COverlayItem(const COverlayItem&) = delete;
    COverlayItem& operator=(const COverlayItem&) = delete;

    // The view is listed once, in the order views were added; true.
    bool AddView(COverlayView* view);
    // False when the view was not listed; a null view removes all views (true).
    bool RemoveView(COverlayView* view);
    bool HasView(const COverlayView* view) const;
    const std::vector<COverlayView*>& GetViews() const { return m_views; }

    VN_Document& GetDocument() const { return m_document; }
    // The document as the views' render threads draw it.
    CRenderDocument& GetRenderDocument() { return *m_render; }
    bool IsDrawing() const override { return m_drawing; }
    void SetDrawing(bool drawing) { m_drawing = drawing; }
    bool IsShown() const { return m_shown; }
    void SetShown(bool shown) { m_shown = shown; }
    bool IsRedline() const override { return m_redline; }

    // Never for the own drawing; otherwise only a graphics file that carries the system's signature.
    bool CanBeRedline() const;
    // With false, a modified redline overlay is saved to its own files first; a save that fails is
    // shown (the error stack) and leaves the document modified, and the result is then false. With true,
    // nothing happens unless CanBeRedline. The flag is stored either way; true otherwise.
    bool SetRedline(bool redline);

  private:
    std::unique_ptr<VN_Document> m_owned;  // null for a document that stays the caller's
    VN_Document& m_document;
    COverlayServices& m_services;
    const std::unique_ptr<CRenderDocument> m_render;  // of m_document; goes before it
    std::vector<COverlayView*> m_views;               // not owned
    bool m_drawing = false;
    bool m_shown = true;
    bool m_redline = false;
};

// Clears the error stack, saves `document` (onto its own files for a null path) and shows the stack when
// that fails. True when it was saved. User-interface thread.
bool SaveOverlayDocument(VN_Document& document, const char* newPath, COverlayServices& services,
                         QWidget* parent);
