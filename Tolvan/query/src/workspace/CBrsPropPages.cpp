// The pages of the workspace property sheet.
#include "query/workspace/CBrsPropPages.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include <ctime>
#include <iomanip>
#include <locale>
#include <sstream>

#include "TolvanCore/CZEB_FileSystem.h"
#include "kernel/StringTable.h"
#include "query/workspace/CBrsPropSheet.h"
#include "query/workspace/CWorkspaceDrawing.h"
#include "query/workspace/CWorkspaceHost.h"
#include "query/workspace/CWorkspaceProgram.h"
#include "query/workspace/CWorkspaceQuery.h"
#include "query/workspace/CWorkspaceRoot.h"
#include "ui/AnsiText.h"

namespace {

// Builds the property pages as rows of labels and values on a grid, one page class for each kind
// of workspace item and one for no item. A page copies the item's values into its edits when it is
// constructed, and changes go back only through SaveData, which the sheet calls as it is
// destroyed. Pages with editable fields keep a reference to their item, so the item must outlive
// them. The query, drawing and empty pages only display.
constexpr uint32_t kBrowserTitleLabel = 34510, kBrowserPathLabel = 34511, kFolderTitleLabel = 34513,
                   kQueryDescriptionLabel = 34514, kQueryPathLabel = 34515, kDefaultDocumentLabel = 34516,
                   kFileNameLabel = 34517, kLastModifiedLabel = 34518, kProgramTitleLabel = 34519,
                   kProgramArgumentsLabel = 34520, kNoPropertiesText = 34521;
constexpr uint32_t kBrowserFilter = 33740;  // "Browser Files (*.brs)|*.brs|All Files (*.*)|*.*||"
constexpr uint32_t kUnmappableName = 34710;
constexpr uint32_t kAppTitle = 128;
constexpr int kRootDialog = 104, kFolderDialog = 1538, kQueryDialog = 1539, kNoneDialog = 1540,
              kDrawingDialog = 1541, kProgramDialog = 1542;

QString Text(uint32_t id) {
    return ui::FromAnsi(kernel::LoadResString(id));
}

}  // namespace

// ---- The page base ------------------------------------------------------------------------------------

CBrsPropPage::CBrsPropPage(int dialogId, QWidget* parent) : QWidget(parent), m_grid(new QGridLayout(this)) {
    setObjectName(QString::number(dialogId));
    m_grid->setColumnStretch(1, 1);
    m_grid->setRowStretch(kRows, 1);  // the lines stay at the top
}

// Each call takes the next row, so the order of the calls is the order on screen. The id becomes
// the objectName and has no influence on the row. The edit belongs to the page; a read-only one
// still lets its text be selected and copied.
QLineEdit* CBrsPropPage::AddEdit(int id, uint32_t labelText, const std::string& value, bool editable) {
    const int row = TakeRow();
    auto* label = new QLabel(Text(labelText), this);
    auto* edit = new QLineEdit(ui::FromAnsi(value), this);
    edit->setObjectName(QString::number(id));
    edit->setReadOnly(!editable);
    label->setBuddy(edit);
    m_grid->addWidget(label, row, 0);
    m_grid->addWidget(edit, row, 1);
    return edit;
}

// ---- Root ---------------------------------------------------------------------------------------------

CBrsProp_Root::CBrsProp_Root(CWorkspaceRoot& root, CBrsPropSheet& sheet, QWidget* parent)
    : CBrsPropPage(kRootDialog, parent),
      m_root(root),
      m_sheet(sheet),
      m_title(AddEdit(kFirstEditId, kBrowserTitleLabel, root.GetTitle(), true)),
      m_path(AddEdit(kFirstEditId + 1, kBrowserPathLabel, root.GetPath(), false)) {
    auto* browse = new QPushButton(QStringLiteral("..."), this);
    browse->setObjectName(QString::number(kBrowseButtonId));
    // Row 1 is written out instead of coming from TakeRow, so it has to remain the row of the path
    // edit. That in turn depends on m_title being declared before m_path in the class, because
    // members are initialised in declaration order and each AddEdit takes a row.
    Grid().addWidget(browse, 1, 2);
    connect(browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
}

void CBrsProp_Root::SaveData() {
    m_root.SetTitle(ui::ToAnsi(m_title->text()));
}

void CBrsProp_Root::OnBrowse() {
    // The typed title must be in the root before anything else happens: switching files saves the
    // current root first, and the edits are refilled from the root at the end, even after a
    // cancel. Without this call the typing would be lost.
    SaveData();
    // The sheet knows this dialog as its own window: it stays open while the dialog runs.
    QFileDialog dialog(this);
    // A native dialog is not a widget in the parent chain that the sheet's IsOwnWindow walks, so
    // the sheet could take it for a foreign window and close.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::AnyFile);  // a new name gets a new browser file
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setDefaultSuffix(QStringLiteral("brs"));
    dialog.setNameFilters(WorkspaceNameFilters(kernel::LoadResString(kBrowserFilter)));
    dialog.selectFile(ui::FromAnsi(m_root.GetPath()));
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
        const QString chosen = dialog.selectedFiles().front();
        bool exact = false;
        const std::string path = ui::ToAnsi(chosen, &exact);
        // Paths are kept as ANSI text. A name that does not convert exactly would point to a
        // different file, so it is refused with a message and the current browser file stays.
        if (!exact) {
            QString text = Text(kUnmappableName);
            text.replace(QLatin1String("%s"), chosen);
            QMessageBox::warning(this, Text(kAppTitle), text);
        } else if (path != m_root.GetPath() && m_sheet.GetHooks().switchBrowserFile) {
            // Choosing the current file again does not get here, so it causes no save and reload.
            m_sheet.GetHooks().switchBrowserFile(path);
        }
    }
    // The bar's switch reloads the same root object, so m_root is still valid and now holds the
    // new file's title and path.
    m_title->setText(ui::FromAnsi(m_root.GetTitle()));
    m_path->setText(ui::FromAnsi(m_root.GetPath()));
}

// ---- Folder -------------------------------------------------------------------------------------------

CBrsProp_Folder::CBrsProp_Folder(CWorkspaceFolder& folder, QWidget* parent)
    : CBrsPropPage(kFolderDialog, parent),
      m_folder(folder),
      m_title(AddEdit(kFirstEditId, kFolderTitleLabel, folder.GetTitle(), true)) {}

void CBrsProp_Folder::SaveData() {
    m_folder.SetTitle(ui::ToAnsi(m_title->text()));
}

// ---- Query --------------------------------------------------------------------------------------------

CBrsProp_Query::CBrsProp_Query(CWorkspaceQuery& query, QWidget* parent) : CBrsPropPage(kQueryDialog, parent) {
    // The returned edits are dropped because they are read-only and there is nothing to write
    // back.
    AddEdit(kFirstEditId, kQueryDescriptionLabel, query.GetTitle(), false);
    AddEdit(kFirstEditId + 1, kQueryPathLabel, query.GetPath(), false);
    AddEdit(kFirstEditId + 2, kDefaultDocumentLabel, query.GetLastDocument(), false);
}

// ---- Drawing ------------------------------------------------------------------------------------------

CBrsProp_Drawing::CBrsProp_Drawing(CWorkspaceDrawing& drawing, QWidget* parent)
    : CBrsPropPage(kDrawingDialog, parent) {
    // The time text doubles as a check that the file can be found: when it is empty, the file name
    // is left blank too.
    const std::string modified = LastModifiedText(drawing.GetPath());
    AddEdit(kFirstEditId + 1, kFileNameLabel, modified.empty() ? std::string() : drawing.GetPath(), false);
    auto* label = new QLabel(Text(kLastModifiedLabel), this);
    auto* value = new QLabel(ui::FromAnsi(modified), this);
    value->setObjectName(QString::number(kLastModifiedId));
    const int row = TakeRow();
    Grid().addWidget(label, row, 0);
    Grid().addWidget(value, row, 1);
}

// Gives the file's modification time as local time, or an empty string for an empty path, a failed
// PathInfo or a time that cannot be converted.
std::string CBrsProp_Drawing::LastModifiedText(const std::string& path) {
    CZEB_FileInfo info;
    if (path.empty() || CZEB_FileSystem::Current().PathInfo(path, true, info) != 0) return {};
    const std::time_t seconds = static_cast<std::time_t>(info.modifiedSeconds);
    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr) return {};
    std::ostringstream text;
    // The classic locale fixes what %c produces, with English day and month names, whatever the
    // global locale is.
    text.imbue(std::locale::classic());
    text << std::put_time(&local, "%c");
    return text.str();
}

// ---- Program ------------------------------------------------------------------------------------------

CBrsProp_Program::CBrsProp_Program(CWorkspaceProgram& program, QWidget* parent)
    : CBrsPropPage(kProgramDialog, parent),
      m_program(program),
      m_title(AddEdit(kFirstEditId, kProgramTitleLabel, program.GetTitle(), true)),
      m_arguments(nullptr) {
    AddEdit(kFirstEditId + 1, kFileNameLabel, program.GetPath(), false);
    // Assigned here and not in the initialiser list so that the path takes its row first, giving
    // title, path, arguments from top to bottom.
    m_arguments = AddEdit(kFirstEditId + 2, kProgramArgumentsLabel, program.GetArguments(), true);
}

void CBrsProp_Program::SaveData() {
    m_program.SetTitle(ui::ToAnsi(m_title->text()));
    m_program.SetArguments(ui::ToAnsi(m_arguments->text()));
}

// ---- None ---------------------------------------------------------------------------------------------

CBrsProp_None::CBrsProp_None(QWidget* parent) : CBrsPropPage(kNoneDialog, parent) {
    // Spans one row and two columns, the width of a label and its edit.
    Grid().addWidget(new QLabel(Text(kNoPropertiesText), this), TakeRow(), 0, 1, 2);
}
