// The Data Edit page: one switch.
#include "shell/configdlg/CDataEditPage.h"

#include <QCheckBox>
#include <QVBoxLayout>

#include "config/CConfiguration.h"

CDataEditPage::CDataEditPage(QWidget* parent) : CConfigPage(kTemplateId, parent) {
    m_apply = Named(new QCheckBox(Text(36070), this), kApplyId);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_apply);
    layout->addStretch();
    // Every click counts as a change, also one that ends where it started.
    connect(m_apply, &QCheckBox::clicked, this, [this](bool checked) {
        if (!m_config) return;
        m_config->ApplyDataEdit = checked ? 1 : 0;
        NotifyChanged();
    });
}

void CDataEditPage::SetConfig(CConfiguration* configuration) {
    m_config = configuration;
    EnableControls(configuration != nullptr);
    m_apply->setChecked(configuration && configuration->ApplyDataEdit != 0);
}
