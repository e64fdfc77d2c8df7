// The folder picker and the import dialog.
#include "shell/CFileDialogs.h"

#include "kernel/StringTable.h"
#include "ui/AnsiText.h"

namespace {

constexpr uint32_t kImportText = 33795;  // "Import"

}  // namespace

CGetDirectoryDialog::CGetDirectoryDialog(QWidget* parent, const std::string& folder, const std::string& title)
    : QFileDialog(parent, ui::FromAnsi(title), ui::FromAnsi(folder)) {
    setFileMode(QFileDialog::Directory);
    setOption(QFileDialog::ShowDirsOnly);
}

std::string CGetDirectoryDialog::GetPathName() const {
    const QStringList chosen = selectedFiles();
    const QString folder = chosen.isEmpty() ? directory().absolutePath() : chosen.front();
    return ui::ToAnsi(folder) + (folder.endsWith('/') ? "" : "/") + kPlaceholderName;
}

CImportDialog::CImportDialog(QWidget* parent, const QString& caption, const QString& directory,
                             const QString& filter)
    : QFileDialog(parent, caption, directory, filter) {
    setWindowTitle(ui::FromAnsi(kernel::LoadResString(kImportText)));
}
