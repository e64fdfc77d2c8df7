// The Filter Records dialog's widgets over CFilterRecordsModel.
#include "mapview/findgoto/CFilterRecordsDlg.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "kernel/StringTable.h"
#include "ui/AnsiText.h"

namespace {

// Shows the record types in two lists, searched and ignored, and moves them from one to the other.
// Each move follows the same path: collect the ids of the selected rows, let the model change the
// ignored list, then rebuild both lists from the model. The widgets keep no state of their own
// beyond the selection, and the ignored list is the caller's, changed in place.
QString Text(uint32_t id) {
    return ui::FromAnsi(kernel::LoadResString(id));
}

// Extended selection lets one button press move several rows.
QListWidget* MakeList(uint32_t id) {
    auto* list = new QListWidget;
    list->setObjectName(QString::number(id));
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    return list;
}

}  // namespace

CFilterRecordsDlg::CFilterRecordsDlg(QWidget* parent, const std::map<int32_t, std::string>& types,
                                     std::vector<int32_t>& ignored)
    : QDialog(parent),
      m_model(types, ignored),
      m_searched(MakeList(kSearchedId)),
      m_ignored(MakeList(kIgnoredId)) {
    setObjectName(QString::number(kDialogId));
    setWindowTitle(Text(36730));
    auto* moves = new QVBoxLayout;
    // Builds one move button. The action is captured by value because the connection outlives this
    // call, and Fill runs after it so the lists show the new state.
    const auto button = [&](uint32_t id, uint32_t text, auto action) {
        auto* push = new QPushButton(Text(text));
        push->setObjectName(QString::number(id));
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter on a focused
        // one would then move rows.
        push->setAutoDefault(false);
        connect(push, &QPushButton::clicked, this, [this, action] {
            action();
            Fill();
        });
        moves->addWidget(push);
    };
    button(kIgnoreId, 36733, [this] { m_model.Ignore(SelectedIds(m_searched)); });
    button(kSearchId, 36734, [this] { m_model.Search(SelectedIds(m_ignored)); });
    button(kIgnoreAllId, 36735, [this] { m_model.IgnoreAll(); });
    button(kSearchAllId, 36736, [this] { m_model.SearchAll(); });
    moves->addStretch();
    // Moves all selected rows, as the button does, not just the row under the pointer.
    connect(m_searched, &QListWidget::itemDoubleClicked, this, [this] {
        m_model.Ignore(SelectedIds(m_searched));
        Fill();
    });
    connect(m_ignored, &QListWidget::itemDoubleClicked, this, [this] {
        m_model.Search(SelectedIds(m_ignored));
        Fill();
    });

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("1");
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("2");
    buttons->button(QDialogButtonBox::Cancel)->setText(Text(36737));
    // Every move reached the store already: both only close.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(Text(36731)), 0, 0);
    grid->addWidget(new QLabel(Text(36732)), 0, 2);
    grid->addWidget(m_searched, 1, 0);
    grid->addLayout(moves, 1, 1);
    grid->addWidget(m_ignored, 1, 2);
    grid->addWidget(buttons, 2, 0, 1, 3);
    Fill();
}

// Clearing a list deletes its items and with them the selection, so the selected ids have to be
// read before this runs.
void CFilterRecordsDlg::Fill() {
    const auto fill = [](QListWidget* list, const std::vector<CFilterRecordsModel::Row>& rows) {
        list->clear();
        for (const CFilterRecordsModel::Row& row : rows) {
            // Passing the list to the constructor appends the item and gives the list ownership.
            auto* item = new QListWidgetItem(ui::FromAnsi(row.name), list);
            item->setData(Qt::UserRole, row.id);
        }
    };
    fill(m_searched, m_model.Searched());
    fill(m_ignored, m_model.Ignored());
}

// The ids come in row order, so newly ignored types are appended to the store in the order the
// user sees them.
std::vector<int32_t> CFilterRecordsDlg::SelectedIds(const QListWidget* list) {
    std::vector<int32_t> ids;
    for (int row = 0; row < list->count(); ++row)
        if (list->item(row)->isSelected()) ids.push_back(list->item(row)->data(Qt::UserRole).toInt());
    return ids;
}
