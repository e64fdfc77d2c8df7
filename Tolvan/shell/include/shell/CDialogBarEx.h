// CDialogBarEx: a bar of controls whose spin buttons report each step to the bar's owner as a signal.
#pragma once

#include <QAbstractSpinBox>
#include <QWidget>

class CDialogBarEx : public QWidget {
    Q_OBJECT

  public:
    explicit CDialogBarEx(QWidget* parent = nullptr) : QWidget(parent) {}

    // Reports every step of `spin` (arrows, keys, wheel) through spinStepped.
    void ForwardSpin(QAbstractSpinBox* spin);

  signals:
    // `controlId`: the spin box's resource id (its objectName); `steps`: up positive, down negative.
    void spinStepped(int controlId, int steps);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
