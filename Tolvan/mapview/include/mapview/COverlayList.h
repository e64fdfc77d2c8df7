// COverlayList: the documents one map view shows, in drawing order: the view's own drawing first, then
// the overlays drawn over it, at most one of which is the redline overlay. It opens overlay files,
// shares items with the lists of other views, removes them and saves them under a new name.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "mapview/COverlayItem.h"
#include "mapview/COverlayServices.h"

// Invariants: the item that makes the list one item long is the own drawing; a document is listed once;
// the own drawing is never the redline overlay; at most one item is. User-interface thread.
class COverlayList {
  public:
    using Items = std::vector<std::shared_ptr<COverlayItem>>;
    // String ids of the list's messages.
    static constexpr uint32_t kFileAlreadyOpenText = 32826;  // "File already open."
    static constexpr uint32_t kNotRedlineFileText = 32827;   // "Redlines cannot be saved to this file."

    // `services` must outlive the list and every item it makes.
    explicit COverlayList(COverlayServices& services = DefaultOverlayServices());
    // Remove(nullptr).
    ~COverlayList();
    COverlayList(const COverlayList&) = delete;
    COverlayList& operator=(const COverlayList&) = delete;

    // The owner view; set before the first item is added. Not owned.
    void SetView(COverlayView* view) { m_view = view; }
    COverlayView* GetView() const { return m_view; }
    void SetOverlayFolder(const std::string& folder) { m_folder = folder; }
    const std::string& GetOverlayFolder() const { return m_folder; }

    const Items& GetItems() const { return m_items; }
    // The document of the first item; null when the list is empty.
    VN_Document* GetDrawing() const;
    // The document of the first redline item; null when none.
    VN_Document* GetRedlineDocument() const;
    COverlayItem* GetRedlineItem() const;
    bool Contains(const VN_Document* document) const;
    // The listed item showing `document`; null when none.
    COverlayItem* Find(const VN_Document* document) const;

    // Adds `document` (which stays the caller's) unless it is listed already; it becomes the redline
    // overlay when the list has none and it can be one. True when listed afterwards.
    bool Open(VN_Document& document);
    // Lets the user choose a file (an "Open Overlay" dialog, else "Save Overlay"; `folder`, when not empty,
    // becomes the overlay folder first) and adds it. The dialog comes back for a file the list shows
    // already and, with `redlineRequired`, for one that cannot receive redlines. True when a document was
    // added; false when the user cancelled or the file set could not be opened (its records are shown).
    bool Open(const std::string& folder, bool openDialog, bool redlineRequired);
    // Adds an item of another view's list; a redline item takes the flag from this list's redline item
    // (which is saved when modified). False when the item's document is listed already.
    bool AddItem(const std::shared_ptr<COverlayItem>& item);
    bool AddItem(COverlayItem* item) { return item != nullptr && AddItem(item->shared_from_this()); }
    // AddItem of the other list's redline item; false for this list itself or without one.
    bool TakeRedlineFrom(const COverlayList& other);
    // Takes the item out of the list (the last view of a modified redline overlay is asked to offer
    // saving it first); the item goes when no list holds it. A null item removes every item, first to
    // last (true). False for an item the list does not hold.
    bool Remove(COverlayItem* item);
    // Lets the user choose a name ("Save Overlay", the item's path as initial name) and saves the item's
    // document there. False when cancelled or when the save failed (its records are shown and the
    // document stays modified).
    bool SaveAs(COverlayItem& item);

  private:
    // Appends the item with the owner view; the first item of the list is the own drawing.
    void Append(const std::shared_ptr<COverlayItem>& item);
    // Appends a new item; it becomes the redline overlay when the list had none and it can be one.
    void AddNew(const std::shared_ptr<COverlayItem>& item);
    // True when the file at `path` (ANSI) is the graphics file of a listed document.
    bool ShowsFile(const std::string& path) const;
    QWidget* DialogParent() const;

    COverlayServices& m_services;
    COverlayView* m_view = nullptr;
    std::string m_folder;
    Items m_items;
};

// The form by which two names of one graphics file compare equal: the file a path names, looked up by
// its exact name and then ignoring case, canonicalised (links and '.' followed). Two files whose names
// differ only in case stay two files.
std::string OverlayFileIdentity(const std::string& path);
