// CMonitorPage (template 140): the size of the display the map is shown on, from a table of common
// sizes or measured from the screen ("Custom"). CMonitorSizes holds the table and the measure.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "shell/configdlg/CConfigPage.h"

class CTitleTipListBox;
class QLabel;
class QSpinBox;

// The screen as the page measures it: pixels and logical dots per inch.
struct CScreenMetrics {
    int widthPixels = 0;
    int heightPixels = 0;
    double dpiX = 96.0;
    double dpiY = 96.0;
};

struct CMonitorSizes {
    struct Size {
        int32_t width;     // millimetres
        int32_t height;    // millimetres
        int32_t diagonal;  // tenths of an inch
    };
    static constexpr int kRows = 10;
    static constexpr int kCustom = 10;  // the row after the table
    static constexpr int kLaptops = 4;  // the first four screen sizes are laptops, the rest monitors
    static constexpr std::array<Size, kRows> kTable = {{{190, 145, 95},
                                                        {210, 155, 104},
                                                        {230, 170, 113},
                                                        {245, 185, 121},
                                                        {263, 198, 140},
                                                        {280, 210, 150},
                                                        {316, 237, 170},
                                                        {342, 257, 190},
                                                        {373, 280, 200},
                                                        {402, 301, 210}}};

    // Row `index`: the diagonal with one decimal and an inch mark, a tab, then "<kind> (<w>mm x <h>mm)";
    // "Custom" for kCustom.
    static std::string RowText(int index);
    // The screen's size in millimetres: pixels x 25.4 / dots per inch, truncated.
    static void Measure(const CScreenMetrics& screen, int32_t& width, int32_t& height);
};

class CMonitorPage : public CConfigPage {
  public:
    static constexpr int kTemplateId = 140;
    static constexpr int kListId = 1000;
    static constexpr int kWidthEditId = 1060, kWidthSpinId = 1063;
    static constexpr int kHeightEditId = 1061, kHeightSpinId = 1003;
    static constexpr int kMaxMillimetres = 1000;

    explicit CMonitorPage(QWidget* parent = nullptr);
    void SetConfig(CConfiguration* configuration) override;

    // Where the screen's metrics come from (tests); by default the page's screen.
    void SetScreenSource(std::function<CScreenMetrics()> source) { m_screen = std::move(source); }

  private:
    // Stores the chosen row, fills or frees the size edits, and counts as a change (also when the page
    // is shown: showing it applies its selection again).
    void ApplySelection();
    void MeasureScreen();
    void EnableSizes(bool enable);
    void ShowSizes();
    CScreenMetrics Screen() const;

    CTitleTipListBox* m_list;
    QSpinBox* m_width;
    QSpinBox* m_height;
    QLabel* m_widthLabel;
    QLabel* m_heightLabel;
    std::function<CScreenMetrics()> m_screen;
    bool m_loading = false;
};
