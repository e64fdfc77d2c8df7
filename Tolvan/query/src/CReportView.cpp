// The report view: the virtual list over the report table, and its way back to the map view.
#include "query/CReportView.h"

#include "shell/FrameIds.h"
#include "shell/ShellMessages.h"
#include "ui/AnsiText.h"

// The rows of the report table as the list reads them; sorted through the table.
class CReportModel final : public CListViewModel {
  public:
    using CListViewModel::CListViewModel;

    // The table is borrowed; CReportView owns it and must clear this pointer before the table goes
    // away.
    void SetTable(CReportTable* table) { m_table = table; }
    void SetItemCount(size_t count) {
        beginResetModel();
        m_itemCount = count;
        endResetModel();
    }

    void SortByColumn(int column) override {
        // A negative column must be stopped here, as the cast to size_t would make it a huge
        // index.
        if (m_table == nullptr || column < 0) return;
        m_table->SortByColumn(static_cast<size_t>(column));
        // The rows keep their places in the list, as a virtual list's selection does; their texts change.
        if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    }

    // The count is held apart from the table and follows only SetItemCount, so it has to be set
    // again whenever the table is exchanged.
    size_t GetRowCount() const override { return m_itemCount; }
    std::string_view GetCellText(size_t row, size_t column) const override {
        return m_table != nullptr ? m_table->CellText(row, column) : std::string_view();
    }

  private:
    CReportTable* m_table = nullptr;
    size_t m_itemCount = 0;
};

// The model is created while the base is being constructed, before any member exists, so it is
// fetched back from the base afterwards. The cast holds because that same object was just made as
// a CReportModel.
CReportView::CReportView(QWidget* parent)
    : CListViewEx(new CReportModel, parent), m_reportModel(static_cast<CReportModel*>(&GetListModel())) {
    // CReportBar::GetView finds the view by this name.
    setObjectName(QString::number(kPaneId));
    SetFullRowSelect(true);
    SetHeaderDragDrop(true);
    connect(this, &QAbstractItemView::doubleClicked, this, [this] { OnZoomCurrentItem(); });

    OnCommand(ID_ZOOM_CURRENT_ITEM, [this](uint32_t) { OnZoomCurrentItem(); });
    OnCommand(ID_BROWSE, [this](uint32_t) { OnBrowse(); });
    for (uint32_t id : {ID_ZOOM_CURRENT_ITEM, ID_BROWSE})
        CCmdTarget::OnUpdate(id, [this](ui::CCmdUI& cmdUI) { cmdUI.Enable(GetSelectedRecord() != 0); });
}

CReportView::~CReportView() {
    // Members are destroyed before the base class, so the model drops the table before m_table
    // frees it.
    m_reportModel->SetTable(nullptr);
}

void CReportView::OnInitialUpdate() {
    GetPersistentFont().LoadFromProfile(this, "Tolvan", "Browse Font");
}

intptr_t CReportView::OnMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (message != WM_SET_REPORT) return CListViewEx::OnMessage(message, wParam, lParam);
    // The message hands over ownership: wParam must be a table made with new, and the sender must
    // not use or delete it afterwards.
    SetReport(std::unique_ptr<CReportTable>(reinterpret_cast<CReportTable*>(wParam)),
              reinterpret_cast<CKorvoDoc*>(lParam));
    return 0;
}

// Exchanges the table in a fixed order: the model is detached and emptied before the assignment
// destroys the old table. A null table leaves the list empty.
void CReportView::SetReport(std::unique_ptr<CReportTable> table, CKorvoDoc* document) {
    m_document = ui::CDocumentPointer<CKorvoDoc>(document);
    m_reportModel->SetTable(nullptr);  // nothing reads the old table from here on
    DeleteAllItems();
    m_table = std::move(table);
    m_reportModel->SetTable(m_table.get());
    if (!m_table) return;
    // Sorted before the list is filled, so the rows first appear ordered by the first column.
    // FillListView then calls back into this view for columns, row count and caption.
    m_table->SortByColumn(0);
    m_table->FillListView(*this);
}

void CReportView::DeleteAllItems() {
    clearSelection();
    m_reportModel->SetItemCount(0);
}

void CReportView::SetItemCount(size_t count) {
    m_reportModel->SetItemCount(count);
}

void CReportView::SetFrameTitle(const std::string& title) {
    SetFrameCaption(ui::FromAnsi(title));
}

// With several rows selected, only the first one GetSelectedRows returns counts; 0 stands for no
// table or no selection, and the commands are disabled on it.
uint32_t CReportView::GetSelectedRecord() const {
    if (!m_table) return 0;
    const std::vector<size_t> rows = GetSelectedRows();
    return rows.empty() ? 0 : m_table->GetRowId(rows.front());
}

void CReportView::SendToMapView(uint32_t message, uintptr_t wParam, intptr_t lParam) const {
    // Without a document the message is simply dropped.
    if (CKorvoDoc* document = m_document.get()) document->SendToView(m_mapViewName, message, wParam, lParam);
}

void CReportView::OnZoomCurrentItem() {
    const uint32_t record = GetSelectedRecord();
    if (record != 0) SendToMapView(WM_ZOOM_TO_NGR, record, 0);
}

void CReportView::OnBrowse() {
    const uint32_t record = GetSelectedRecord();
    if (record != 0) SendToMapView(WM_BROWSE_NGR, record, reinterpret_cast<intptr_t>(m_document.get()));
}
