// The Monitor page: the size table, "Custom" and the two size spins.
#include "shell/configdlg/CMonitorPage.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QSpinBox>
#include <QVBoxLayout>

#include "config/CConfiguration.h"
#include "kernel/NumberText.h"
#include "kernel/StringTable.h"
#include "shell/CTitleTips.h"
#include "ui/AnsiText.h"

// Sets the monitor's width and height in millimetres, either from a fixed table or, in the custom
// row, from two spin boxes. SetConfig fills the list and selects the stored row. ApplySelection
// then copies a table size into the configuration, or enables the spins and measures the screen if
// no size is known. ShowSizes brings the spins in line with the configuration. While m_loading is
// set, the list and spin signals store nothing, which keeps these updates apart from user input.
std::string CMonitorSizes::RowText(int index) {
    if (index < 0 || index >= kRows) return kernel::LoadResString(36235);
    const Size& size = kTable[static_cast<size_t>(index)];
    const std::string kind = kernel::LoadResString(index < kLaptops ? 36233 : 36234);
    // The diagonal is held in tenths of an inch, so 156 is shown as 15.6.
    return kernel::FormatC("%.1f\"\t", size.diagonal / 10.0) +
           kernel::FormatC(kernel::LoadResString(36236).c_str(), kind.c_str(), static_cast<long>(size.width),
                           static_cast<long>(size.height));
}

// An inch has 25.4 millimetres, so 1920 pixels at 96 dpi give 1920 * 25.4 / 96 = 508. Fractions
// are cut off: 1080 pixels give 285.75, stored as 285. A dpi of zero or less gives 0 instead of a
// division by zero.
void CMonitorSizes::Measure(const CScreenMetrics& screen, int32_t& width, int32_t& height) {
    const auto millimetres = [](int pixels, double dpi) {
        return dpi > 0 ? static_cast<int32_t>(pixels * 25.4 / dpi) : 0;
    };
    width = millimetres(screen.widthPixels, screen.dpiX);
    height = millimetres(screen.heightPixels, screen.dpiY);
}

CMonitorPage::CMonitorPage(QWidget* parent) : CConfigPage(kTemplateId, parent) {
    m_list = Named(new CTitleTipListBox(this), kListId);
    const auto spin = [this](int spinId, int editId) {
        auto* box = Named(new QSpinBox(this), spinId);
        box->setRange(0, kMaxMillimetres);
        box->setAccelerated(false);
        box->findChild<QLineEdit*>()->setObjectName(QString::number(editId));
        return box;
    };
    m_width = spin(kWidthSpinId, kWidthEditId);
    m_height = spin(kHeightSpinId, kHeightEditId);
    m_widthLabel = new QLabel(Text(36231), this);
    m_heightLabel = new QLabel(Text(36232), this);
    m_widthLabel->setBuddy(m_width);
    m_heightLabel->setBuddy(m_height);

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(Text(36230), this), 0, 0, 1, 2);
    grid->addWidget(m_list, 1, 0, 1, 2);
    grid->addWidget(m_widthLabel, 2, 0);
    grid->addWidget(m_width, 2, 1);
    grid->addWidget(m_heightLabel, 3, 0);
    grid->addWidget(m_height, 3, 1);

    connect(m_list, &QListWidget::currentRowChanged, this, [this] {
        if (!m_loading) ApplySelection();
    });
    // Makes the handler for one spin; the member pointer says which of the two sizes it writes.
    const auto stored = [this](int32_t CConfiguration::*member) {
        return [this, member](int value) {
            if (m_loading || !m_config) return;
            m_config->*member = value;
            NotifyChanged();
        };
    };
    connect(m_width, &QSpinBox::valueChanged, this, stored(&CConfiguration::MonitorWidth));
    connect(m_height, &QSpinBox::valueChanged, this, stored(&CConfiguration::MonitorHeight));
    // Runs when editing ends and not on each change, so a 0 may stand in a box while the user
    // types. If either size is still 0 in the custom row, both are measured again: 0 by 300 loses
    // the 300 too.
    const auto left = [this] {
        if (!m_config || m_config->MonitorSize != CMonitorSizes::kCustom) return;
        if (m_width->value() == 0 || m_height->value() == 0) {
            MeasureScreen();
            ShowSizes();
        }
    };
    connect(m_width, &QSpinBox::editingFinished, this, left);
    connect(m_height, &QSpinBox::editingFinished, this, left);
}

CScreenMetrics CMonitorPage::Screen() const {
    // When m_screen is set, it supplies the metrics in place of the real screen.
    if (m_screen) return m_screen();
    const QScreen* screen = this->screen();
    if (!screen) return {};
    const QSize size = screen->size();
    return {size.width(), size.height(), screen->logicalDotsPerInchX(), screen->logicalDotsPerInchY()};
}

void CMonitorPage::SetConfig(CConfiguration* configuration) {
    m_config = configuration;
    EnableControls(configuration != nullptr);
    m_loading = true;
    m_list->clear();
    if (!configuration) {
        m_loading = false;
        return;
    }
    int selected = -1;
    for (int index = 0; index <= CMonitorSizes::kCustom; ++index) {
        auto* item = new QListWidgetItem(ui::FromAnsi(CMonitorSizes::RowText(index)));
        item->setData(Qt::UserRole, index);
        m_list->addItem(item);
        if (index == configuration->MonitorSize) selected = index;
    }
    // A stored size that matches no row falls back to row 0, and ApplySelection then writes that
    // row into the configuration.
    m_list->setCurrentRow(selected >= 0 ? selected : 0);
    m_loading = false;
    // Called directly because m_loading kept the row signal from doing it.
    ApplySelection();
}

void CMonitorPage::ApplySelection() {
    if (!m_config || !m_list->currentItem()) return;
    const int index = m_list->currentItem()->data(Qt::UserRole).toInt();
    m_config->MonitorSize = index;
    if (index < CMonitorSizes::kRows) {
        EnableSizes(false);
        m_config->MonitorWidth = CMonitorSizes::kTable[static_cast<size_t>(index)].width;
        m_config->MonitorHeight = CMonitorSizes::kTable[static_cast<size_t>(index)].height;
    } else {
        EnableSizes(true);
        // Measured only when both sizes are zero. Going from a table row to the custom row
        // therefore starts with that row's size.
        if (m_config->MonitorWidth == 0 && m_config->MonitorHeight == 0) MeasureScreen();
    }
    ShowSizes();
    NotifyChanged();
}

// Writes into the configuration, so m_config must be set; the spins show the result only after
// ShowSizes.
void CMonitorPage::MeasureScreen() {
    CMonitorSizes::Measure(Screen(), m_config->MonitorWidth, m_config->MonitorHeight);
}

// Without m_loading each setValue could store its value and report a change. A size above the
// spin's range is shown clamped but stays as it is in the configuration.
void CMonitorPage::ShowSizes() {
    m_loading = true;
    m_width->setValue(m_config->MonitorWidth);
    m_height->setValue(m_config->MonitorHeight);
    m_loading = false;
}

void CMonitorPage::EnableSizes(bool enable) {
    for (QWidget* control : std::initializer_list<QWidget*>{m_width, m_height, m_widthLabel, m_heightLabel})
        control->setEnabled(enable);
}
