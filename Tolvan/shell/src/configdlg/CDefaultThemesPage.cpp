// The Default Themes page: two check lists over the themes' default flags.
#include "shell/configdlg/CDefaultThemesPage.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>

#include "config/CConfiguration.h"
#include "ui/AnsiText.h"

// Shows the themes of the level and fcode handlers as two sorted check lists, where a check mark
// means that the theme is a default one. Fill rebuilds both lists from the configuration, and
// OnItemChanged writes a toggled check straight back to the matching handler. While m_loading is
// set, OnItemChanged ignores what the lists report, so a rebuild is not taken for an edit.
CDefaultThemesPage::CDefaultThemesPage(QWidget* parent) : CConfigPage(kTemplateId, parent) {
    m_levels = Named(new QListWidget(this), kLevelThemesId);
    m_fcodes = Named(new QListWidget(this), kFcodeThemesId);
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(Text(36170), this), 0, 0, 1, 2);
    grid->addWidget(new QLabel(Text(33661), this), 1, 0);
    grid->addWidget(new QLabel(Text(33662), this), 1, 1);
    grid->addWidget(m_levels, 2, 0);
    grid->addWidget(m_fcodes, 2, 1);
    for (QListWidget* list : {m_levels, m_fcodes}) {
        list->setSortingEnabled(true);
        const bool levels = list == m_levels;
        connect(list, &QListWidget::itemChanged, this,
                [this, levels](QListWidgetItem* item) { OnItemChanged(item, levels); });
    }
}

void CDefaultThemesPage::SetConfig(CConfiguration* configuration) {
    m_config = configuration;
    EnableControls(configuration != nullptr);
    Fill();
}

// CLayersPage adds and removes themes in these same handler members, so the lists are read afresh
// on each show.
void CDefaultThemesPage::showEvent(QShowEvent* event) {
    CConfigPage::showEvent(event);
    Fill();
}

void CDefaultThemesPage::Fill() {
    m_loading = true;
    m_levels->clear();
    m_fcodes->clear();
    if (m_config) {
        for (const bool levels : {true, false}) {
            const VN_LayerHandler& layers = levels ? m_config->LevelLayers : m_config->FcodeLayers;
            QListWidget* list = levels ? m_levels : m_fcodes;
            // Theme numbers start at 1, and the first null name ends the walk.
            for (uint32_t n = 1; const char* name = layers.GetThemeName(n); ++n) {
                auto* item = new QListWidgetItem(ui::FromAnsi(name));
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                item->setCheckState(layers.IsDefaultTheme(name) ? Qt::Checked : Qt::Unchecked);
                list->addItem(item);
            }
        }
    }
    m_loading = false;
}

void CDefaultThemesPage::OnItemChanged(QListWidgetItem* item, bool levels) {
    if (m_loading || !m_config) return;
    VN_LayerHandler& layers = levels ? m_config->LevelLayers : m_config->FcodeLayers;
    // The theme is found by its text and not by its row, since sorting may give the list another
    // order than the handler's.
    layers.SetDefaultTheme(ui::ToAnsi(item->text()).c_str(), item->checkState() == Qt::Checked ? 1 : 0);
}
