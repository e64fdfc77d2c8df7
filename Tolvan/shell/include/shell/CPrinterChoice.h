// CPrinterChoice: the Printer group of the print dialog and of File / Print Setup: an installed printer
// or a PDF file, with "Properties..." for its page setup, over the QPrinter it makes. It also keeps the
// application's default printer settings, on which every choice opens.
#pragma once

#include <QGroupBox>
#include <QPrinter>

#include <functional>
#include <memory>

class QComboBox;

class CPrinterChoice : public QGroupBox {
  public:
    static constexpr int kPrinterList = 1139, kProperties = 1025;  // the controls' ids (objectName)

    // Opens on the application's default printer and page setup.
    explicit CPrinterChoice(QWidget* parent);
    ~CPrinterChoice() override;

    QPrinter& GetPrinter() { return *m_printer; }
    // The PDF file at `path` (made from ANSI by the caller) instead of the printer chosen.
    void SetPdfOutput(const QString& path);
    // Called after the user chose another printer or changed its page setup.
    void SetOnChanged(std::function<void()> changed) { m_changed = std::move(changed); }
    // This choice and its page setup become the application's default printer settings.
    void MakeDefault() const;

    // ---- The application's default printer settings -----------------------------------------------------
    // `printer`: an installed printer's name; a PDF file's path (an ANSI name ending in ".pdf"), as a
    // print-to start names it; anything else the PDF file, asked for at the print; empty for the
    // system's default printer.
    static void SetDefaultPrinter(const QString& printer);
    // Whether `printer` names an installed printer or a PDF file.
    static bool IsPrinter(const QString& printer);
    // Forgets the default printer and page setup (tests).
    static void ResetDefaults();

  private:
    // The printer of the combo's entry `index` (the last entry is the PDF file).
    void Choose(int index);
    void OnProperties();

    QComboBox* m_printers = nullptr;
    std::unique_ptr<QPrinter> m_printer;
    QString m_pdfPath;
    std::function<void()> m_changed;
};
