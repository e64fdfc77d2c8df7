// The dialog bar that forwards its spin steps.
#include "shell/CDialogBarEx.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleOptionSpinBox>
#include <QWheelEvent>

// Watches spin boxes from outside and reports each step request as spinStepped, with the number in
// the box's object name and a direction of 1 or -1. The event filter recognises arrow keys, the
// wheel and presses on the arrow buttons, and then lets the event go on to the spin box.
void CDialogBarEx::ForwardSpin(QAbstractSpinBox* spin) {
    spin->installEventFilter(this);
}

bool CDialogBarEx::eventFilter(QObject* watched, QEvent* event) {
    auto* spin = qobject_cast<QAbstractSpinBox*>(watched);
    if (spin == nullptr) return QWidget::eventFilter(watched, event);
    int steps = 0;
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        steps = key == Qt::Key_Up ? 1 : key == Qt::Key_Down ? -1 : 0;
    } else if (event->type() == QEvent::Wheel) {
        // Only the sign counts: a delta of 240 is still one step.
        const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
        steps = delta > 0 ? 1 : delta < 0 ? -1 : 0;
    } else if (event->type() == QEvent::MouseButtonPress) {
        QStyleOptionSpinBox option;
        option.initFrom(spin);
        // The hit test can find just the parts named here, so both arrows must be listed.
        option.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        const QStyle::SubControl hit =
            spin->style()->hitTestComplexControl(QStyle::CC_SpinBox, &option, at, spin);
        steps = hit == QStyle::SC_SpinBoxUp ? 1 : hit == QStyle::SC_SpinBoxDown ? -1 : 0;
    }
    // Sent before the spin box handles the event, so a receiver still reads the old value.
    if (steps != 0) emit spinStepped(spin->objectName().toInt(), steps);
    return QWidget::eventFilter(watched, event);
}
