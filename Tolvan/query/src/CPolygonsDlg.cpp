// The Polygons dialog.
#include "query/CPolygonsDlg.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "kernel/StringTable.h"
#include "shell/ShellHelpers.h"
#include "ui/AnsiText.h"

namespace {

// Shows polygons in a list and lets the user accept one. SetPolygons fills the choice object first
// and then copies its sorted rows into the widget, so a list row number is also the row number
// that accept passes to Choose.
constexpr uint32_t kTitleText = 34604;  // "Polygons"

}  // namespace

CPolygonsDlg::CPolygonsDlg(QWidget* parent, CRecordCodePage page)
    : QDialog(parent), m_choice(page), m_list(new QListWidget) {
    setObjectName(QString::number(kDialogId));
    setWindowTitle(ui::FromAnsi(kernel::LoadResString(kTitleText)));
    m_list->setObjectName(QString::number(kListId));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    QDialogButtonBox* buttons = MakeDialogButtons(this);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    ok->setObjectName(QString::number(kOkId));
    ok->setDefault(true);
    layout->addWidget(buttons);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &CPolygonsDlg::accept);
}

void CPolygonsDlg::SetPolygons(const std::vector<VN_Field>& polygons) {
    m_choice.SetPolygons(polygons);
    m_list->clear();
    for (const CPolygonChoice::Row& row : m_choice.GetRows()) {
        // Constructing the item with m_list as parent appends it, which keeps both row orders the
        // same; sorting the widget itself would break that match.
        auto* item = new QListWidgetItem(ui::FromAnsi(row.name), m_list);
        item->setData(Qt::UserRole, row.gr);
    }
}

void CPolygonsDlg::accept() {
    const int row = m_list->currentRow();
    // The current row can exist without being selected, so both are checked; otherwise the dialog
    // stays open.
    if (row < 0 || !m_list->item(row)->isSelected() || !m_choice.Choose(static_cast<size_t>(row))) return;
    QDialog::accept();
}
