// CReportView: the list of the Report bar. It owns the report table of the last query run that asked for
// one and shows it as a virtual list, sorted by a heading click through the table; a double click, Zoom
// Current Item and Browse lead back to the map view that ran the query.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "query/CReportTable.h"
#include "shell/CKorvoDoc.h"
#include "shell/CListViewEx.h"
#include "ui/CDocument.h"

class CReportModel;

class CReportView : public CListViewEx, private CReportListView {
  public:
    // The view's pane id in its bar; its objectName is the id in decimal.
    static constexpr uint32_t kPaneId = 0xE900;

    explicit CReportView(QWidget* parent = nullptr);
    ~CReportView() override;

    // The name of the map view that ran the query ("CKorvoView <n>"), written by the query run before it
    // sends the table.
    void SetMapViewName(std::string name) { m_mapViewName = std::move(name); }
    const std::string& GetMapViewName() const { return m_mapViewName; }

    // WM_SET_REPORT: takes `table` (the old one goes), sorts it on column 0 and shows it, and remembers
    // `document` (held by a guarded pointer: the drawing may close before the report does). A null
    // table empties the list.
    void SetReport(std::unique_ptr<CReportTable> table, CKorvoDoc* document);
    const CReportTable* GetTable() const { return m_table.get(); }
    // The document of the report while it is open; null after it closed.
    CKorvoDoc* GetReportDocument() const { return m_document.get(); }

    // The record of the first selected row; 0 without a table or a selection (or for a row of record 0).
    uint32_t GetSelectedRecord() const;
    // Zoom Current Item (32898) and a double click: WM_ZOOM_TO_NGR(record, 0) to the map view by name.
    void OnZoomCurrentItem();
    // Browse (32839): WM_BROWSE_NGR(record, document) to the map view by name.
    void OnBrowse();

    // Loads the list font from the profile ("Tolvan", "Browse Font").
    void OnInitialUpdate() override;
    // WM_SET_REPORT (wParam the CReportTable, whose ownership passes; lParam the CKorvoDoc); the list's
    // own messages go to the base.
    intptr_t OnMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override;

  private:
    // CReportListView: what the table sets in the list.
    void DeleteAllItems() override;
    void SetColumns(std::vector<CListColumn> columns) override {
        CListViewEx::SetColumns(std::move(columns));
    }
    void SetItemCount(size_t count) override;
    void SetFrameTitle(const std::string& title) override;

    void SendToMapView(uint32_t message, uintptr_t wParam, intptr_t lParam) const;

    CReportModel* m_reportModel;  // the list's model, a child of the list
    std::unique_ptr<CReportTable> m_table;
    ui::CDocumentPointer<CKorvoDoc> m_document;
    std::string m_mapViewName;
};
