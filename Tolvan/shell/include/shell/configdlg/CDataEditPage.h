// CDataEditPage (template 1543): whether the browse and report windows apply data editing.
#pragma once

#include "shell/configdlg/CConfigPage.h"

class QCheckBox;

class CDataEditPage : public CConfigPage {
  public:
    static constexpr int kTemplateId = 1543;
    static constexpr int kApplyId = 1007;

    explicit CDataEditPage(QWidget* parent = nullptr);
    void SetConfig(CConfiguration* configuration) override;

  private:
    QCheckBox* m_apply;
};
