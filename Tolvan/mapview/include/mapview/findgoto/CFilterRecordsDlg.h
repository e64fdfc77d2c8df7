// CFilterRecordsDlg: the modal dialog "Filter Records" (306) in which the user chooses the record types a
// database search skips. Its rules are CFilterRecordsModel: every move changes the run's store at once,
// and OK and Cancel only close.
#pragma once

#include <QDialog>

#include "mapview/findgoto/CFilterRecordsModel.h"

class QListWidget;

class CFilterRecordsDlg : public QDialog {
  public:
    static constexpr uint32_t kDialogId = 306;
    static constexpr uint32_t kSearchedId = 1014;
    static constexpr uint32_t kIgnoredId = 1015;
    static constexpr uint32_t kIgnoreId = 1005;
    static constexpr uint32_t kSearchId = 1006;
    static constexpr uint32_t kIgnoreAllId = 1011;
    static constexpr uint32_t kSearchAllId = 1012;

    // `types` and `ignored` must outlive the dialog.
    CFilterRecordsDlg(QWidget* parent, const std::map<int32_t, std::string>& types,
                      std::vector<int32_t>& ignored);

  private:
    void Fill();
    // The ids of the selected rows of `list`.
    static std::vector<int32_t> SelectedIds(const QListWidget* list);

    CFilterRecordsModel m_model;
    QListWidget* m_searched;
    QListWidget* m_ignored;
};
