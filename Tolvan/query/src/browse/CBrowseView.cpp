// The browse list: a record's fields or an element's attributes, the highlights and zooms it asks of its
// map view, and its commands.
#include "query/browse/CBrowseView.h"

#include <QMetaObject>

#include "VN_Doc/VN_Document.h"
#include "VN_Doc/VN_Field.h"
#include "query/CRecordCodePage.h"
#include "query/browse/BrowseListing.h"
#include "query/browse/CBrowseConnectivityView.h"
#include "shell/CKorvoDoc.h"
#include "shell/FrameIds.h"
#include "shell/ShellMessages.h"
#include "ui/AnsiText.h"
#include "vn_draw/CKorvoViewInterface.h"
#include "vn_draw/RenderInterfaces.h"

CBrowseView::CBrowseView(QWidget* parent) : CListViewEx(nullptr, parent) {
    ModifyListExStyle(0, kFullRowSelect | kHeaderDragDrop);
    GetPersistentFont().LoadFromProfile(this, kSection, kFontKey);
    connect(this, &QAbstractItemView::doubleClicked, this, [this] { OnZoomCurrentItem(); });
    RegisterCommands();
}

CBrowseView::~CBrowseView() {
    // Uses the same section and key as the constructor, so the font returns with the next list.
    GetPersistentFont().SaveToProfile(kSection, kFontKey);
}

void CBrowseView::RegisterCommands() {
    OnCommand(ID_BROWSE, [this](uint32_t) { OnBrowse(); });
    // Also enabled for an element whose attributes named a record; the command then moves from the
    // element to that record.
    CCmdTarget::OnUpdate(ID_BROWSE, [this](ui::CCmdUI& cmdUI) { cmdUI.Enable(m_recordNumber != kNoRecord); });
    OnCommand(ID_ZOOM_CURRENT_ITEM, [this](uint32_t) { OnZoomCurrentItem(); });
    OnCommand(ID_SET_FONT, [this](uint32_t) {
        // The tree follows the list's font, just as the list follows a font chosen in the tree.
        if (GetPersistentFont().ChooseFont(this) && m_tree && GetPersistentFont().GetFont())
            m_tree->SetFont(*GetPersistentFont().GetFont());
    });
}

void CBrowseView::SetConnectivityView(CBrowseConnectivityView* tree) {
    m_tree = tree;
}

CBrowseConnectivityView* CBrowseView::GetConnectivityView() const {
    return m_tree;
}

void CBrowseView::SetBrowseFont(const QFont& font) {
    SetFont(font);
    if (m_tree) m_tree->SetFont(font);
}

CKorvoDoc* CBrowseView::GetKorvoDoc() const {
    return dynamic_cast<CKorvoDoc*>(GetDocument());
}

// The lParam is a document only for the two browse messages, so the cast pointer is used for them
// alone and the base class gets the raw value.
intptr_t CBrowseView::OnMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    auto* document = reinterpret_cast<CKorvoDoc*>(lParam);
    if (message == WM_BROWSE_NGR) return OnBrowseNgr(static_cast<uint32_t>(wParam), document);
    if (message == WM_BROWSE_GR) return OnBrowseGr(static_cast<uint32_t>(wParam), document);
    return CListViewEx::OnMessage(message, wParam, lParam);
}

// ---- Browsing ------------------------------------------------------------------------------------------

void CBrowseView::BeginBrowse(CKorvoDoc* document) {
    // First step of both kinds of browse. Callers must change m_recordNumber and m_elementNumber
    // only after it, because the highlights removed below are still named by the old numbers.
    if (GetDocument() != document) AttachDocument(document);
    m_mapViewName = ui::ToAnsi(windowTitle());
    // The previous browse's highlights go, through the map view now named.
    HighlightGr(false);
    HighlightNgr(false);
    if (CListItemModel* rows = GetItemModel()) rows->DeleteAllItems();
}

// Expects a list already emptied by BeginBrowse and given its three columns by LoadColumns.
void CBrowseView::ShowRows(const std::vector<CBrowseRow>& rows) {
    CListItemModel* model = GetItemModel();
    for (size_t i = 0; i < rows.size(); ++i) {
        // The label and value go to the row InsertItem reports, which need not be i.
        const int row = model->InsertItem(static_cast<int>(i), rows[i].number);
        model->SetItemText(row, 1, rows[i].label);
        model->SetItemText(row, 2, rows[i].value);
    }
}

// Shows a record's fields, highlights the record on the map and refills the tree. Returns 0 on
// success or without a document, otherwise the reader's error code.
intptr_t CBrowseView::OnBrowseNgr(uint32_t ngr, CKorvoDoc* document) {
    if (document == nullptr) return 0;
    BeginBrowse(document);
    LoadColumns(kRecordColumnsText);
    VN_Document& core = document->GetCoreDocument();
    std::vector<VN_Field> fields;
    if (const vn_ret rc = core.GetNgrFields(ngr, fields); rc != vn_ret::Success)
        return static_cast<intptr_t>(rc);
    const CBrowseRecordListing listing = ListRecordFields(fields, CRecordCodePage::Of(core));
    if (listing.listField) ModifyListExStyle(0, kNoSortHeader);  // from now on
    ShowRows(listing.rows);
    SetFrameCaption(ui::FromAnsi(listing.caption));
    // Both numbers must be set before HighlightNgr, which sends m_recordNumber. Clearing the
    // element number makes OnZoomCurrentItem go to the record.
    m_recordNumber = ngr;
    m_elementNumber = kNoElement;
    HighlightNgr(true);
    BrowseTree(ngr, document);
    return 0;
}

// Shows an element's attributes, then the connectivity of the record they name. Without a map view
// among the document's views the device stays null and is passed on as such.
intptr_t CBrowseView::OnBrowseGr(uint32_t gr, CKorvoDoc* document) {
    if (document == nullptr) return 0;
    // The first map view's device names the symbols, fonts, colours and line styles it has loaded.
    CDrawDevice* device = nullptr;
    for (ui::CView* view : document->GetViews()) {
        if (auto* map = dynamic_cast<CKorvoViewInterface*>(view)) {
            device = &map->GetRenderDevice().GetDrawDevice();
            break;
        }
    }
    BeginBrowse(document);
    LoadColumns(kAttributeColumnsText);
    // Cleared after BeginBrowse has used the old number and before a read that may fail, so that a
    // failure leaves the Browse command disabled.
    m_recordNumber = kNoRecord;
    std::vector<VN_Field> fields;
    // The reader takes the device's lock itself.
    if (const vn_ret rc = document->GetCoreDocument().GetGrFields(gr, fields, device); rc != vn_ret::Success)
        return static_cast<intptr_t>(rc);
    const CBrowseAttributeListing listing = ListAttributeFields(fields);
    if (listing.caption) SetFrameCaption(ui::FromAnsi(*listing.caption));
    ShowRows(listing.rows);
    // The record comes from the attributes themselves. The map highlight is for the element, while
    // the tree below is filled for this record.
    m_recordNumber = listing.recordNumber;
    m_elementNumber = gr;
    HighlightGr(true);
    BrowseTree(m_recordNumber, document);
    return 0;
}

void CBrowseView::BrowseTree(uint32_t ngr, CKorvoDoc* document) {
    if (!m_tree) return;
    // The tree takes its map view's name from its title when it zooms, so the name is passed on
    // with each browse.
    m_tree->setWindowTitle(ui::FromAnsi(m_mapViewName));
    ui::SendMessage(m_tree, WM_BROWSE_NGR, ngr, reinterpret_cast<intptr_t>(document));
}

// Every highlight and zoom passes here, addressed to the map view by name. Without a document
// nothing is sent and the result is 0.
int CBrowseView::SendToMapView(uint32_t message, int64_t number) {
    CKorvoDoc* document = GetKorvoDoc();
    if (document == nullptr) return 0;
    // Going through intptr_t keeps the sign of a negative number, which the highlight messages use
    // for switching off.
    return document->SendToView(m_mapViewName, message, static_cast<uintptr_t>(static_cast<intptr_t>(number)),
                                reinterpret_cast<intptr_t>(&document->GetCoreDocument()));
}

int CBrowseView::HighlightNgr(bool on) {
    // The sign tells on from off: record 7 is sent as 7 or -7. The number is widened before the
    // minus, since negating a 32-bit unsigned 7 would give 4294967289.
    return SendToMapView(WM_HIGHLIGHT_NGR, on ? int64_t{m_recordNumber} : -int64_t{m_recordNumber});
}

int CBrowseView::HighlightGr(bool on) {
    return SendToMapView(WM_HIGHLIGHT_GR, on ? int64_t{m_elementNumber} : -int64_t{m_elementNumber});
}

int CBrowseView::ZoomToNgr() {
    return SendToMapView(WM_ZOOM_TO_NGR, m_recordNumber);
}

int CBrowseView::ZoomToGr() {
    return SendToMapView(WM_ZOOM_TO_GR, m_elementNumber);
}

void CBrowseView::OnZoomCurrentItem() {
    // An element takes precedence over its record, as both numbers can be set after OnBrowseGr.
    // With neither set nothing is zoomed.
    if (m_elementNumber == kNoElement) {
        if (m_recordNumber != kNoRecord) ZoomToNgr();
    } else {
        ZoomToGr();
    }
}

void CBrowseView::OnBrowse() {
    if (m_recordNumber == kNoRecord) return;
    // Later, as a posted message would be; a document closed meanwhile is not browsed.
    const ui::CDocumentPointer<CKorvoDoc> document(GetKorvoDoc());
    // Copied now, so that the queued call browses the record that was current when the command was
    // given.
    const uint32_t ngr = m_recordNumber;
    QMetaObject::invokeMethod(
        this, [this, document, ngr] { OnBrowseNgr(ngr, document.get()); }, Qt::QueuedConnection);
}

void CBrowseView::focusInEvent(QFocusEvent* event) {
    CListViewEx::focusInEvent(event);
    // The record's highlight follows the focus, going on here and off in focusOutEvent; an
    // element's highlight is left alone.
    HighlightNgr(true);
}

void CBrowseView::focusOutEvent(QFocusEvent* event) {
    CListViewEx::focusOutEvent(event);
    HighlightNgr(false);
}

void CBrowseView::EmptyAndDetach() {
    if (CListItemModel* rows = GetItemModel()) rows->DeleteAllItems();
    AttachDocument(nullptr);
}

// Finds the panes among the document's views through CBrowsePane, and passes over views of other
// kinds.
void EmptyBrowsePanes(ui::CDocument& document) {
    const std::vector<ui::CView*> views = document.GetViews();  // each pane leaves the list
    for (ui::CView* view : views)
        if (auto* pane = dynamic_cast<CBrowsePane*>(view)) pane->EmptyAndDetach();
}
