// The Goto dialog's widgets over CGotoModel.
#include "mapview/findgoto/CDlgGoto.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

#include "kernel/AnsiCase.h"
#include "kernel/StringTable.h"
#include "shell/ShellHelpers.h"
#include "ui/AnsiText.h"

namespace {

// Lets the user pick a kind of target, shows the inputs that kind needs and passes them to the
// model. A change of selection runs ApplyKind, which tells the model the kind and rearranges the
// widgets; the button or Enter runs GoTo, which hands over the inputs as they are. The edits and
// the polygon list share the same grid cells, so ApplyKind has to decide which of them is visible.
// Escape goes to the model.
constexpr GotoKind kKinds[] = {GotoKind::Coordinate, GotoKind::Polygon, GotoKind::NonGraphicRecord,
                               GotoKind::GraphicRecord};

template <class Widget>
Widget* Named(Widget* widget, uint32_t id) {
    widget->setObjectName(QString::number(id));
    return widget;
}

// The rows of a sorted list box: by name, ignoring the case of the ANSI page.
void SortByName(std::vector<std::pair<std::string, uint32_t>>& rows) {
    // Names that differ only in case compare equal and keep the order they came in.
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
        return kernel::_stricmp(a.first.c_str(), b.first.c_str()) < 0;
    });
}

}  // namespace

CDlgGoto::CDlgGoto(CFindGotoHost& host, QWidget* parent)
    : QWidget(parent),
      m_model(host),
      m_kinds(Named(new QListWidget, kKindsId)),
      m_prompt(Named(new QLabel(ui::FromAnsi(kernel::LoadResString(36741))), kPromptId)),
      m_first(Named(new QLineEdit, kFirstEditId)),
      m_second(Named(new QLineEdit, kSecondEditId)),
      m_polygons(Named(new QListWidget, kPolygonsId)),
      m_goTo(Named(new QPushButton(ui::FromAnsi(kernel::LoadResString(36742))), kGoToId)) {
    setObjectName(QString::number(kDialogId));
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(ui::FromAnsi(kernel::LoadResString(36740))), 0, 0);
    layout->addWidget(m_kinds, 1, 0);
    layout->addWidget(m_prompt, 2, 0);
    layout->addWidget(m_first, 3, 0);
    layout->addWidget(m_second, 4, 0);
    layout->addWidget(m_polygons, 3, 0, 2, 1);  // where the edits are
    layout->addWidget(m_goTo, 5, 0, Qt::AlignRight);
    layout->setRowStretch(6, 1);

    std::vector<std::pair<std::string, uint32_t>> kinds;
    // The enumerator's value is also the string id of its name. It travels with the row as item
    // data, so the kind is still known after sorting has changed the row order.
    for (GotoKind kind : kKinds)
        kinds.emplace_back(kernel::LoadResString(static_cast<uint32_t>(kind)), static_cast<uint32_t>(kind));
    SortByName(kinds);
    for (const auto& [name, kind] : kinds) {
        auto* item = new QListWidgetItem(ui::FromAnsi(name), m_kinds);
        item->setData(Qt::UserRole, kind);
    }
    m_goTo->setDefault(true);
    connect(m_kinds, &QListWidget::itemSelectionChanged, this, &CDlgGoto::ApplyKind);
    connect(m_goTo, &QPushButton::clicked, this, &CDlgGoto::GoTo);
    // Runs after the layout has made the widgets children of the dialog; before that the search
    // would not find them.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
    // The first row is the first by name, which need not be the first of kKinds.
    m_kinds->setCurrentRow(0);
    ApplyKind();
}

// Everything is shown and enabled first, then narrowed to the selected kind, so nothing hidden for
// the previous kind stays hidden. With no selection the full set remains and the model keeps its
// kind.
void CDlgGoto::ApplyKind() {
    const QList<QListWidgetItem*> selected = m_kinds->selectedItems();
    ShowChildWindows(this, true);
    EnableChildWindows(this, true);
    if (selected.isEmpty()) return;
    const auto kind = static_cast<GotoKind>(selected.front()->data(Qt::UserRole).toUInt());
    m_model.SetKind(kind);
    const GotoLayout shown = GotoLayoutOf(kind);
    m_prompt->setText(ui::FromAnsi(kernel::LoadResString(shown.prompt)));
    for (const auto& [widget, show] : {std::pair<QWidget*, bool>{m_first, shown.firstEdit},
                                       {m_second, shown.secondEdit},
                                       {m_polygons, shown.polygons}}) {
        widget->setVisible(show);
        widget->setEnabled(show);
    }
    if (kind != GotoKind::Polygon) return;
    // The names are fetched anew each time Polygon is applied, which also drops an earlier
    // selection in this list.
    m_polygons->clear();
    std::vector<std::pair<std::string, uint32_t>> rows;
    // The number is only filler, to give the rows the pair type SortByName takes.
    for (const std::string& name : m_model.PolygonNames())
        rows.emplace_back(name, 0);
    SortByName(rows);
    for (const auto& row : rows)
        m_polygons->addItem(ui::FromAnsi(row.first));
}

// Both edits and the polygon are passed whatever the kind, hidden ones included. With no polygon
// selected an empty string goes along.
void CDlgGoto::GoTo() {
    const QList<QListWidgetItem*> selected = m_polygons->selectedItems();
    const std::string polygon = selected.isEmpty() ? std::string() : ui::ToAnsi(selected.front()->text());
    m_model.GoTo(ui::ToAnsi(m_first->text()), ui::ToAnsi(m_second->text()), polygon);
}

bool CDlgGoto::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The dialog is the timer's context object, so the call is dropped if the dialog is
            // destroyed before the event loop gets to it.
            QTimer::singleShot(0, this, &CDlgGoto::GoTo);  // posted, as the command is
            return true;
        }
        if (key == Qt::Key_Escape) {
            m_model.Escape();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
