// The placeholder view: the document's path and configuration in the middle of the window.
#include "app/CPlaceholderView.h"

#include "kernel/NumberText.h"
#include "kernel/StringTable.h"
#include "shell/CKorvoDoc.h"
#include "ui/AnsiText.h"

CPlaceholderView::CPlaceholderView(ui::CDocument& /*document*/, QWidget* parent)
    : QLabel(parent), CView(this) {
    setAlignment(Qt::AlignCenter);
    setWordWrap(true);
    setAutoFillBackground(true);
    setPalette(QPalette(Qt::black, QColor(250, 250, 246)));
}

void CPlaceholderView::OnInitialUpdate() {
    // The document path and the configuration the document settled on ("<Auto>" may have become the
    // one the workspace remembers).
    const auto* document = dynamic_cast<const CKorvoDoc*>(GetDocument());
    const std::string path = document != nullptr
                                 ? JoinDocumentPath(document->GetPath(), document->GetConfiguration())
                             : GetDocument() ? GetDocument()->GetPathName()
                                             : std::string();
    setText(ui::FromAnsi(kernel::FormatC(kernel::LoadResString(34902).c_str(), path.c_str())));
    setWindowTitle(ui::FromAnsi(GetDocument() ? GetDocument()->GetTitle() : std::string()));
}
