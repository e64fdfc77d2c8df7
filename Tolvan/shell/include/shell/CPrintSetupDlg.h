// CPrintSetupDlg: File / Print Setup: the printer and its page setup that every print dialog opens on
// (the application's default printer settings, CPrinterChoice).
#pragma once

#include <QDialog>

#include <cstdint>

class CPrinterChoice;

class CPrintSetupDlg : public QDialog {
  public:
    static constexpr uint32_t kCaption = 36555;  // "Print Setup"

    explicit CPrintSetupDlg(QWidget* parent);
    CPrinterChoice& GetPrinterChoice() { return *m_choice; }
    // OK: the choice becomes the application's default.
    void accept() override;

  private:
    CPrinterChoice* m_choice;
};
