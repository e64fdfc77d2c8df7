// CLayersPage (template 106, shown twice: the Levels tab on the level set, the Fcodes tab on the fcode
// set): the visible and the hidden layer numbers in two virtual lists, their names, and named themes.
// CLayerActions holds what the buttons do to the layer set, tested without a window.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "shell/CTitleTips.h"
#include "shell/configdlg/CConfigPage.h"

class CLayerListModel;
class CConfigPrompts;
class QCheckBox;
class QGroupBox;
class QLabel;
class QListView;
class QPushButton;
class QRadioButton;
class VN_LayerHandler;

// The layer page's edits of one layer set. The numbers come from the lists' models, never from the rows'
// texts: the unnamed row "12" is number 12 even when another layer is named "12".
struct CLayerActions {
    static void Hide(VN_LayerHandler& layers, const std::vector<int16_t>& numbers);
    static void Show(VN_LayerHandler& layers, const std::vector<int16_t>& numbers);
    // Rename: the prompt and initial value for `number`, then the answer: an empty (trimmed) answer
    // removes the name; a name another number carries is refused (false).
    static std::string RenamePrompt(const VN_LayerHandler& layers, int16_t number);
    static bool Rename(VN_LayerHandler& layers, int16_t number, const std::string& answer);
    // A new theme holding the numbers that are on and used; false when the name is already a theme's,
    // ignoring case.
    static bool AddTheme(VN_LayerHandler& layers, const std::string& name);
    // Double click on a theme: only its numbers are on, or (with Ctrl) they are added to those on.
    static void ApplyTheme(VN_LayerHandler& layers, const std::string& name, bool add);
};

// The theme list; a double click reports whether Ctrl was held, as the event says.
class CThemeList final : public CTitleTipListBox {
  public:
    using CTitleTipListBox::CTitleTipListBox;
    std::function<void(QListWidgetItem* item, bool ctrl)> onDoubleClick;

  protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

class CLayersPage : public CConfigPage {
  public:
    static constexpr int kTemplateId = 106;
    static constexpr int kNamesId = 1011, kNumbersId = 1012, kListAllId = 1017;
    static constexpr int kVisibleLabelId = 1140, kVisibleListId = 1001;
    static constexpr int kHiddenLabelId = 1141, kHiddenListId = 1000;
    static constexpr int kHideId = 1005, kShowId = 1006, kHideAllId = 1007, kShowAllId = 1008;
    static constexpr int kRenameId = 1009, kUnnameId = 1235;
    static constexpr int kThemesGroupId = 1093, kThemesId = 1016;
    static constexpr int kAddThemeId = 1013, kUpdateThemeId = 1015, kDeleteThemeId = 1014;

    // `levels`: the page works on the level set ("Level Themes:", "LevelNames"), else on the fcode set.
    explicit CLayersPage(bool levels, QWidget* parent = nullptr);
    // Whether the drawing's used numbers are known (the dialog edits an open view's configuration):
    // then "List All" can be switched off; otherwise every number is listed.
    void SetUsedLayersAvailable(bool available) { m_usedAvailable = available; }
    void SetConfig(CConfiguration* configuration) override;

    const CLayerListModel& VisibleModel() const { return *m_visibleModel; }
    const CLayerListModel& HiddenModel() const { return *m_hiddenModel; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    VN_LayerHandler* Layers() const;
    int32_t* DisplayChoice() const;
    void Refresh();
    void UpdateButtons();
    void FillThemes();
    std::vector<int16_t> SelectedNumbers(const QListView* list) const;
    void OnHide();
    void OnShow();
    void OnAll(bool show);
    void OnDisplay(bool byNames);
    void OnRename();
    void OnUnname();
    void OnAddTheme();
    void OnUpdateTheme();
    void OnDeleteTheme();
    void OnThemeDoubleClick(QListWidgetItem* item, bool ctrl);
    // The first selected row's number of the list last clicked; false (after the message) when none.
    bool PickNumber(int16_t& number);

    const bool m_levels;
    bool m_usedAvailable = false;
    QRadioButton* m_names;
    QRadioButton* m_numbers;
    QCheckBox* m_listAll;
    QLabel* m_visibleLabel;
    QLabel* m_hiddenLabel;
    QListView* m_visible;
    QListView* m_hidden;
    CLayerListModel* m_visibleModel;
    CLayerListModel* m_hiddenModel;
    QPushButton* m_hide;
    QPushButton* m_show;
    QPushButton* m_hideAll;
    QPushButton* m_showAll;
    QPushButton* m_rename;
    QPushButton* m_unname;
    QGroupBox* m_themesGroup;
    CThemeList* m_themes;
    QPushButton* m_addTheme;
    QPushButton* m_updateTheme;
    QPushButton* m_deleteTheme;
    QListView* m_lastClicked = nullptr;
};
