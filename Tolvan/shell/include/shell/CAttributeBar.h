// CAttributeBar: the redline attribute bar (template 207): the symbol, style, font and colour lists,
// "Sort by name", and the angle, size and weight fields with their spins. The widgets are thin: they
// show a CAttributeBarModel (without announcing what they are given) and hand the user's edits to it.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>

#include "shell/CAttributeBarModel.h"
#include "shell/CDialogBarEx.h"

class QLabel;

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
    QLabel* Label(int id) const;

    // The bar shows `model` from now on and hands it the user's edits; the model must outlive the bar.
    void Bind(CAttributeBarModel& model);
    // The controls take the model's state; no control announces the change.
    void ShowModel();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    CAttributeBarModel* m_model = nullptr;
    QCheckBox* m_sortByName = nullptr;
};
