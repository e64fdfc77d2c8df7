// The overlay file dialog.
#include "mapview/COverlayFileDialog.h"

#include <QFileInfo>
#include <QMessageBox>

#include "kernel/NumberText.h"
#include "kernel/StringTable.h"
#include "ui/AnsiText.h"

namespace {

// Asks for an overlay file to open or to save, with Qt's own dialog set up from the request and
// from string resources. When saving, accept puts the chosen path through AcceptFileName, and a
// refusal leaves the dialog open for another name. The path can be read only after the dialog was
// accepted.
QString Text(uint32_t id) {
    return ui::FromAnsi(kernel::LoadResString(id));
}

}  // namespace

QStringList QtNameFilters(const QString& mfcFilter) {
    const QStringList parts = mfcFilter.split('|');
    QStringList filters;
    // Parts come in pairs of description and patterns, ending at an empty description:
    // "Maps|*.a;*.b||" gives the single filter "Maps (*.a *.b)". A last description without
    // patterns is dropped.
    for (qsizetype i = 0; i + 1 < parts.size() && !parts[i].isEmpty(); i += 2) {
        const QString patterns = QString(parts[i + 1]).replace(';', ' ');
        filters << (parts[i].contains('(') ? parts[i] : parts[i] + " (" + patterns + ")");
    }
    return filters;
}

COverlayFileDialog::COverlayFileDialog(const COverlayFileRequest& request)
    : QFileDialog(request.parent), m_save(request.save) {
    setOption(QFileDialog::DontUseNativeDialog);
    setOption(QFileDialog::DontConfirmOverwrite);  // the question of an existing file is our own
    setWindowTitle(Text(m_save ? kSaveTitle : kOpenTitle));
    setAcceptMode(m_save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    setFileMode(m_save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    setNameFilters(QtNameFilters(Text(kFilter)));
    setDefaultSuffix("grf");
    if (!request.folder.empty()) setDirectory(ui::FromAnsi(request.folder));
    if (!request.initialName.empty()) selectFile(ui::FromAnsi(request.initialName));
    // The question is held as a callable, so AcceptFileName depends only on its yes or no.
    m_ask = [this](const QString& text, const QString& caption) {
        return QMessageBox::warning(this, caption, text, QMessageBox::Yes | QMessageBox::No) ==
               QMessageBox::Yes;
    };
}

std::string COverlayFileDialog::GetPathName() const {
    const QStringList files = selectedFiles();
    return result() == QDialog::Accepted && !files.isEmpty() ? ui::ToAnsi(files.front()) : std::string();
}

bool COverlayFileDialog::AcceptFileName(const QString& path) {
    // Only a save onto an existing file raises the question; opening passes at once.
    if (!m_save || !QFileInfo(path).isFile()) return true;
    const std::string question =
        kernel::FormatC(kernel::LoadResString(kUseExistingText).c_str(), ui::ToAnsi(path).c_str());
    QString caption = windowTitle();
    if (caption.isEmpty() && parentWidget() != nullptr) caption = parentWidget()->windowTitle();
    return m_ask(ui::FromAnsi(question), caption);
}

void COverlayFileDialog::accept() {
    const QStringList files = selectedFiles();
    if (!files.isEmpty() && !AcceptFileName(files.front())) return;
    QFileDialog::accept();
}
