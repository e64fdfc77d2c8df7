// COverlayManagerModel: the rules of the Overlay Manager (COverlayManagerDlg) without its widgets: the
// documents of one view's overlay list, the other map views that may share the selected overlay, the
// buttons each kind of item allows, and the actions, each made at once (closing undoes nothing).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "mapview/COverlayList.h"

// What the Overlay Manager knows of the application's map views. User-interface thread.
class COverlayManagerViews {
  public:
    virtual ~COverlayManagerViews() = default;
    // Every map view of the application, by template, document and view; other kinds of view (a
    // document's browse panes) are not listed.
    virtual std::vector<COverlayView*> MapViews() = 0;
    // The caption of the view's frame window (ANSI).
    virtual std::string Caption(COverlayView* view) = 0;
    // Whether the two views show the same application document.
    virtual bool SameDocument(COverlayView* a, COverlayView* b) = 0;
    // WM_ATTACH_OVERLAY, sent: the view adds (`add`) or removes the item, or, with no item, shares the
    // redline overlays of its document's views and redraws. The item may be gone when it returns.
    virtual void Attach(COverlayView* view, COverlayItem* item, bool add) = 0;
};

class COverlayManagerModel {
  public:
    struct DocumentRow {
        COverlayItem* item;
        std::string name;  // the graphics file's path without extension (ANSI)
        bool shown;
    };
    struct ViewRow {
        COverlayView* view;
        std::string caption;
        bool shown;  // the selected item is shown in that view
    };
    // What "Update buttons" leaves enabled; every other control is enabled.
    struct Buttons {
        bool views = true;  // the shared-views list
        bool remove = true;
        bool saveAs = true;
        bool setRedline = true;
        bool operator==(const Buttons&) const = default;
    };

    // `list` (with its owner view) and `views` must outlive the model. Fills the documents.
    COverlayManagerModel(COverlayList& list, COverlayManagerViews& views);

    // The owner view's caption followed by ":".
    std::string Title() const;

    // ---- The two lists ---------------------------------------------------------------------------------
    // The list's items in order, then Update buttons (the first row selected when none is).
    void FillDocuments();
    const std::vector<DocumentRow>& Documents() const { return m_documents; }
    // The selected row (-1: none) and its item (null: none).
    int Selected() const { return m_selected; }
    COverlayItem* SelectedItem() const;
    // A selection change of the document list: Update buttons.
    void Select(int row);
    // The other map views, sorted by caption; empty without a selection or with the own drawing selected.
    const std::vector<ViewRow>& Views() const { return m_views; }
    Buttons GetButtons() const;

    // ---- Actions ---------------------------------------------------------------------------------------
    // A document row's check: the item is shown or hidden, and every view that shows it redraws.
    void SetShown(int row, bool shown);
    // A view row's check: the selected item is added to that view or taken out of it.
    void Share(int viewRow, bool share);
    // "Open..." and "Create...": an overlay file chosen in an open or a save dialog. True when added.
    bool Open(bool create);
    // "Remove": the selected item out of every view that shows it, the owner view included.
    void Remove();
    // "Save As...": the selected item under another name; false when cancelled or the save failed (the
    // row keeps its name).
    bool SaveAs();
    // "Set Redline": the selected item becomes the redline overlay, shown by every view of the owner's
    // document and by no view of another. False, changing nothing, when the former redline overlay was
    // modified and could not be saved (the failure is shown; it stays the redline overlay).
    bool SetRedline();

  private:
    void UpdateButtons();
    void FillViews();

    COverlayList& m_list;
    COverlayManagerViews& m_mapViews;
    std::vector<DocumentRow> m_documents;
    std::vector<ViewRow> m_views;
    int m_selected = -1;
};
