// The Unit page: two radio buttons over "Unit" (0 feet, 1 metres).
#include "shell/configdlg/CUnitPage.h"

#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

#include "config/CConfiguration.h"

// Shows a configuration's Unit as a pair of radio buttons. SetConfig keeps the pointer and loads
// the buttons, and a click goes through Choose, which stores the number and notifies.
CUnitPage::CUnitPage(QWidget* parent) : CConfigPage(kTemplateId, parent) {
    auto* group = new QGroupBox(Text(36215), this);
    m_feet = Named(new QRadioButton(Text(36216), group), kFeetId);
    m_meters = Named(new QRadioButton(Text(36217), group), kMetersId);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(m_feet);
    groupLayout->addWidget(m_meters);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addStretch();
    connect(m_feet, &QRadioButton::clicked, this, [this] { Choose(0); });
    connect(m_meters, &QRadioButton::clicked, this, [this] { Choose(1); });
}

void CUnitPage::SetConfig(CConfiguration* configuration) {
    m_config = configuration;
    EnableControls(configuration != nullptr);
    // With no configuration neither radio is chosen; auto-exclusivity would keep one.
    m_feet->setAutoExclusive(false);
    m_meters->setAutoExclusive(false);
    // A Unit other than 0 or 1 also leaves both buttons clear, and it stays stored until one is
    // clicked.
    m_feet->setChecked(configuration && configuration->Unit == 0);
    m_meters->setChecked(configuration && configuration->Unit == 1);
    m_feet->setAutoExclusive(true);
    m_meters->setAutoExclusive(true);
}

// A click on the button already chosen arrives here too, so a notification does not prove that
// Unit changed.
void CUnitPage::Choose(int unit) {
    if (!m_config) return;
    m_config->Unit = unit;
    NotifyChanged();
}
