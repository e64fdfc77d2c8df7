// CUnitPage (template 253): the drawing unit, feet or metres.
#pragma once

#include "shell/configdlg/CConfigPage.h"

class QRadioButton;

class CUnitPage : public CConfigPage {
  public:
    static constexpr int kTemplateId = 253;
    // Ids are unique only within a page: CSelectPage and CLayersPage also use 1005 and 1006.
    static constexpr int kFeetId = 1005;
    static constexpr int kMetersId = 1006;

    explicit CUnitPage(QWidget* parent = nullptr);
    // `configuration` is null while the dialog's working copy has an empty name.
    void SetConfig(CConfiguration* configuration) override;

  private:
    void Choose(int unit);

    QRadioButton* m_feet;
    QRadioButton* m_meters;
};
