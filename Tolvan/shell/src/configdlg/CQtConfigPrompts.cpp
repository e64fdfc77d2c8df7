// The configuration dialog's questions as the application asks them: the value dialog, message boxes,
// the error dialog and Qt's file, folder and colour dialogs.
#include <QColorDialog>
#include <QFileDialog>
#include <QMessageBox>

#include "kernel/NumberText.h"
#include "kernel/StringTable.h"
#include "shell/CGetValueDlg.h"
#include "shell/CKorvoErrorDialog.h"
#include "shell/configdlg/CConfigPrompts.h"
#include "shell/configdlg/ColorRef.h"
#include "ui/AnsiText.h"

namespace {

// Puts questions to the user through modal Qt dialogs. Where a question has a result, the caller's
// reference is written only after the user accepts, so a cancelled question leaves it as it was.
// Texts come in as ANSI strings and are converted for Qt. Paths from the file and folder dialogs
// all pass through TakePath, which converts them back and turns down a name that the conversion
// would change.
constexpr uint32_t kApplicationNameId = 128;
constexpr uint32_t kNoAnsiNameId = 36012;  // "The name %s holds characters this program cannot keep."

QString Text(uint32_t id) {
    return ui::FromAnsi(kernel::LoadResString(id));
}

// Where a file dialog starts: the folder and the offered name together.
QString StartPath(const CFileQuestion& question) {
    if (question.fileName.empty()) return ui::FromAnsi(question.folder);
    // Joining an empty folder would turn "plan.xml" into "/plan.xml", a path at the root, so the
    // name is used alone.
    if (question.folder.empty()) return ui::FromAnsi(question.fileName);
    return ui::FromAnsi(question.folder + "/" + question.fileName);
}

}  // namespace

bool CQtConfigPrompts::AskValue(const CValueQuestion& question, std::string& value) {
    CGetValueDlg dialog(m_parent);
    dialog.caption = question.caption;
    dialog.prompt = question.prompt;
    dialog.refusedChars = question.refused;
    dialog.required = question.required;
    // The caller's value is what the field first shows; it is replaced below only after OK.
    dialog.value = value;
    if (dialog.exec() != QDialog::Accepted) return false;
    value = dialog.value;
    return true;
}

bool CQtConfigPrompts::Confirm(const std::string& text, const std::string& caption) {
    // Escape or closing the box counts as Cancel, so only OK confirms.
    return QMessageBox::warning(m_parent, ui::FromAnsi(caption), ui::FromAnsi(text),
                                QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
}

void CQtConfigPrompts::Inform(const std::string& text, Icon icon) {
    const QString caption = Text(kApplicationNameId);
    if (icon == Icon::Warning) {
        QMessageBox::warning(m_parent, caption, ui::FromAnsi(text));
    } else {
        QMessageBox::information(m_parent, caption, ui::FromAnsi(text));
    }
}

bool CQtConfigPrompts::ShowErrorStack() {
    CKorvoErrorDialog dialog(m_parent);
    return dialog.exec() == QDialog::Accepted;
}

bool CQtConfigPrompts::TakePath(const QString& chosen, std::string& path) {
    bool exact = true;
    std::string ansi = ui::ToAnsi(chosen, &exact);
    if (!exact) {
        // The message shows the name as converted. path stays untouched, and the Choose method
        // that called returns false, just as it does for Cancel.
        Inform(kernel::FormatC(kernel::LoadResString(kNoAnsiNameId).c_str(), ansi.c_str()), Icon::Warning);
        return false;
    }
    path = std::move(ansi);
    return true;
}

bool CQtConfigPrompts::ChooseOpenFile(const CFileQuestion& question, std::string& path) {
    const QString chosen = QFileDialog::getOpenFileName(m_parent, ui::FromAnsi(question.title),
                                                        StartPath(question), ui::FromAnsi(question.filter));
    // Qt reports Cancel as an empty string; testing it first keeps TakePath from running on no
    // choice.
    return !chosen.isEmpty() && TakePath(chosen, path);
}

bool CQtConfigPrompts::ChooseSaveFile(const CFileQuestion& question, std::string& path) {
    // The static getSaveFileName takes no default suffix, so the dialog is built by hand. With the
    // suffix "xml", a typed "plan" comes back as "plan.xml".
    QFileDialog dialog(m_parent, ui::FromAnsi(question.title), StartPath(question),
                       ui::FromAnsi(question.filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(ui::FromAnsi(question.defaultSuffix));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    return TakePath(dialog.selectedFiles().front(), path);
}

bool CQtConfigPrompts::ChooseFolder(const std::string& title, const std::string& start, std::string& folder) {
    const QString chosen =
        QFileDialog::getExistingDirectory(m_parent, ui::FromAnsi(title), ui::FromAnsi(start));
    return !chosen.isEmpty() && TakePath(chosen, folder);
}

bool CQtConfigPrompts::ChooseColor(COLORREF initial, const std::array<COLORREF, 16>& custom,
                                   COLORREF& chosen) {
    // Custom colours belong to QColorDialog as a whole, not to one dialog, so they must be loaded
    // before getColor opens it. Changes the user makes to them are not handed back.
    for (int i = 0; i < static_cast<int>(custom.size()); ++i)
        QColorDialog::setCustomColor(i, QColor::fromRgb(ColorRefToRgb(custom[static_cast<size_t>(i)])));
    const QColor color = QColorDialog::getColor(QColor::fromRgb(ColorRefToRgb(initial)), m_parent);
    // Cancel gives an invalid colour, and chosen then keeps its value.
    if (!color.isValid()) return false;
    chosen = RgbToColorRef(color.rgb());
    return true;
}
