// The Blink page and its preview.
#include "shell/configdlg/CBlinkPage.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

#include "config/CConfiguration.h"
#include "kernel/StringTable.h"
#include "shell/configdlg/ColorRef.h"
#include "ui/AnsiText.h"

namespace {

// Lets the user choose a configuration's two blink colours and its blink rate, with a live
// preview. SetConfig fills the controls; from then on a change in a control is written straight to
// the configuration, shown in the preview and reported through NotifyChanged. The preview animates
// the page's m_palette rather than the configuration's Palette, swapping the two blink entries on
// each timer tick. While SetConfig sets values, m_loading keeps the handlers from treating them as
// the user's edits.
constexpr uint32_t kBlinkCaptionId = 33460;  // "BLINK!"

QColor EntryColor(const CPaletteEx& palette, size_t index) {
    // The mask drops the top byte, leaving the 24 colour bits for the conversion.
    return QColor::fromRgb(ColorRefToRgb(palette.GetColor(index) & 0xFFFFFFu));
}

}  // namespace

int CBlinkRate::PreviewPeriod(int32_t rate) {
    // A stored rate outside the limits is pulled to the nearer one, so the timer runs within them
    // whatever the configuration holds.
    return static_cast<int>(std::clamp<int32_t>(rate, kMinPeriodMs, kMaxPeriodMs));
}

CBlinkPreview::CBlinkPreview(QWidget* parent)
    : QWidget(parent), m_caption(ui::FromAnsi(kernel::LoadResString(kBlinkCaptionId))) {
    setObjectName(QString::number(kId));
    setMinimumSize(120, 40);
    connect(&m_timer, &QTimer::timeout, this, &CBlinkPreview::Tick);
}

void CBlinkPreview::SetPalette(CPaletteEx* palette) {
    // Only the pointer is kept. The palette must outlive the preview or be replaced here, by null
    // if need be, and Tick rewrites its entries.
    m_palette = palette;
    update();
}

void CBlinkPreview::Start(int32_t rate) {
    // Starting a running QTimer restarts it, so a new rate takes effect at once.
    m_timer.start(CBlinkRate::PreviewPeriod(rate));
}

void CBlinkPreview::Tick() {
    // Both blink entries must exist, the second at kPaletteBlink + 1, so the palette needs at
    // least kPaletteBlink + 2 entries.
    if (!m_palette || m_palette->GetEntryCount() <= CConfiguration::kPaletteBlink + 1) return;
    std::vector<COLORREF> colors;
    for (size_t i = 0; i < m_palette->GetEntryCount(); ++i)
        colors.push_back(m_palette->GetColor(i));
    std::swap(colors[CConfiguration::kPaletteBlink], colors[CConfiguration::kPaletteBlink + 1]);
    // The palette is rebuilt whole from the swapped list. A second tick swaps the entries back, so
    // one full blink lasts two timer periods.
    m_palette->CreateFromColors(colors);
    update();
}

void CBlinkPreview::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    // Painting uses only the first blink entry and therefore asks for one entry fewer than Tick.
    // Without it the caption is still drawn, in the widget's own colours.
    if (!m_palette || m_palette->GetEntryCount() <= CConfiguration::kPaletteBlink) {
        painter.drawText(rect(), Qt::AlignCenter, m_caption);
        return;
    }
    painter.fillRect(rect(), EntryColor(*m_palette, 0));
    painter.setPen(EntryColor(*m_palette, CConfiguration::kPaletteBlink));
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, m_caption);
}

CBlinkPage::CBlinkPage(QWidget* parent) : CConfigPage(kTemplateId, parent) {
    m_preview = new CBlinkPreview(this);
    const auto spin = [this](int id) {
        auto* box = Named(new QSpinBox(this), id);
        box->setRange(0, CConfiguration::kColors - 1);
        // Stepping up from kColors - 1 goes round to 0, and down from 0 to the last colour.
        box->setWrapping(true);
        box->setAccelerated(false);
        return box;
    };
    const auto name = [this](int id) {
        auto* edit = Named(new QLineEdit(this), id);
        edit->setReadOnly(true);
        edit->setAlignment(Qt::AlignCenter);
        return edit;
    };
    m_onSpin = spin(kOnSpinId);
    m_offSpin = spin(kOffSpinId);
    m_onName = name(kOnNameId);
    m_offName = name(kOffNameId);
    m_slider = Named(new QSlider(Qt::Horizontal, this), kSliderId);
    m_slider->setRange(CBlinkRate::kSliderMin, CBlinkRate::kSliderMax);
    m_slider->setTickInterval(50);
    m_slider->setTickPosition(QSlider::TicksBelow);

    auto* rate = new QGridLayout;
    rate->addWidget(new QLabel(Text(36100), this), 0, 0, 1, 3);
    rate->addWidget(new QLabel(Text(36101), this), 1, 0);
    rate->addWidget(m_slider, 1, 1);
    rate->addWidget(new QLabel(Text(36102), this), 1, 2);
    auto* colors = new QGridLayout;
    colors->addWidget(new QLabel(Text(36103), this), 0, 0, 1, 3);
    colors->addWidget(new QLabel(Text(36104), this), 1, 1);
    colors->addWidget(new QLabel(Text(36105), this), 2, 0);
    colors->addWidget(m_onName, 2, 1);
    colors->addWidget(m_onSpin, 2, 2);
    colors->addWidget(new QLabel(Text(36106), this), 3, 0);
    colors->addWidget(m_offName, 3, 1);
    colors->addWidget(m_offSpin, 3, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(rate);
    layout->addLayout(colors);
    layout->addWidget(new QLabel(Text(36107), this));
    layout->addWidget(m_preview);
    layout->addStretch();

    // Connected after the ranges are set, so building the controls does not call the handlers.
    connect(m_onSpin, &QSpinBox::valueChanged, this, [this](int value) { OnSpin(true, value); });
    connect(m_offSpin, &QSpinBox::valueChanged, this, [this](int value) { OnSpin(false, value); });
    connect(m_slider, &QSlider::valueChanged, this, &CBlinkPage::OnSlider);
}

void CBlinkPage::SetConfig(CConfiguration* configuration) {
    m_config = configuration;
    // Must be set before any control is touched: each setValue below may emit valueChanged, and
    // the handler would write back to the configuration and report a change.
    m_loading = true;
    if (!configuration) {
        // The timer may still be running, but Tick returns at once on a null palette.
        m_preview->SetPalette(nullptr);
        EnableControls(false);
        m_onName->clear();
        m_offName->clear();
        m_slider->setValue(m_slider->minimum());
        m_loading = false;
        return;
    }
    EnableControls(true);
    if (configuration->ColorSet != 0) {
        // A black-and-white scheme blinks between its two colours; both palettes follow at once.
        configuration->BlinkColor1 = 0;
        configuration->BlinkColor2 = 1;
        configuration->BuildPalette();
        // Has to follow EnableControls(true), which would switch the spin boxes on again.
        m_onSpin->setEnabled(false);
        m_offSpin->setEnabled(false);
    }
    // Taken after the BuildPalette above, so that the preview starts with the blink colours a
    // black-and-white scheme forces.
    m_palette = configuration->Palette;
    m_preview->SetPalette(&m_palette);
    m_onSpin->setValue(CConfiguration::ClampColorIndex(configuration->BlinkColor1));
    m_offSpin->setValue(CConfiguration::ClampColorIndex(configuration->BlinkColor2));
    ShowNames();
    m_slider->setValue(CBlinkRate::ToSlider(configuration->BlinkRate));
    m_preview->Start(configuration->BlinkRate);
    m_loading = false;
}

void CBlinkPage::ShowNames() {
    const auto name = [this](int32_t index) {
        // The index is clamped because a configuration may hold a value outside the ColorName
        // array.
        return ui::FromAnsi(
            m_config->ColorName[static_cast<size_t>(CConfiguration::ClampColorIndex(index))].GetString());
    };
    m_onName->setText(name(m_config->BlinkColor1));
    m_offName->setText(name(m_config->BlinkColor2));
}

void CBlinkPage::OnSpin(bool first, int value) {
    if (m_loading || !m_config) return;
    (first ? m_config->BlinkColor1 : m_config->BlinkColor2) = value;
    ShowNames();
    // The preview draws from m_palette, so that palette has to be rebuilt along with the
    // configuration's own for the new colour to show.
    m_config->BuildPalette(&m_palette);
    m_config->BuildPalette();
    m_preview->update();
    NotifyChanged();
}

void CBlinkPage::OnSlider(int position) {
    if (m_loading || !m_config) return;
    // Slider positions and rates are different scales; FromSlider here and ToSlider in SetConfig
    // convert between them.
    m_config->BlinkRate = CBlinkRate::FromSlider(position);
    m_preview->Start(m_config->BlinkRate);
    NotifyChanged();
}
