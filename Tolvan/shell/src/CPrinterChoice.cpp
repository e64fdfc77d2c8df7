// The Printer group of the print dialogs and the application's default printer settings.
#include "shell/CPrinterChoice.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPrinterInfo>
#include <QPushButton>

#include <optional>

#include "shell/ShellHelpers.h"
#include "ui/AnsiText.h"

namespace {

// Lets the user pick an installed printer or PDF output and keeps a QPrinter that matches the
// pick. The combo box lists the printer names first and a single PDF entry last, and Choose()
// turns an index into a newly built printer. Defaults shared by the whole process seed the
// constructor; a selection reaches them only through MakeDefault().
constexpr uint32_t kPrinterGroup = 36501, kPrinterLabel = 36502, kPropertiesText = 36503, kPdfFile = 36504;

// An empty printer name stands for the system's default printer, and an absent layout leaves the
// new QPrinter with its own.
struct PrinterDefaults {
    QString printer;
    std::optional<QPageLayout> layout;
};

PrinterDefaults& Defaults() {
    static PrinterDefaults defaults;
    return defaults;
}

// A PDF file's path, in a form the file layer can name.
bool IsPdfFile(const QString& printer) {
    return printer.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive) && ui::HasAnsiForm(printer);
}

}  // namespace

CPrinterChoice::CPrinterChoice(QWidget* parent)
    : QGroupBox(ResourceText(kPrinterGroup), parent),
      m_printers(WithControlId(new QComboBox(this), kPrinterList)) {
    const QStringList names = QPrinterInfo::availablePrinterNames();
    m_printers->addItems(names);
    m_printers->addItem(ResourceText(kPdfFile));
    auto* properties = WithControlId(new QPushButton(ResourceText(kPropertiesText), this), kProperties);
    auto* row = new QHBoxLayout(this);
    row->addWidget(new QLabel(ResourceText(kPrinterLabel), this));
    row->addWidget(m_printers, 1);
    row->addWidget(properties);
    connect(m_printers, &QComboBox::activated, this, [this](int index) {
        Choose(index);
        if (m_changed) m_changed();
    });
    connect(properties, &QPushButton::clicked, this, [this] { OnProperties(); });

    const QString& printer = Defaults().printer;
    // A stored .pdf name is taken as an output path unless an installed printer bears that very
    // name.
    if (IsPdfFile(printer) && !names.contains(printer)) m_pdfPath = printer;
    const int index =
        static_cast<int>(names.indexOf(printer.isEmpty() ? QPrinterInfo::defaultPrinterName() : printer));
    // indexOf() gives -1 for a name that is not installed, a PDF path included. That becomes
    // names.size(), the PDF entry: index 3 after three printers.
    Choose(index >= 0 ? index : static_cast<int>(names.size()));
    // Has to follow Choose(), which replaces the printer and its page layout with it.
    if (Defaults().layout) m_printer->setPageLayout(*Defaults().layout);
}

CPrinterChoice::~CPrinterChoice() = default;

void CPrinterChoice::SetPdfOutput(const QString& path) {
    m_pdfPath = path;
    // The path must be set by now, as Choose() copies it into the printer it builds for the last
    // entry.
    Choose(m_printers->count() - 1);
}

void CPrinterChoice::MakeDefault() const {
    const bool pdf = m_printer->outputFormat() == QPrinter::PdfFormat;
    // PDF output has no installed printer's name, so the entry's label is stored instead.
    Defaults().printer = pdf ? m_printers->currentText() : m_printer->printerName();
    Defaults().layout = m_printer->pageLayout();
}

void CPrinterChoice::SetDefaultPrinter(const QString& printer) {
    Defaults().printer = printer;
}

bool CPrinterChoice::IsPrinter(const QString& printer) {
    return IsPdfFile(printer) || QPrinterInfo::availablePrinterNames().contains(printer);
}

void CPrinterChoice::ResetDefaults() {
    Defaults() = PrinterDefaults{};
}

void CPrinterChoice::Choose(int index) {
    const QStringList names = QPrinterInfo::availablePrinterNames();
    if (index >= 0 && index < static_cast<int>(names.size())) {
        m_printer =
            std::make_unique<QPrinter>(QPrinterInfo::printerInfo(names[index]), QPrinter::HighResolution);
    } else {
        // An index outside the printer names, -1 included, is turned into the last entry so that
        // the box shows PDF.
        index = m_printers->count() - 1;
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        m_printer->setOutputFormat(QPrinter::PdfFormat);
        if (!m_pdfPath.isEmpty()) m_printer->setOutputFileName(m_pdfPath);
    }
    // A change made by code does not emit activated, so this does not call Choose() again.
    m_printers->setCurrentIndex(index);
}

void CPrinterChoice::OnProperties() {
    QPageSetupDialog setup(m_printer.get(), this);
    // The dialog edits m_printer itself, so an accepted layout lasts until Choose() builds another
    // printer.
    if (setup.exec() == QDialog::Accepted && m_changed) m_changed();
}
