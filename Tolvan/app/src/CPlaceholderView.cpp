// The placeholder view: the document's path in the middle of the window.
#include "app/CPlaceholderView.h"

#include "kernel/NumberText.h"
#include "kernel/StringTable.h"
#include "ui/AnsiText.h"

CPlaceholderView::CPlaceholderView(ui::CDocument& /*document*/, QWidget* parent)
    : QLabel(parent), CView(this) {
    setAlignment(Qt::AlignCenter);
    setWordWrap(true);
    setAutoFillBackground(true);
    setPalette(QPalette(Qt::black, QColor(250, 250, 246)));
}

void CPlaceholderView::OnInitialUpdate() {
    const std::string path = GetDocument() ? GetDocument()->GetPathName() : std::string();
    setText(ui::FromAnsi(kernel::FormatC(kernel::LoadResString(34902).c_str(), path.c_str())));
    setWindowTitle(ui::FromAnsi(GetDocument() ? GetDocument()->GetTitle() : std::string()));
}
