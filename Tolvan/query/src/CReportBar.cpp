// The Report bar: its one child, the report view, fills it.
#include "query/CReportBar.h"

#include <QVBoxLayout>

#include "query/CReportView.h"

// Hosts the report view as its child, creating and initializing it in the constructor and later
// finding it by object name instead of keeping a pointer.
CReportBar::CReportBar(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* view = new CReportView(this);
    layout->addWidget(view);
    view->OnInitialUpdate();
}

CReportView* CReportBar::GetView() const {
    // The name matches what the CReportView constructor sets from kPaneId.
    return findChild<CReportView*>(QString::number(CReportView::kPaneId), Qt::FindDirectChildrenOnly);
}

QObject* CReportBar::GetReportView() {
    return GetView();
}

void CReportBar::SetReportFont(const QFont& font) {
    if (CReportView* view = GetView()) view->SetFont(font);
}
