// CRenderPage (template 126): which graphic elements and attributes a render draws, one check box per
// switch of the configuration.
#pragma once

#include <cstdint>
#include <vector>

#include "shell/configdlg/CConfigPage.h"

class QCheckBox;

class CRenderPage : public CConfigPage {
  public:
    static constexpr int kTemplateId = 126;

    // One box: its id, its text and the switch it shows.
    struct Switch {
        int id;
        uint32_t textId;
        int32_t CConfiguration::*member;
        bool elements;  // the group "Graphic Elements", else "Attributes"
    };
    static const std::vector<Switch>& Switches();

    explicit CRenderPage(QWidget* parent = nullptr);
    void SetConfig(CConfiguration* configuration) override;

  private:
    std::vector<QCheckBox*> m_boxes;  // in the order of Switches()
};
