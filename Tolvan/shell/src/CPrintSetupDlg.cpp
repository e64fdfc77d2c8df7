// File / Print Setup.
#include "shell/CPrintSetupDlg.h"

#include <QDialogButtonBox>
#include <QVBoxLayout>

#include "shell/CPrinterChoice.h"
#include "shell/ShellHelpers.h"

// Offers the printer group with a row of dialog buttons. accept() makes the selection the
// application's default before it closes the dialog, and nothing else here stores it.
CPrintSetupDlg::CPrintSetupDlg(QWidget* parent) : QDialog(parent), m_choice(new CPrinterChoice(this)) {
    setWindowTitle(ResourceText(kCaption));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_choice);
    layout->addWidget(MakeDialogButtons(this));
}

void CPrintSetupDlg::accept() {
    m_choice->MakeDefault();
    QDialog::accept();
}
