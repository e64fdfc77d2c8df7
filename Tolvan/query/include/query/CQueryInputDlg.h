// CQueryInputDlg: the modal prompt "The query requires input for further processing..." (dialog 292) of
// a comparison with "[_USER_INPUT_]" or "[User_Select]". It words which field is matched and how, and
// lists the distinct values of the field that match the edit as the user types; its rule is
// CQueryInputModel, and the query run reads the accepted text.
#pragma once

#include <QDialog>

#include <cstdint>

#include "TolvanCore/CZEB_String.h"
#include "query/CQueryInputModel.h"
#include "query/CQuerySearch.h"

class QLabel;
class QLineEdit;
class QListView;
class QPlainTextEdit;
class CQueryInputList;

class CQueryInputDlg : public QDialog {
  public:
    static constexpr uint32_t kDialogId = 292;
    static constexpr uint32_t kListId = 1044;
    static constexpr uint32_t kValueId = 1045;
    static constexpr uint32_t kCountId = 1217;
    static constexpr uint32_t kPromptId = 1223;

    // The document and format of the request must outlive the dialog. The first search runs here.
    CQueryInputDlg(const CQueryPromptRequest& request, QWidget* parent);
    ~CQueryInputDlg() override;

    // The edit's text (ANSI): after Accepted, what the user accepted.
    CZEB_String GetValueText() const;
    const CQueryInputModel& GetModel() const { return m_model; }

    // The live search for the edit's text (also on every change of the edit and after a pick).
    void UpdateMatches();

  private:
    // A pick in the list: the row's text goes into the edit and the search runs again.
    void OnPick(int row);
    // The edit holds `text` (ANSI), the list the rows found and the count text their number.
    void ShowMatches(const CZEB_String& text);

    CQueryInputModel m_model;
    QLineEdit* m_value;
    QListView* m_list;
    CQueryInputList* m_rows;  // the list's model, a child of the dialog
    QLabel* m_count;
    QPlainTextEdit* m_prompt;
};
