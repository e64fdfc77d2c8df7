// What the Query Wizard's page sources share: string-table texts as QStrings, controls named by their
// ids, and COLORREF colours.
#pragma once

#include <QColor>
#include <QString>

#include <cstdint>

#include "gdi/Rgb32Surface.h"
#include "kernel/StringTable.h"
#include "ui/AnsiText.h"

namespace wizard_controls {

inline QString Text(std::uint32_t id) {
    return ui::FromAnsi(kernel::LoadResString(id));
}

// The control, its objectName set to its resource id.
template <class W>
W* Named(W* widget, int id) {
    widget->setObjectName(QString::number(id));
    return widget;
}

inline QColor FromColorRef(std::uint32_t colorRef) {
    return QColor::fromRgb(gdi::Rgb32FromColorRef(colorRef));
}

}  // namespace wizard_controls
