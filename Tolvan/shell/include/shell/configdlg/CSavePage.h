// CSavePage (template 123): which changes the system may write back into a drawing's companion files.
#pragma once

#include <array>

#include "shell/configdlg/CConfigPage.h"

class QCheckBox;

class CSavePage : public CConfigPage {
  public:
    static constexpr int kTemplateId = 123;
    static constexpr int kSaveZoomId = 1050;
    static constexpr int kSavePolygonId = 1051;  // kept in the page, never shown
    static constexpr int kSaveIndexId = 1052;

    explicit CSavePage(QWidget* parent = nullptr);
    void SetConfig(CConfiguration* configuration) override;

  private:
    // A click flips the stored switch, whatever the box showed.
    void Flip(int32_t CConfiguration::*member);

    QCheckBox* m_zoom;
    QCheckBox* m_polygon;
    QCheckBox* m_index;
};
