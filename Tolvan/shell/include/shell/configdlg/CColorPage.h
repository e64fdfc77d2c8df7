// CColorPage (template 121): the sixteen named colours and the colour scheme. CColorPageRules holds what
// the page does to the configuration, tested without a window.
#pragma once

#include <array>
#include <string>

#include "shell/configdlg/CConfigPage.h"
#include "shell/configdlg/ColorRef.h"

class CFilterEdit;
class CTitleTipListBox;
class QPushButton;
class QRadioButton;

class CColorPageRules {
  public:
    static constexpr int kColors = 16;
    enum class Scheme : int32_t { UseColors = 0, BlackOnWhite = 1, WhiteOnBlack = 2 };
    // What the name handling made of a text.
    enum class NameOutcome { Stored, Changed, Blank, Comma };

    // The page's copy of the colours, what Use Colors brings back: the built-in ones while a
    // black-and-white scheme holds only its two colours in ColorValue.
    void Load(CConfiguration& configuration);

    // Row i of the list: "[i]\t<name>".
    static std::string RowText(int index, const std::string& name);

    // The selection moved to `row` (-1: none). A previous colour whose name was emptied gets its
    // built-in name first; an unnamed colour selected gets its built-in name. Returns the name to show
    // in the edit; `changed` is set when a name was repaired into the configuration. Nothing happens
    // under a black-and-white scheme.
    std::string Select(int row, bool& changed);
    // The edit's text for the selected colour, untrimmed: stored trimmed; a blank text or one holding
    // ',' (which would split the stored "Color Name" list) puts back the name the colour had when it
    // was selected. Changed: a new name that differs from the one stored last.
    NameOutcome SetName(const std::string& text);
    // Change... and Reset Selected Color on the selected colour.
    void SetColor(COLORREF color);
    void Reset();
    void SetScheme(Scheme scheme);

    int GetSelected() const { return m_selected; }
    const std::array<COLORREF, kColors>& GetSavedColors() const { return m_saved; }

  private:
    CConfiguration* m_config = nullptr;
    std::array<COLORREF, kColors> m_saved{};
    int m_selected = -1;
    std::string m_lastStored;   // the name last written for the selected colour
    std::string m_atSelection;  // the selected colour's name when it was selected
};

class CColorPage : public CConfigPage {
  public:
    static constexpr int kTemplateId = 121;
    static constexpr int kListId = 1019;
    static constexpr int kNameId = 1076;
    static constexpr int kChangeId = 1078;
    static constexpr int kResetId = 1079;
    static constexpr int kUseColorsId = 1077;
    static constexpr int kBlackOnWhiteId = 1057;
    static constexpr int kWhiteOnBlackId = 1058;

    explicit CColorPage(QWidget* parent = nullptr);
    void SetConfig(CConfiguration* configuration) override;
    // The name edit's Up and Down move the list's selection.
    intptr_t OnMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override;

    const CColorPageRules& GetRules() const { return m_rules; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void FillRows();
    void OnRowChanged(int row);
    void OnNameEdited(const QString& text);
    void OnChange();
    void OnReset();
    void OnScheme(CColorPageRules::Scheme scheme);
    // The list, the name, Change and Reset are usable only with colours of their own.
    void EnableColorControls(bool enable);
    void ShowSelection(int row);

    CColorPageRules m_rules;
    CTitleTipListBox* m_list;
    CFilterEdit* m_name;
    QPushButton* m_change;
    QPushButton* m_reset;
    QRadioButton* m_useColors;
    QRadioButton* m_blackOnWhite;
    QRadioButton* m_whiteOnBlack;
    bool m_loading = false;
};
