// The Connects page: two depth spins (0 to 2000) and three colour spins (0 to 15) with the colours' names.
#include "shell/configdlg/CConnectsPage.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include "config/CConfiguration.h"
#include "ui/AnsiText.h"

// Edits the connects settings of one configuration through five spin boxes, each tied by a member
// pointer to the field it changes. SetConfig fills the spins from a configuration it does not own,
// and OnSpin writes each user change straight back and reports it. The three colour spins also
// have a read-only edit showing the colour's name. The m_loading flag separates filling from user
// input, and no configuration means disabled controls.
CConnectsPage::CConnectsPage(QWidget* parent) : CConfigPage(kTemplateId, parent) {
    const auto nameEdit = [this](int id) {
        auto* edit = Named(new QLineEdit(this), id);
        edit->setReadOnly(true);
        edit->setAlignment(Qt::AlignCenter);
        return edit;
    };
    m_spins[0] = {MakeSpin(kDepthUpSpinId, kDepthUpEditId, kMaxDepth), &CConfiguration::ConnectsDepthUp,
                  nullptr};
    m_spins[1] = {MakeSpin(kDepthDownSpinId, kDepthDownEditId, kMaxDepth), &CConfiguration::ConnectsDepthDown,
                  nullptr};
    m_spins[2] = {MakeSpin(kColorUpSpinId, -1, CConfiguration::kColors - 1), &CConfiguration::ConnectsColorUp,
                  nameEdit(kColorUpNameId)};
    m_spins[3] = {MakeSpin(kColorSelectSpinId, -1, CConfiguration::kColors - 1),
                  &CConfiguration::ConnectsColorSelect, nameEdit(kColorSelectNameId)};
    m_spins[4] = {MakeSpin(kColorDownSpinId, -1, CConfiguration::kColors - 1),
                  &CConfiguration::ConnectsColorDown, nameEdit(kColorDownNameId)};

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(Text(36111), this), 0, 0);
    grid->addWidget(new QLabel(Text(36112), this), 1, 0);
    grid->addWidget(m_spins[0].spin, 1, 1);
    grid->addWidget(new QLabel(Text(36113), this), 2, 0);
    grid->addWidget(m_spins[1].spin, 2, 1);
    grid->addWidget(new QLabel(Text(36080), this), 3, 0);
    // The order must match m_spins[2] to m_spins[4]: up, select, down. Two of the labels are
    // shared with the depth rows.
    const uint32_t colorLabels[] = {36112, 36114, 36113};
    for (int i = 0; i < 3; ++i) {
        grid->addWidget(new QLabel(Text(colorLabels[i]), this), 4 + i, 0);
        grid->addWidget(m_spins[2 + i].name, 4 + i, 1);
        grid->addWidget(m_spins[2 + i].spin, 4 + i, 2);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(Text(36110), this));
    layout->addLayout(grid);
    layout->addStretch();

    for (const Spin& spin : m_spins) {
        // The lambda keeps a reference into m_spins, so the entries must stay in place for the
        // life of the page.
        connect(spin.spin, &QSpinBox::valueChanged, this, [this, &spin](int value) { OnSpin(spin, value); });
    }
}

// An editId of -1 makes the spin's edit read-only, so a colour changes only by stepping. With
// wrapping, a step up from 15 gives 0.
QSpinBox* CConnectsPage::MakeSpin(int spinId, int editId, int maximum) {
    auto* spin = Named(new QSpinBox(this), spinId);
    spin->setRange(0, maximum);
    spin->setWrapping(true);
    spin->setAccelerated(false);
    // A depth is typed in the spin's own edit; text that is no number in range leaves the depth, and
    // leaving the edit shows the stored depth again.
    if (editId >= 0) {
        spin->findChild<QLineEdit*>()->setObjectName(QString::number(editId));
    } else {
        spin->findChild<QLineEdit*>()->setReadOnly(true);
    }
    return spin;
}

void CConnectsPage::SetConfig(CConfiguration* configuration) {
    m_config = configuration;
    EnableControls(configuration != nullptr);
    // setValue emits valueChanged. Without this flag, loading would write to the configuration and
    // count as a change by the user.
    m_loading = true;
    for (const Spin& spin : m_spins) {
        spin.spin->setValue(configuration ? configuration->*spin.member : 0);
        if (spin.name) {
            if (configuration) {
                ShowName(spin);
            } else {
                spin.name->clear();
            }
        }
    }
    m_loading = false;
}

// Needs a configuration, which both callers check. Clamping keeps the index inside ColorName even
// for a stored number out of range.
void CConnectsPage::ShowName(const Spin& spin) {
    const int index = CConfiguration::ClampColorIndex(m_config->*spin.member);
    spin.name->setText(ui::FromAnsi(m_config->ColorName[static_cast<size_t>(index)].GetString()));
}

void CConnectsPage::OnSpin(const Spin& spin, int value) {
    if (m_loading || !m_config) return;
    // The value is stored first, since ShowName reads it back from the configuration and the
    // notice should follow the finished change.
    m_config->*spin.member = value;
    if (spin.name) ShowName(spin);
    NotifyChanged();
}
