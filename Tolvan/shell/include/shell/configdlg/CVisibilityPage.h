// CVisibilityPage (template 144): the eight scale ranges, each with its lock, its lower scale bound and
// its name.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "shell/configdlg/CConfigPage.h"

class CFilterEdit;
class QCheckBox;

class CVisibilityPage : public CConfigPage {
  public:
    static constexpr int kTemplateId = 144;
    static constexpr int kRows = 8;
    static constexpr std::array<int, kRows> kLockIds = {1064, 1009, 1010, 1011, 1012, 1013, 1014, 1015};
    static constexpr std::array<int, kRows> kScaleIds = {1018, 1019, 1020, 1021, 1022, 1023, 1024, 1025};
    static constexpr std::array<int, kRows> kNameIds = {1026, 1027, 1028, 1029, 1030, 1031, 1032, 1033};

    // A scale edit's text as a range: empty is 0; digits beyond 32 bits saturate at 2147483647.
    static int32_t ScaleFromText(const std::string& text);
    // A range name may hold anything but ',', which would split the stored "Visibility Name" list.
    static bool IsRangeName(const std::string& text);

    explicit CVisibilityPage(QWidget* parent = nullptr);
    void SetConfig(CConfiguration* configuration) override;

  protected:
    // Leaving a scale or name edit shows the stored values again.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void ShowTexts();

    std::array<QCheckBox*, kRows> m_locks{};
    std::array<CFilterEdit*, kRows> m_scales{};
    std::array<CFilterEdit*, kRows> m_names{};
};
