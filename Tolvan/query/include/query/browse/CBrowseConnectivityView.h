// CBrowseConnectivityView: the Browse bar's lower pane: the connectivity of the record the list shows
// (its type, parents, children and linked elements) as a flat tree whose items browse further.
#pragma once

#include <QIcon>
#include <QPointer>

#include <cstdint>
#include <vector>

#include "query/browse/CBrowsePane.h"
#include "shell/CPersistentFont.h"
#include "ui/Messages.h"

class CBrowseView;
class CKorvoDoc;

// The pane's window text holds the map view name, written by the list at each browse. Each item keeps
// its number and its image (CConnectivityItem). User-interface thread only.
class CBrowseConnectivityView final : public CTreeViewEx, public ui::CMessageTarget, public CBrowsePane {
  public:
    static constexpr uint32_t kNoConnectivityText = 33748;  // "No Connectivity"
    static constexpr int kImageCount = 7;
    // Where each item keeps its number and its image.
    static constexpr int kNumberRole = Qt::UserRole;
    static constexpr int kImageRole = Qt::UserRole + 1;

    explicit CBrowseConnectivityView(QWidget* parent = nullptr);

    // The upper pane, to which the items' actions go and which shares the font.
    void SetListView(CBrowseView* list);
    CKorvoDoc* GetKorvoDoc() const;

    // WM_BROWSE_NGR: the tree of `ngr` (0: "No Connectivity"); 0.
    intptr_t OnBrowseNgr(uint32_t ngr, CKorvoDoc* document);
    // A double click, Actions/Browse and Actions/Attribute on the selected item: the list browses its
    // record (images 0, 4, 5) or its element (6), then zooms to it; both later (posted).
    void OnItemAction();
    // Zoom Current Item: the map view to the selected item's record or element, lParam 0.
    void OnZoomCurrentItem();
    // The selected item's image; CConnectivityItem::kNoImage without one.
    int SelectedImage() const;
    uint32_t SelectedNumber() const;

    void EmptyAndDetach() override;
    intptr_t OnMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override;

  protected:
    bool event(QEvent* event) override;

  private:
    void RegisterCommands();

    QPointer<CBrowseView> m_list;
    std::vector<QIcon> m_images;
};
