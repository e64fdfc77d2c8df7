// What the redline overlays ask of the rest of the application: the map view that shows them, and the
// services through which they make documents, let the user choose files and tell the user what went
// wrong. The map view and the Qt dialogs implement them; the overlay tests use recording fakes.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class CRenderDocument;
class QWidget;
class VN_Document;

// A map view as an overlay list and its items know it: an identity, a parent for dialogs, and the one
// question it asks on their behalf.
class COverlayView {
  public:
    virtual ~COverlayView() = default;
    // Every view of this view's application document is told (hint 1, this view as hint object) that
    // this view's modified redline overlay is about to go; the view that recognises itself offers to save
    // it. Runs synchronously on the user-interface thread.
    virtual void OfferRedlineSave() = 0;
    // The window the overlay dialogs are parented to; may be null.
    virtual QWidget* GetDialogParent() = 0;
};

// One file question of an overlay list.
struct COverlayFileRequest {
    bool save = false;        // a "Save Overlay" dialog (else "Open Overlay")
    std::string folder;       // ANSI: the initial folder; empty: the dialog's own
    std::string initialName;  // ANSI: the initial file name (SaveAs only); empty: none
    QWidget* parent = nullptr;
};

// The services of the overlay lists. Every list and item keeps a reference to the services it was made
// with, which must outlive them. User-interface thread.
class COverlayServices {
  public:
    virtual ~COverlayServices() = default;
    // A new, unopened drawing document; null when none can be had.
    virtual std::unique_ptr<VN_Document> CreateDocument();
    // The document as the views' render threads draw it (CVNRenderDocument); it must not outlive it.
    virtual std::unique_ptr<CRenderDocument> CreateRenderDocument(VN_Document& document);
    // The path (ANSI) the user chose, or nothing when the dialog was cancelled.
    virtual std::optional<std::string> ChooseFile(const COverlayFileRequest& request) = 0;
    // Shows string `stringId` in a message box.
    virtual void ShowMessage(QWidget* parent, uint32_t stringId) = 0;
    // Shows the error stack as it stands (CKorvoErrorDialog).
    virtual void ShowErrors(QWidget* parent) = 0;
};

// The services of the running application: the overlay file dialog, message boxes and the error dialog.
COverlayServices& DefaultOverlayServices();
