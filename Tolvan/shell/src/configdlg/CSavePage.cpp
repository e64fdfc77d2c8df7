// The Save page: three switches of what a drawing's companion files may receive.
#include "shell/configdlg/CSavePage.h"

#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>

#include "config/CConfiguration.h"

// Lets the user switch SaveZoom, SavePolygon and SaveIndex of a configuration the page does not
// own. SetConfig keeps the pointer and loads the boxes; a click reaches Flip, which changes the
// member and notifies.
CSavePage::CSavePage(QWidget* parent) : CConfigPage(kTemplateId, parent) {
    m_zoom = Named(new QCheckBox(Text(36060), this), kSaveZoomId);
    m_polygon = Named(new QCheckBox(Text(36062), this), kSavePolygonId);
    m_index = Named(new QCheckBox(Text(36064), this), kSaveIndexId);
    auto* polygonNote = new QLabel(Text(36063), this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_zoom);
    layout->addWidget(new QLabel(Text(36061), this));
    layout->addWidget(m_polygon);
    layout->addWidget(polygonNote);
    layout->addWidget(m_index);
    layout->addWidget(new QLabel(Text(36065), this));
    layout->addWidget(new QLabel(Text(36066), this));
    layout->addStretch();
    // User polygons are never saved from here; the switch is still loaded into the hidden box.
    m_polygon->hide();
    polygonNote->hide();
    connect(m_zoom, &QCheckBox::clicked, this, [this] { Flip(&CConfiguration::SaveZoom); });
    connect(m_polygon, &QCheckBox::clicked, this, [this] { Flip(&CConfiguration::SavePolygon); });
    connect(m_index, &QCheckBox::clicked, this, [this] { Flip(&CConfiguration::SaveIndex); });
}

void CSavePage::SetConfig(CConfiguration* configuration) {
    m_config = configuration;
    EnableControls(configuration != nullptr);
    // This has to follow EnableControls, so that the hidden box ends up disabled even when a
    // configuration is set.
    m_polygon->setEnabled(false);
    m_index->setChecked(configuration && configuration->SaveIndex != 0);
    m_zoom->setChecked(configuration && configuration->SaveZoom != 0);
    m_polygon->setChecked(configuration && configuration->SavePolygon != 0);
}

// The pointer to member lets one handler serve the three boxes. It toggles what is stored without
// looking at the box, so box and member stay in step only because SetConfig loaded one from the
// other.
void CSavePage::Flip(int32_t CConfiguration::*member) {
    if (!m_config) return;
    m_config->*member = !(m_config->*member);
    NotifyChanged();
}
