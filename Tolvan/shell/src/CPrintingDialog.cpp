// The status window of a running print.
#include "shell/CPrintingDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "kernel/NumberText.h"
#include "kernel/StringTable.h"
#include "shell/ShellHelpers.h"
#include "ui/AnsiText.h"

// Shows the title and the current page of a running print in an application-modal window with a
// Cancel button. Cancelling only sets a flag and closes the window; stopping the print is left to
// the code that opened it.
CPrintingDialog::CPrintingDialog(QWidget* parent, const QString& title)
    : QDialog(parent), m_page(new QLabel(this)) {
    setWindowTitle(ResourceText(kCaption));
    setWindowModality(Qt::ApplicationModal);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("2");
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(title, this));
    layout->addWidget(m_page);
    layout->addWidget(buttons);
}

void CPrintingDialog::SetPage(int32_t page, int32_t total) {
    // The loaded string is itself the format, so its placeholders must suit two 32-bit integers,
    // page first.
    m_page->setText(ui::FromAnsi(kernel::FormatC(kernel::LoadResString(kPageText).c_str(), page, total)));
}

QString CPrintingDialog::PageText() const {
    return m_page->text();
}

void CPrintingDialog::reject() {
    // Set before the base call, which emits finished(), so that a handler already sees the flag.
    m_cancelled = true;
    QDialog::reject();
}
