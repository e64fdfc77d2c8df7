// CDlgFind: the Find dialog (226), a captionless child of the Find / Goto bar's "Find" tab: the find
// text with its history, the options, Find Next and Previous, the record-type filter and the progress
// of the active map view's background search. Its rules are CFindModel; the widget is thin over it.
#pragma once

#include <QWidget>

#include "mapview/findgoto/CFindModel.h"

class QCheckBox;
class QComboBox;
class QProgressBar;
class QPushButton;
class QTimer;

class CDlgFind : public QWidget {
  public:
    static constexpr uint32_t kDialogId = 226;
    static constexpr uint32_t kTextId = 218;
    static constexpr uint32_t kProgressId = 1153;
    static constexpr uint32_t kWholeWordId = 223;
    static constexpr uint32_t kMatchCaseId = 222;
    static constexpr uint32_t kSearchGraphicsId = 1006;
    static constexpr uint32_t kSearchDatabaseId = 225;
    static constexpr uint32_t kFindNextId = 1005;
    static constexpr uint32_t kPreviousId = 216;
    static constexpr uint32_t kFilterId = 227;
    static constexpr uint32_t kApplyFilterId = 224;
    static constexpr int kTimerIntervalMs = 10;

    // Reads the options from `profile` and starts the timer; `host`, `stores` and `profile` must outlive
    // the dialog, which writes the options back when it goes.
    CDlgFind(CFindGotoHost& host, CFindStores& stores, kernel::Profile& profile, QWidget* parent);
    ~CDlgFind() override;

    // The keyboard focus into the find-text combo box.
    void FocusText();
    // One tick of the timer (the timer calls it every 10 ms).
    void OnTimer();
    // Find Next (forwards) or Previous (backwards); Enter is Find Next, also while it is disabled.
    void Search(bool backward);

    CFindModel& Model() { return m_model; }

  protected:
    // Enter and Esc anywhere in the dialog.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void UpdateButtons();
    void ReadControls();
    void FillHistory();
    void OnFilter();

    CFindModel m_model;
    kernel::Profile& m_profile;
    QComboBox* m_text;
    QProgressBar* m_progress;
    QCheckBox* m_wholeWord;
    QCheckBox* m_matchCase;
    QCheckBox* m_searchGraphics;
    QCheckBox* m_searchDatabase;
    QCheckBox* m_applyFilter;
    QPushButton* m_findNext;
    QPushButton* m_previous;
    QTimer* m_timer;
};
