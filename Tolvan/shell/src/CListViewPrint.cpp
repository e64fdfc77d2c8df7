// Printing of the report-style list view: the layout for a printer, the print and preview commands and
// the painting of the pages through QPainter.
#include <QHeaderView>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <ctime>

#include "kernel/StringTable.h"
#include "shell/CListViewEx.h"
#include "ui/AnsiText.h"

namespace {

// The page painter over a QPainter that holds the print font.
class CQtPagePainter final : public CListPagePainter {
  public:
    // Only a reference is kept, so the painter must outlive this object.
    explicit CQtPagePainter(QPainter& painter) : m_painter(painter) {}

    void FillHeadingCell(const CRect& cell) override {
        m_painter.fillRect(Rect(cell), QColor(192, 192, 192));
    }
    void DrawClipped(const CRect& clip, std::string_view text) override {
        Draw(clip, Qt::AlignLeft | Qt::AlignTop, text);
    }
    void DrawCentred(const CRect& line, std::string_view text) override {
        Draw(line, Qt::AlignHCenter | Qt::AlignTop, text);
    }
    void DrawRight(const CRect& line, std::string_view text) override {
        Draw(line, Qt::AlignRight | Qt::AlignTop, text);
    }
    // Measures with the painter's current font, so the font must be set before a page is painted
    // or widths and drawn text would disagree.
    int TextWidth(std::string_view text) override {
        return m_painter.fontMetrics().horizontalAdvance(ui::FromAnsi(text));
    }

  private:
    // QRect's four-number constructor takes a position and a size, not two corners, hence the
    // width and height.
    static QRect Rect(const CRect& r) {
        return QRect(r.left, r.top, static_cast<int>(r.Width()), static_cast<int>(r.Height()));
    }
    // drawText clips to the rectangle unless told not to.
    void Draw(const CRect& rect, Qt::Alignment alignment, std::string_view text) {
        if (rect.IsRectEmpty()) return;
        m_painter.drawText(Rect(rect), static_cast<int>(alignment | Qt::TextSingleLine), ui::FromAnsi(text));
    }

    QPainter& m_painter;
};

// The current local time in the locale's form of "%c".
std::string LocalDateText() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[128];
    // strftime returns 0 when the text does not fit the buffer, and the date is then empty.
    const size_t length = std::strftime(buffer, sizeof buffer, "%c", &local);
    return ui::ToAnsi(QString::fromLocal8Bit(buffer, static_cast<qsizetype>(length)));
}

}  // namespace

QFont CListViewEx::PrintFont(QPrinter& printer) const {
    QFont font = this->font();
    // A font sized in points follows the printer by itself; one sized in pixels scales with the dpi.
    if (font.pixelSize() > 0)
        font.setPixelSize(std::max(1, font.pixelSize() * printer.logicalDpiY() / std::max(1, logicalDpiY())));
    return QFont(font, &printer);
}

// Collects the widths in display order, the same order PrintList hands to the page painting; the
// two must agree or columns would get each other's widths.
CListPrintLayout CListViewEx::LayOutPrint(QPrinter& printer) const {
    CListPrintMetrics metrics;
    for (const size_t column : GetColumnOrder())
        metrics.screenWidths.push_back(horizontalHeader()->sectionSize(static_cast<int>(column)));
    metrics.screenDpiX = logicalDpiX();
    metrics.printerDpiX = printer.logicalDpiX();
    metrics.pageWidth = printer.width();
    metrics.pageHeight = printer.height();
    // Measured with the font PrintList paints with, so the lines per page match the drawn text.
    metrics.lineHeight = QFontMetrics(PrintFont(printer), &printer).height();
    metrics.rowCount = m_model->GetRowCount();
    return CListPrintLayout(metrics);
}

CListPrintFooter CListViewEx::PrintFooter() const {
    return {ui::ToAnsi(GetFrameCaption()), LocalDateText()};
}

bool CListViewEx::PrintList(QPrinter& printer) {
    const CListPrintLayout layout = LayOutPrint(printer);
    const unsigned pages = layout.GetPageCount();
    unsigned first = 1;
    unsigned last = pages;
    // A page number of 0 means not set. With 5 pages, a range of 3 to 9 prints 3 to 5, and one
    // starting at 7 prints nothing.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = static_cast<unsigned>(printer.fromPage());
        if (printer.toPage() > 0) last = std::min(pages, static_cast<unsigned>(printer.toPage()));
    }
    // Nothing to print counts as success, and leaving before begin() means no job is started.
    if (pages == 0 || first > last) return true;

    // Taken once per job, so that all pages carry the same date and time.
    const CListPrintFooter footer = PrintFooter();
    const std::vector<size_t> order = GetColumnOrder();
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    painter.setFont(PrintFont(printer));
    painter.setPen(Qt::black);
    CQtPagePainter pagePainter(painter);
    for (unsigned page = first; page <= last; ++page) {
        // begin() has already opened the first page; asking for a new one only between pages
        // avoids a blank sheet at either end.
        if (page != first) printer.newPage();
        PaintListPage(pagePainter, layout, *m_model, order, footer, printer.logicalDpiX(), printer.width(),
                      printer.height(), page, pages);
    }
    return painter.end();
}

void CListViewEx::OnFilePrint() {
    const CListViewDialogs dialogs = DialogsWithDefaults();
    QPrinter printer(QPrinter::HighResolution);
    // The dialog offers the pages of the job on the current printer; the chosen one lays it out anew.
    if (!dialogs.runPrintDialog(this, printer, LayOutPrint(printer).GetPageCount())) return;
    // Laid out again because the dialog may have changed the printer, paper or orientation, and
    // with them the number of pages the columns spread over.
    if (LayOutPrint(printer).GetColumnPageCount() > 1 &&
        !dialogs.askOkCancel(this, kernel::LoadResString(kColumnsSpanPagesText)))
        return;
    PrintList(printer);
}

void CListViewEx::OnFilePrintPreview() {
    // The preview runs the same PrintList as the real print, so both show the same pages. It may
    // be called again whenever the preview needs repainting.
    DialogsWithDefaults().runPreview(this, [this](QPrinter& printer) { PrintList(printer); });
}

void CListViewEx::AddPrintDialogDefaults(CListViewDialogs& dialogs) {
    // Only hooks left empty are filled; one supplied by the caller is kept.
    if (!dialogs.runPrintDialog) {
        dialogs.runPrintDialog = [](QWidget* parent, QPrinter& printer, unsigned pageCount) {
            QPrintDialog dialog(&printer, parent);
            // PrintList honours a page range only, so the choices for selection and current page
            // are switched off.
            dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
            dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
            // An empty list has 0 pages, but the range offered must not end before it starts.
            dialog.setMinMax(1, static_cast<int>(std::max(1U, pageCount)));
            return dialog.exec() == QDialog::Accepted;
        };
    }
    if (!dialogs.runPreview) {
        dialogs.runPreview = [](QWidget* parent, const std::function<void(QPrinter&)>& paint) {
            QPrintPreviewDialog dialog(parent);
            // The lambda may hold paint by reference because exec() blocks and the dialog is gone
            // before this function returns.
            QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested,
                             [&paint](QPrinter* printer) { paint(*printer); });
            dialog.exec();
        };
    }
}
