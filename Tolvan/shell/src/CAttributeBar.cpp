// The redline attribute bar's controls, left to right as template 207 places them, over their model.
#include "shell/CAttributeBar.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>

#include "kernel/StringTable.h"
#include "ui/AnsiText.h"

namespace {

QString Text(uint32_t id) {
    return ui::FromAnsi(kernel::LoadResString(id));
}

// The id is stored as the object name, the key by which Label() finds the widget again.
QLabel* MakeLabel(uint32_t textId, int id) {
    auto* label = new QLabel(Text(textId));
    label->setObjectName(QString::number(id));
    return label;
}

// The edits and spins of the three fields, and the four lists, in the model's order.
constexpr int kEdits[] = {CAttributeBar::kAngleEdit, CAttributeBar::kSizeEdit, CAttributeBar::kWeightEdit};
// Position i here is cast to AttributeField i, and position i of kLists to AttributeList i, so an
// entry moved without its enum would send the user's change to another attribute.
constexpr int kSpins[] = {CAttributeBar::kAngleSpin, CAttributeBar::kSizeSpin, CAttributeBar::kWeightSpin};
constexpr int kLists[] = {CAttributeBar::kSymbolList, CAttributeBar::kStyleList, CAttributeBar::kFontList,
                          CAttributeBar::kColorList};

}  // namespace

// Builds the controls without a model: until Bind runs, the fields and lists stay empty and no
// input reaches any rule. Every id in kEdits, kSpins and kLists needs its widget made here, since
// Bind and ShowModel use the lookups unchecked.
CAttributeBar::CAttributeBar(QWidget* parent) : CDialogBarEx(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    auto addList = [&](uint32_t labelId, int staticId, int id, QWidget* below = nullptr) {
        auto* column = new QGridLayout;
        column->addWidget(MakeLabel(labelId, staticId), 0, 0);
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
    addList(34930, 1147, kSymbolList, m_sortByName);
    addList(34932, 1112, kStyleList);
    addList(34933, 1146, kFontList);
    addList(34934, 1114, kColorList);
    auto addField = [&](uint32_t labelId, int staticId, int editId, int spinId) {
        layout->addWidget(MakeLabel(labelId, staticId));
        auto* edit = new QLineEdit;
        edit->setObjectName(QString::number(editId));
        edit->setAlignment(Qt::AlignCenter);
        // Losing the focus raises no signal with the field's identity, so eventFilter watches for
        // it to refill an edit left empty.
        edit->installEventFilter(this);
        edit->setFixedWidth(56);
        layout->addWidget(edit);
        // The spin is a pair of arrows only: its value never shows, the edit beside it does.
        auto* spin = new QSpinBox;
        spin->setObjectName(QString::number(spinId));
        // Wrapping keeps both arrows enabled at the ends of the range; without it the up arrow
        // would go dead at the upper bound, where OnSpinStep goes on to the lower one.
        spin->setWrapping(true);
        spin->setFixedWidth(18);
        spin->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
        layout->addWidget(spin);
        // Bind listens to the base class's spinStepped, so the model receives a number of steps
        // and works out the new position itself.
        ForwardSpin(spin);
    };
    addField(34935, 1148, kAngleEdit, kAngleSpin);
    addField(34936, 1149, kSizeEdit, kSizeSpin);
    addField(34937, 1113, kWeightEdit, kWeightSpin);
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

QLabel* CAttributeBar::Label(int id) const {
    return findChild<QLabel*>(QString::number(id));
}

// The bar keeps a pointer to the model and the model a callback into the bar, so both must live as
// long as either can still call the other. Call it once: a second call would connect everything
// again and each spin step would count twice.
void CAttributeBar::Bind(CAttributeBarModel& model) {
    m_model = &model;
    model.changed = [this] { ShowModel(); };
    for (size_t i = 0; i < std::size(kEdits); ++i) {
        const auto field = static_cast<AttributeField>(i);
        // textEdited comes from typing only, not from setText, so what ShowModel writes does not
        // return to the model as input.
        connect(Edit(kEdits[i]), &QLineEdit::textEdited, this, [this, field](const QString& text) {
            m_model->OnEditUpdate(field, text.toLatin1().toStdString());
        });
    }
    connect(this, &CDialogBarEx::spinStepped, this, [this](int id, int steps) {
        for (size_t i = 0; i < std::size(kSpins); ++i)
            if (kSpins[i] == id) m_model->OnSpinStep(static_cast<AttributeField>(i), steps);
    });
    for (size_t i = 0; i < std::size(kLists); ++i) {
        const auto list = static_cast<AttributeList>(i);
        // activated, like clicked below, is raised by the user and not by setCurrentIndex or
        // setChecked, which keeps ShowModel from feeding its own changes back.
        connect(List(kLists[i]), &QComboBox::activated, this,
                [this, list](int index) { m_model->OnListSelect(list, index); });
    }
    connect(m_sortByName, &QCheckBox::clicked, this,
            [this](bool checked) { m_model->OnSortByName(checked); });
    ShowModel();
}

// Copies the whole model into the controls, and runs after each change through the model's
// callback. The signal blockers keep these writes silent for any listener.
void CAttributeBar::ShowModel() {
    if (m_model == nullptr) return;
    for (size_t i = 0; i < std::size(kEdits); ++i) {
        const AttributeFieldState& field = m_model->Field(static_cast<AttributeField>(i));
        QLineEdit* edit = Edit(kEdits[i]);
        const QString text = QString::fromLatin1(field.text);
        // Only a changed text is written, so the caret stays where the user types; a new one ends there.
        if (edit->text() != text) {
            const QSignalBlocker blocker(edit);
            edit->setText(text);
        }
        QSpinBox* spin = Spin(kSpins[i]);
        const QSignalBlocker blocker(spin);
        // The range goes first because setValue clamps to the range in force: with a new spin's
        // default upper bound of 99, an angle of 180 would be cut to 99.
        spin->setRange(field.lower, field.upper);
        spin->setValue(field.position);
    }
    for (size_t i = 0; i < std::size(kLists); ++i) {
        const AttributeListState& state = m_model->List(static_cast<AttributeList>(i));
        QComboBox* list = List(kLists[i]);
        const QSignalBlocker blocker(list);
        list->clear();
        for (const AttributeListState::Item& item : state.items)
            list->addItem(ui::FromAnsi(item.text), QVariant::fromValue<qlonglong>(item.data));
        // Qt selects the first item added to an empty combo box by itself, so the model's choice
        // has to be set after filling; a negative index shows no entry.
        list->setCurrentIndex(state.selected);
    }
    {
        const QSignalBlocker blocker(m_sortByName);
        m_sortByName->setChecked(m_model->GetSortByName());
    }
    for (const CAttributeBarModel::Label& label : CAttributeBarModel::kLabels) {
        QLabel* widget = Label(label.id);
        // A label id the model knows but this bar did not build is skipped.
        if (widget == nullptr) continue;
        // Red (COLORREF 0x0000FF) names an attribute that does not show.
        widget->setStyleSheet(m_model->IsLabelRed(label.id) ? QStringLiteral("color: #ff0000;") : QString());
    }
}

// The filter is installed before Bind, hence the test for a model. The event is passed on to the
// base class, so the edit still handles its own loss of focus.
bool CAttributeBar::eventFilter(QObject* watched, QEvent* event) {
    if (m_model != nullptr && event->type() == QEvent::FocusOut) {
        for (size_t i = 0; i < std::size(kEdits); ++i)
            if (watched == Edit(kEdits[i])) m_model->OnEditLeft(static_cast<AttributeField>(i));
    }
    return CDialogBarEx::eventFilter(watched, event);
}
