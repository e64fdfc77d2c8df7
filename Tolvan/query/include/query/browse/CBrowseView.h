// CBrowseView: the Browse bar's upper pane: the fields of one record, or the attributes of one element,
// listed for the map view that asked, which it tells to highlight and zoom to what it lists.
#pragma once

#include <QPointer>

#include <cstdint>
#include <string>
#include <vector>

#include "query/browse/CBrowsePane.h"
#include "shell/CListViewEx.h"

class CBrowseConnectivityView;
class CKorvoDoc;
struct CBrowseRow;

// The map view name travels as the pane's window text: the bar writes it before each browse, which
// copies it. Every message to the map view goes through CKorvoDoc::SendToView by that name, with lParam
// the core document. User-interface thread only.
class CBrowseView final : public CListViewEx, public CBrowsePane {
  public:
    static constexpr uint32_t kRecordColumnsText = 33743;     // "{25}#,{150}Field,{150}Data"
    static constexpr uint32_t kAttributeColumnsText = 33744;  // "{25}#,{150}Attribute,{150}Value"
    static constexpr uint32_t kNoRecord = 0;                  // the "none" Ngr#
    static constexpr uint32_t kNoElement = 1;                 // the "none" Gr#

    // Report style, full-row selection, movable headings; the font of "Browse Font".
    explicit CBrowseView(QWidget* parent = nullptr);
    // Keeps the font as "Browse Font".
    ~CBrowseView() override;

    // The lower pane, which each browse rebuilds and which shares the font.
    void SetConnectivityView(CBrowseConnectivityView* tree);
    CBrowseConnectivityView* GetConnectivityView() const;
    void SetBrowseFont(const QFont& font);

    // ---- Browsing ----
    // WM_BROWSE_NGR: the record's fields (0, or the reader's vn_ret code with the list left empty).
    intptr_t OnBrowseNgr(uint32_t ngr, CKorvoDoc* document);
    // WM_BROWSE_GR: the element's attributes, read with the first map view's device for the names.
    intptr_t OnBrowseGr(uint32_t gr, CKorvoDoc* document);
    // The map view's answers; 0 without a document. `on` false sends the number negated.
    int HighlightNgr(bool on);
    int HighlightGr(bool on);
    int ZoomToNgr();
    int ZoomToGr();
    // Zoom Current Item (and a double click): the record when no element is listed, else the element.
    void OnZoomCurrentItem();
    // Actions/Browse: the listed record browsed again, later (posted).
    void OnBrowse();

    uint32_t GetRecordNumber() const { return m_recordNumber; }
    uint32_t GetElementNumber() const { return m_elementNumber; }
    const std::string& GetMapViewName() const { return m_mapViewName; }
    CKorvoDoc* GetKorvoDoc() const;

    void EmptyAndDetach() override;
    intptr_t OnMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override;

  protected:
    // The record's highlight follows the pane's focus.
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    void RegisterCommands();
    // Joins `document`'s views (leaving the previous document's) and copies the map view name.
    void BeginBrowse(CKorvoDoc* document);
    void ShowRows(const std::vector<CBrowseRow>& rows);
    int SendToMapView(uint32_t message, int64_t number);
    // The tree shows the connectivity of `ngr`.
    void BrowseTree(uint32_t ngr, CKorvoDoc* document);

    QPointer<CBrowseConnectivityView> m_tree;
    uint32_t m_recordNumber = kNoRecord;
    uint32_t m_elementNumber = kNoElement;
    std::string m_mapViewName;
};
