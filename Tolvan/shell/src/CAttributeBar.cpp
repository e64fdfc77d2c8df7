// The redline attribute bar's controls, left to right as template 207 places them.
#include "shell/CAttributeBar.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

#include "kernel/StringTable.h"
#include "ui/AnsiText.h"

namespace {

QString Text(uint32_t id) {
    return ui::FromAnsi(kernel::LoadResString(id));
}

}  // namespace

CAttributeBar::CAttributeBar(QWidget* parent) : CDialogBarEx(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    auto addList = [&](uint32_t labelId, int id, QWidget* below = nullptr) {
        auto* column = new QGridLayout;
        column->addWidget(new QLabel(Text(labelId)), 0, 0);
        auto* list = new QComboBox;
        list->setObjectName(QString::number(id));
        list->setMinimumWidth(110);
        column->addWidget(list, 0, 1);
        if (below) column->addWidget(below, 1, 1);
        layout->addLayout(column);
    };
    m_sortByName = new QCheckBox(Text(34931));
    m_sortByName->setObjectName(QString::number(kSortByName));
    m_sortByName->setChecked(true);
    addList(34930, kSymbolList, m_sortByName);
    addList(34932, kStyleList);
    addList(34933, kFontList);
    addList(34934, kColorList);
    auto addField = [&](uint32_t labelId, int editId, int spinId) {
        layout->addWidget(new QLabel(Text(labelId)));
        auto* edit = new QLineEdit;
        edit->setObjectName(QString::number(editId));
        edit->setReadOnly(true);
        edit->setAlignment(Qt::AlignCenter);
        edit->setFixedWidth(56);
        layout->addWidget(edit);
        // The spin is a pair of arrows only: its value never shows, the edit beside it does.
        auto* spin = new QSpinBox;
        spin->setObjectName(QString::number(spinId));
        spin->setWrapping(true);
        spin->setFixedWidth(18);
        spin->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
        layout->addWidget(spin);
        ForwardSpin(spin);
    };
    addField(34935, kAngleEdit, kAngleSpin);
    addField(34936, kSizeEdit, kSizeSpin);
    addField(34937, kWeightEdit, kWeightSpin);
    layout->addStretch();
}

QComboBox* CAttributeBar::List(int id) const {
    return findChild<QComboBox*>(QString::number(id));
}

QLineEdit* CAttributeBar::Edit(int id) const {
    return findChild<QLineEdit*>(QString::number(id));
}

QSpinBox* CAttributeBar::Spin(int id) const {
    return findChild<QSpinBox*>(QString::number(id));
}
