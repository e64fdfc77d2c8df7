// CBlinkPage (template 120): the blink rate and the two blink colours, with a preview (CBlinkPreview)
// that blinks as the map will.
#pragma once

#include <QTimer>
#include <QWidget>

#include <cstdint>

#include "shell/configdlg/CConfigPage.h"
#include "vn_device/CPaletteEx.h"

class QLineEdit;
class QSlider;
class QSpinBox;

// The slider and the rate: the slider runs from slow (left, 100) to fast (right, 1000).
struct CBlinkRate {
    static constexpr int kSliderMin = 100;
    static constexpr int kSliderMax = 1000;
    // The preview's timer runs within these bounds whatever the configuration holds: a 0 ms timer spins.
    static constexpr int kMinPeriodMs = 100;
    static constexpr int kMaxPeriodMs = 1000;

    static constexpr int32_t FromSlider(int position) { return 1100 - position; }
    static constexpr int ToSlider(int32_t rate) { return static_cast<int>(1100 - rate); }
    static int PreviewPeriod(int32_t rate);
};

// The caption "BLINK!" in palette entry 16 on entry 0; each tick swaps entries 16 and 17 of the palette
// it shows. Without a palette it paints as a plain label.
class CBlinkPreview : public QWidget {
  public:
    static constexpr int kId = 1082;

    explicit CBlinkPreview(QWidget* parent);

    // The palette it shows and swaps (owned by the page; null: none).
    void SetPalette(CPaletteEx* palette);
    // Runs the timer with the period held within the preview's bounds.
    void Start(int32_t rate);
    int Period() const { return m_timer.isActive() ? m_timer.interval() : 0; }
    // One tick: swaps entries 16 and 17.
    void Tick();

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    CPaletteEx* m_palette = nullptr;
    QString m_caption;
    QTimer m_timer;
};

class CBlinkPage : public CConfigPage {
  public:
    static constexpr int kTemplateId = 120;
    static constexpr int kOnSpinId = 1001, kOnNameId = 1080;
    static constexpr int kOffSpinId = 1005, kOffNameId = 1081;
    static constexpr int kSliderId = 1024;

    explicit CBlinkPage(QWidget* parent = nullptr);
    void SetConfig(CConfiguration* configuration) override;

    CBlinkPreview* GetPreview() const { return m_preview; }
    const CPaletteEx& GetPalette() const { return m_palette; }

  private:
    void OnSpin(bool first, int value);
    void OnSlider(int position);
    void ShowNames();

    CPaletteEx m_palette;  // the preview's
    CBlinkPreview* m_preview;
    QSpinBox* m_onSpin;
    QSpinBox* m_offSpin;
    QLineEdit* m_onName;
    QLineEdit* m_offName;
    QSlider* m_slider;
    bool m_loading = false;
};
