// CConnectsPage (template 145): the depth and the colours with which a record's connectivity is shown.
// Upstream are a record's parents, downstream its children.
#pragma once

#include "shell/configdlg/CConfigPage.h"

class QLineEdit;
class QSpinBox;

class CConnectsPage : public CConfigPage {
  public:
    static constexpr int kTemplateId = 145;
    static constexpr int kMaxDepth = 2000;
    static constexpr int kDepthUpSpinId = 1001, kDepthUpEditId = 1068;
    static constexpr int kDepthDownSpinId = 1005, kDepthDownEditId = 1069;
    static constexpr int kColorUpSpinId = 1072, kColorUpNameId = 1070;
    static constexpr int kColorDownSpinId = 1009, kColorDownNameId = 1010;
    static constexpr int kColorSelectSpinId = 1073, kColorSelectNameId = 1074;

    explicit CConnectsPage(QWidget* parent = nullptr);
    void SetConfig(CConfiguration* configuration) override;

  private:
    // A spin and the member it edits; a colour spin also names its colour in `name`.
    struct Spin {
        QSpinBox* spin;
        int32_t CConfiguration::*member;
        QLineEdit* name;  // null for a depth
    };
    QSpinBox* MakeSpin(int spinId, int editId, int maximum);
    void OnSpin(const Spin& spin, int value);
    void ShowName(const Spin& spin);

    Spin m_spins[5];
    bool m_loading = false;
};
