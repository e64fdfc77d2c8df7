// The print preview window.
#include "mapview/CKorvoPreviewView.h"

#include <QDialogButtonBox>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "mapview/CMapPrintJob.h"
#include "shell/CKorvoPrintDialog.h"
#include "shell/ShellHelpers.h"

namespace {

// Shows a print job's pages on screen by running the same page drawing as a real print, but into
// the printer that Qt's preview widget records from. The window owns both the dialog, which
// supplies the printer and page count, and the job, which draws. Print hands the dialog on and
// closes the window; Close just rejects it.
constexpr uint32_t kPreviewCaption = 33624;  // "Print Preview"
constexpr uint32_t kPrintText = 36550, kCloseText = 36551;

}  // namespace

// The preview takes its printer from m_dialog, as the parameter has been moved from by then.
CKorvoPreviewView::CKorvoPreviewView(QWidget* parent, std::unique_ptr<CKorvoPrintDialog> dialog,
                                     std::unique_ptr<CMapPrintJob> job, PrintAgain printAgain)
    : QDialog(parent),
      m_dialog(std::move(dialog)),
      m_job(std::move(job)),
      m_printAgain(std::move(printAgain)),
      m_preview(new QPrintPreviewWidget(&m_dialog->GetPrinter(), this)) {
    setWindowTitle(ResourceText(kPreviewCaption));
    // Two pages side by side when there are several, else one.
    m_preview->setViewMode(m_dialog->GetPageCount() > 1 ? QPrintPreviewWidget::FacingPagesView
                                                        : QPrintPreviewWidget::SinglePageView);
    m_preview->setZoomMode(QPrintPreviewWidget::FitInView);
    connect(m_preview, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* printer) {
        if (!m_dialog) return;  // handed on by Print
        QPainter painter(printer);
        for (int32_t page = 1; page <= m_dialog->GetPageCount(); ++page) {
            // The painter already stands on the first sheet, so three pages take two breaks.
            if (page > 1) printer->newPage();
            m_job->PrintPage(*m_dialog, page, *printer, painter);
        }
    });
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* print = buttons->addButton(ResourceText(kPrintText), QDialogButtonBox::AcceptRole);
    print->setObjectName(QString::number(kPrintButton));
    QPushButton* close = buttons->addButton(ResourceText(kCloseText), QDialogButtonBox::RejectRole);
    connect(print, &QPushButton::clicked, this, [this] { OnPrint(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buttons);
    layout->addWidget(m_preview, 1);
    resize(900, 700);
}

// Defined where both owned types are complete, as unique_ptr needs to delete them.
CKorvoPreviewView::~CKorvoPreviewView() = default;

void CKorvoPreviewView::OnPrint() {
    if (m_printAgain && m_dialog) {
        // Must precede the move, which leaves m_dialog null; a repaint after that draws nothing.
        m_dialog->SetPreview(false);
        m_printAgain(std::move(m_dialog));
    }
    accept();
}
