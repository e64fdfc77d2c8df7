// CSelectPage (template 141): the selection rules: whether intelligent and pure graphics can be
// selected, the record types and layer themes that cannot, and the select radius.
#pragma once

#include "shell/configdlg/CConfigPage.h"

class QCheckBox;
class QListWidget;
class QRadioButton;
class QSpinBox;

class CSelectPage : public CConfigPage {
  public:
    static constexpr int kTemplateId = 141;
    static constexpr int kIntelligenceId = 1005;
    static constexpr int kPureGraphicsId = 1006;
    static constexpr int kRecordsId = 1085;
    static constexpr int kLevelsId = 1009;
    static constexpr int kFcodesId = 1010;
    static constexpr int kLayersId = 1001;
    static constexpr int kRadiusEditId = 1111;
    static constexpr int kRadiusSpinId = 1003;
    static constexpr int kMinRadius = 5;
    static constexpr int kMaxRadius = 100;

    explicit CSelectPage(QWidget* parent = nullptr);
    void SetConfig(CConfiguration* configuration) override;

  private:
    void FillRecords();
    // The theme names of the level set (or the fcode set), selected as the stored list names them.
    void FillThemes(bool fcodes);
    void OnRecordsSelected();
    void OnThemesSelected();

    QCheckBox* m_intelligence;
    QCheckBox* m_pureGraphics;
    QListWidget* m_records;
    QRadioButton* m_levels;
    QRadioButton* m_fcodes;
    QListWidget* m_themes;
    QSpinBox* m_radius;
    bool m_loading = false;
};
