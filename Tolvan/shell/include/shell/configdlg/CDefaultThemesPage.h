// CDefaultThemesPage (template 122): the layer themes applied to every drawing when it opens, one check
// list for the level themes and one for the fcode themes.
#pragma once

#include "shell/configdlg/CConfigPage.h"

class QListWidget;
class QListWidgetItem;

class CDefaultThemesPage : public CConfigPage {
  public:
    static constexpr int kTemplateId = 122;
    static constexpr int kLevelThemesId = 1000;
    static constexpr int kFcodeThemesId = 1002;

    explicit CDefaultThemesPage(QWidget* parent = nullptr);
    void SetConfig(CConfiguration* configuration) override;

  protected:
    // Themes added on the layer tabs show the next time the page shows.
    void showEvent(QShowEvent* event) override;

  private:
    void Fill();
    // A row's check sets its theme's default flag; this counts as no modification.
    void OnItemChanged(QListWidgetItem* item, bool levels);

    QListWidget* m_levels;
    QListWidget* m_fcodes;
    bool m_loading = false;
};
