// CPolygonsDlg: the modal dialog "Polygons" (237) in which the query run lets the user pick the one
// polygon a query is restricted to. Its rule is CPolygonChoice; the dialog shows the rows and takes the pick.
#pragma once

#include <QDialog>

#include <vector>

#include "query/CPolygonChoice.h"

class QListWidget;

class CPolygonsDlg : public QDialog {
  public:
    static constexpr uint32_t kDialogId = 237;
    static constexpr uint32_t kListId = 1000;
    static constexpr uint32_t kOkId = 1005;

    CPolygonsDlg(QWidget* parent, CRecordCodePage page);

    // The polygons to offer; call before the dialog runs.
    void SetPolygons(const std::vector<VN_Field>& polygons);
    // After Accepted, the chosen polygon alone; after Rejected, the polygons offered.
    void GetChosenPolygons(std::vector<VN_Field>& polygons) const { polygons = m_choice.GetPolygons(); }

    // OK, Enter or a double click: chooses the selected row and closes; without one the dialog stays.
    // (Qt centres a dialog over its parent by itself.)
    void accept() override;

  private:
    CPolygonChoice m_choice;
    QListWidget* m_list;
};
