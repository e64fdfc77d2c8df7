// COverlayManagerDlg: the modal dialog "Overlay Manager" (258) over one map view's overlay list: its
// documents with their shown checks, the other map views that share the selected overlay, and Open,
// Create, Remove, Save As and Set Redline. Its rules are COverlayManagerModel; the widget is thin.
#pragma once

#include <QDialog>

#include "mapview/COverlayManagerModel.h"

class CCheckListBoxEx;
class QLabel;
class QListWidget;
class QPushButton;

class COverlayManagerDlg : public QDialog {
  public:
    static constexpr uint32_t kDialogId = 258;
    static constexpr uint32_t kTitleId = 1150;
    static constexpr uint32_t kDocumentsId = 1004;
    static constexpr uint32_t kOpenId = 1005;
    static constexpr uint32_t kCreateId = 1007;
    static constexpr uint32_t kRemoveId = 1006;
    static constexpr uint32_t kSaveAsId = 1009;
    static constexpr uint32_t kSetRedlineId = 1008;
    static constexpr uint32_t kViewsId = 1000;

    // `list` and `views` must outlive the dialog.
    COverlayManagerDlg(COverlayList& list, COverlayManagerViews& views, QWidget* parent);

    COverlayManagerModel& Model() { return m_model; }

  private:
    // Both lists and the buttons from the model.
    void Refresh();
    void RefreshViews();
    void ApplyButtons();

    COverlayManagerModel m_model;
    QLabel* m_title;
    CCheckListBoxEx* m_documents;
    QListWidget* m_views;
    QPushButton* m_remove;
    QPushButton* m_saveAs;
    QPushButton* m_setRedline;
};

// The Overlay Manager's map views in the running application: every CKorvoView of every document,
// captioned by its frame window, reached by WM_ATTACH_OVERLAY.
class CApplicationOverlayViews final : public COverlayManagerViews {
  public:
    // `owner` is the view whose list the dialog edits; its application reaches the other views.
    explicit CApplicationOverlayViews(COverlayView& owner) : m_owner(owner) {}
    std::vector<COverlayView*> MapViews() override;
    std::string Caption(COverlayView* view) override;
    bool SameDocument(COverlayView* a, COverlayView* b) override;
    void Attach(COverlayView* view, COverlayItem* item, bool add) override;

  private:
    COverlayView& m_owner;
};
