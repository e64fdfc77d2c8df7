// CDlgGoto: the Goto dialog (1544), a captionless child of the Find / Goto bar's "Goto" tab: the target
// kind, its prompt and inputs, and Go To. Its rules are CGotoModel; the widget is thin over it.
#pragma once

#include <QWidget>

#include "mapview/findgoto/CGotoModel.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class CDlgGoto : public QWidget {
  public:
    static constexpr uint32_t kDialogId = 1544;
    static constexpr uint32_t kKindsId = 1022;
    static constexpr uint32_t kPromptId = 211;
    static constexpr uint32_t kFirstEditId = 212;
    static constexpr uint32_t kSecondEditId = 1004;
    static constexpr uint32_t kPolygonsId = 1000;
    static constexpr uint32_t kGoToId = 213;

    // `host` must outlive the dialog.
    CDlgGoto(CFindGotoHost& host, QWidget* parent);

    // "Go To" (213): the zoom of the chosen kind on the active map view.
    void GoTo();
    CGotoModel& Model() { return m_model; }

  protected:
    // Enter anywhere posts "Go To"; Esc is the active view's Esc command and closes nothing.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The kind of the selected row of list 1022: its prompt and inputs; for Polygon the polygon list.
    void ApplyKind();

    CGotoModel m_model;
    QListWidget* m_kinds;
    QLabel* m_prompt;
    QLineEdit* m_first;
    QLineEdit* m_second;
    QListWidget* m_polygons;
    QPushButton* m_goTo;
};
