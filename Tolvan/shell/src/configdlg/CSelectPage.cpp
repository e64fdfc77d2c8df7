// The Select page: the intelligence filter, the record types and layer themes that cannot be selected,
// and the radius.
#include "shell/configdlg/CSelectPage.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

#include "config/CConfiguration.h"
#include "kernel/NumberText.h"
#include "ui/AnsiText.h"

namespace {

// Edits a configuration's selection settings through two switches, two multi-selection lists and a
// radius. SetConfig loads the controls, and the handlers write changes back through the same
// pointer and notify. The theme list serves two sets, levels and fcodes, and the radio buttons
// decide which one is shown and stored. m_loading is up while code changes the controls, because
// the list and spin signals fire then too, and a half-filled list would otherwise overwrite the
// stored selection.
bool Holds(const std::vector<CZEB_String>& list, const char* text) {
    return std::any_of(list.begin(), list.end(), [text](const CZEB_String& entry) { return entry == text; });
}

}  // namespace

CSelectPage::CSelectPage(QWidget* parent) : CConfigPage(kTemplateId, parent) {
    m_intelligence = Named(new QCheckBox(Text(36201), this), kIntelligenceId);
    m_pureGraphics = Named(new QCheckBox(Text(36202), this), kPureGraphicsId);
    m_records = Named(new QListWidget(this), kRecordsId);
    m_records->setSortingEnabled(true);
    m_records->setSelectionMode(QAbstractItemView::MultiSelection);
    m_levels = Named(new QRadioButton(Text(36205), this), kLevelsId);
    m_fcodes = Named(new QRadioButton(Text(36206), this), kFcodesId);
    m_themes = Named(new QListWidget(this), kLayersId);
    m_themes->setSortingEnabled(true);
    m_themes->setSelectionMode(QAbstractItemView::MultiSelection);
    m_radius = Named(new QSpinBox(this), kRadiusSpinId);
    m_radius->setRange(kMinRadius, kMaxRadius);
    // Stepping up from kMaxRadius goes on at kMinRadius, and stepping down from kMinRadius at
    // kMaxRadius.
    m_radius->setWrapping(true);
    m_radius->setAccelerated(false);
    // The line edit inside the spin box gets an object name of its own, so that it can be found by
    // number like the other controls.
    m_radius->findChild<QLineEdit*>()->setObjectName(QString::number(kRadiusEditId));

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(Text(36200), this), 0, 0);
    grid->addWidget(m_intelligence, 1, 0);
    grid->addWidget(m_pureGraphics, 2, 0);
    grid->addWidget(new QLabel(Text(36203), this), 3, 0);
    grid->addWidget(m_records, 4, 0);
    grid->addWidget(new QLabel(Text(36204), this), 0, 1);
    grid->addWidget(m_levels, 1, 1);
    grid->addWidget(m_fcodes, 2, 1);
    grid->addWidget(new QLabel(Text(36207), this), 3, 1);
    grid->addWidget(m_themes, 4, 1);
    auto* radius = new QHBoxLayout;
    radius->addWidget(new QLabel(Text(36208), this));
    radius->addWidget(new QLabel(Text(36209), this));
    radius->addWidget(m_radius);
    grid->addLayout(radius, 5, 0, 1, 2);

    connect(m_intelligence, &QCheckBox::clicked, this, [this](bool checked) {
        if (!m_config) return;
        m_config->SelectIntelligence = checked ? 1 : 0;
        // The records can be chosen only while this switch is on, the same rule SetConfig applies
        // on loading. Switching it off leaves SelRecords as it is.
        m_records->setEnabled(checked);
        NotifyChanged();
    });
    connect(m_pureGraphics, &QCheckBox::clicked, this, [this](bool checked) {
        if (!m_config) return;
        m_config->SelectPureGraphic = checked ? 1 : 0;
        NotifyChanged();
    });
    // clicked does not fire for setChecked, which is why SetConfig calls FillThemes itself after
    // setting the button.
    connect(m_levels, &QRadioButton::clicked, this, [this] { FillThemes(false); });
    connect(m_fcodes, &QRadioButton::clicked, this, [this] { FillThemes(true); });
    connect(m_records, &QListWidget::itemSelectionChanged, this, &CSelectPage::OnRecordsSelected);
    connect(m_themes, &QListWidget::itemSelectionChanged, this, &CSelectPage::OnThemesSelected);
    // The spin holds typed text within 5 to 100, and shows the stored radius again when it is left.
    connect(m_radius, &QSpinBox::valueChanged, this, [this](int value) {
        if (m_loading || !m_config) return;
        m_config->SelectRadius = value;
        NotifyChanged();
    });
}

void CSelectPage::SetConfig(CConfiguration* configuration) {
    m_config = configuration;
    m_loading = true;
    EnableControls(configuration != nullptr);
    if (!configuration) {
        m_intelligence->setChecked(true);
        m_pureGraphics->setChecked(true);
        m_records->clear();
        m_themes->clear();
        m_levels->setChecked(true);
        m_radius->setValue(kMinRadius);
        m_loading = false;
        return;
    }
    m_pureGraphics->setChecked(configuration->SelectPureGraphic != 0);
    m_intelligence->setChecked(configuration->SelectIntelligence != 0);
    m_records->setEnabled(configuration->SelectIntelligence != 0);
    // setValue clamps to the range: a stored 3 is shown as 5. As m_loading is up, the stored
    // number does not change with it.
    m_radius->setValue(configuration->SelectRadius);
    // The fill methods raise and lower the flag themselves, so it cannot be held up across them.
    m_loading = false;
    FillRecords();
    // Each load starts on the levels. The button and the argument of FillThemes must agree, since
    // OnThemesSelected picks the list to overwrite by the button.
    m_levels->setChecked(true);
    FillThemes(false);
}

// Needs a configuration: m_config is used unchecked, and SetConfig calls this only after its null
// case has returned.
void CSelectPage::FillRecords() {
    m_loading = true;
    m_records->clear();
    const VN_DbFormat& format = m_config->DbFormat;
    size_t found = 0;
    // Ids are probed upwards from 0 until every table is found: with tables 3 and 7 the loop ends
    // after id 7. id is wider than 16 bits because a uint16_t would wrap from 0xFFFF to 0 and
    // never end the loop by its limit.
    for (uint32_t id = 0; found < format.GetTableCount() && id <= 0xFFFF; ++id) {
        if (!format.HasTable(static_cast<uint16_t>(id))) continue;
        ++found;
        auto* item = new QListWidgetItem(ui::FromAnsi(format.GetTable(static_cast<uint16_t>(id)).GetName()));
        // The list sorts by name, so a row says nothing about the table; the id travels with the
        // item for OnRecordsSelected.
        item->setData(Qt::UserRole, id);
        // The item must be in the list first, as setSelected has no effect on an item without one.
        m_records->addItem(item);
        const bool listed = std::any_of(
            m_config->SelRecords.begin(), m_config->SelRecords.end(), [id](const CZEB_String& entry) {
                // The entries are ids in decimal text, as OnRecordsSelected writes them, and are
                // compared as numbers.
                return kernel::atol(entry.GetString()) == static_cast<int32_t>(id);
            });
        item->setSelected(listed);
    }
    m_loading = false;
}

void CSelectPage::FillThemes(bool fcodes) {
    if (!m_config) return;
    m_loading = true;
    m_themes->clear();
    const VN_LayerHandler& layers = fcodes ? m_config->FcodeLayers : m_config->LevelLayers;
    const std::vector<CZEB_String>& stored = fcodes ? m_config->SelFcodeDefs : m_config->SelLevelDefs;
    // Themes are numbered from 1, and the first null name ends the list.
    for (uint32_t n = 1; const char* name = layers.GetThemeName(n); ++n) {
        auto* item = new QListWidgetItem(ui::FromAnsi(name));
        m_themes->addItem(item);
        item->setSelected(Holds(stored, name));
    }
    m_loading = false;
}

void CSelectPage::OnRecordsSelected() {
    if (m_loading || !m_config) return;
    // The selection is rebuilt from the rows, in their sorted order, so a stored id without a row
    // is dropped at the user's first change.
    m_config->SelRecords.clear();
    for (int row = 0; row < m_records->count(); ++row) {
        const QListWidgetItem* item = m_records->item(row);
        if (item->isSelected())
            m_config->SelRecords.emplace_back(kernel::_ltoa(item->data(Qt::UserRole).toInt(), 10).c_str());
    }
    NotifyChanged();
}

void CSelectPage::OnThemesSelected() {
    if (m_loading || !m_config) return;
    std::vector<CZEB_String>& stored =
        m_fcodes->isChecked() ? m_config->SelFcodeDefs : m_config->SelLevelDefs;
    // Only the set on display is rebuilt; the other one keeps its selection.
    stored.clear();
    for (int row = 0; row < m_themes->count(); ++row) {
        const QListWidgetItem* item = m_themes->item(row);
        if (item->isSelected()) stored.emplace_back(ui::ToAnsi(item->text()).c_str());
    }
    NotifyChanged();
}
