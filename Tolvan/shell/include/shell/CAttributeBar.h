// CAttributeBar: the redline attribute bar (template 207): the symbol, style, font and colour lists,
// "Sort by name", and the angle, size and weight fields with their spins. Each spin step reaches the
// frame as spinStepped (CDialogBarEx); filling and reading the controls is the frame's.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>

#include "shell/CDialogBarEx.h"

class CAttributeBar : public CDialogBarEx {
    Q_OBJECT

  public:
    // Control ids (objectNames).
    static constexpr int kSymbolList = 1032;
    static constexpr int kSortByName = 1007;
    static constexpr int kStyleList = 1026;
    static constexpr int kFontList = 1034;
    static constexpr int kColorList = 1025;
    static constexpr int kAngleEdit = 1107;
    static constexpr int kAngleSpin = 1001;
    static constexpr int kSizeEdit = 1005;
    static constexpr int kSizeSpin = 1004;
    static constexpr int kWeightEdit = 1108;
    static constexpr int kWeightSpin = 1006;

    explicit CAttributeBar(QWidget* parent = nullptr);

    QComboBox* List(int id) const;
    QLineEdit* Edit(int id) const;
    QSpinBox* Spin(int id) const;
    QCheckBox* SortByName() const { return m_sortByName; }

  private:
    QCheckBox* m_sortByName = nullptr;
};
