// The workspace items' application host over Qt: dialogs, documents, query messages, programs.
#include "query/workspace/CWorkspaceHost.h"

#include <QFileDialog>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QProcess>

#include "kernel/StringTable.h"
#include "shell/CGetValueDlg.h"
#include "shell/ShellHelpers.h"
#include "shell/ShellMessages.h"
#include "ui/AnsiText.h"
#include "ui/CDocument.h"
#include "ui/CMDIFrameWnd.h"
#include "ui/CView.h"
#include "ui/CWinApp.h"
#include "ui/Messages.h"
#include "vn_draw/CKorvoViewInterface.h"

namespace {

// Carries out what the workspace items ask of the application: choosing files, opening documents,
// running queries and starting programs. Texts from the items pass through ui::FromAnsi on their
// way into Qt, and a chosen path comes back through ui::ToAnsi. Functions given to the constructor
// take the place of the two dialogs; where one is empty, the built-in dialog runs. Requests that
// cannot be met end in an empty result, false or a log entry, or do nothing.
Q_LOGGING_CATEGORY(lcWorkspace, "tolvan.workspace")

constexpr uint32_t kAppTitle = 128;
constexpr uint32_t kUnmappableName = 34710;  // "Tolvan cannot open "%s": its name holds characters ..."
constexpr uint32_t kNewFolderCaption = 34501;
constexpr uint32_t kNewFolderPrompt = 34502;

QString PatternsOf(const QString& patterns) {
    QStringList out;
    for (const QString& pattern : patterns.split(';', Qt::SkipEmptyParts)) {
        const QString trimmed = pattern.trimmed();
        if (trimmed == QLatin1String("*.*")) {
            // Taken as a wildcard, "*.*" asks for a dot in the name and would leave out files
            // without an extension.
            out << QStringLiteral("*");
            continue;
        }
        out << trimmed;
        for (const QString& other : {trimmed.toLower(), trimmed.toUpper()})
            if (!out.contains(other)) out << other;
    }
    return out.join(' ');
}

}  // namespace

QStringList WorkspaceNameFilters(const std::string& filter) {
    const QStringList parts = ui::FromAnsi(filter).split('|');
    QStringList filters;
    // Names and patterns alternate, and an empty name or a name without a pattern ends the list.
    // "Query (*.QRY)|*.QRY|All Files (*.*)|*.*||" splits into six parts and gives "Query (*.QRY
    // *.qry)" and "All Files (*)"; the empty fifth part stops the loop.
    for (qsizetype i = 0; i + 1 < parts.size() && !parts[i].isEmpty(); i += 2) {
        QString name = parts[i].trimmed();
        const qsizetype open = name.lastIndexOf('(');
        // A pattern in brackets at the end of the name is cut off, as the next line adds the full
        // one. A name that is nothing but brackets is kept.
        if (open > 0 && name.endsWith(')')) name = name.left(open).trimmed();
        filters << name + " (" + PatternsOf(parts[i + 1]) + ")";
    }
    return filters;
}

CWorkspaceHost::CWorkspaceHost(ui::CMDIFrameWnd* mainWindow) : CWorkspaceHost(mainWindow, Dialogs()) {}

CWorkspaceHost::CWorkspaceHost(ui::CMDIFrameWnd* mainWindow, Dialogs dialogs)
    : m_mainWindow(mainWindow), m_dialogs(std::move(dialogs)) {}

ui::CMDIFrameWnd* CWorkspaceHost::MainWindow() const {
    // Looked up on each request when no window was given, so a frame created after this host is
    // still found. The result can be null.
    return m_mainWindow != nullptr ? m_mainWindow : FindWindowByClass<ui::CMDIFrameWnd>();
}

std::optional<std::string> CWorkspaceHost::ChooseFile(const WorkspaceFileRequest& request) {
    return m_dialogs.chooseFile ? m_dialogs.chooseFile(MainWindow(), request)
                                : RunFileDialog(MainWindow(), request);
}

std::optional<std::string> CWorkspaceHost::AskFolderName() {
    return m_dialogs.askFolderName ? m_dialogs.askFolderName(MainWindow())
                                   : RunFolderNameDialog(MainWindow());
}

bool CWorkspaceHost::HasActiveView() {
    return GetActiveKorvoView() != nullptr;
}

bool CWorkspaceHost::OpenDocument(const std::string& documentPath) {
    ui::CMDIFrameWnd* frame = MainWindow();
    ui::CWinApp* app = frame != nullptr ? frame->GetApp() : nullptr;
    // False when there is no frame, no application or no document came of it. CWorkspaceQuery::Run
    // relies on this to give up.
    return app != nullptr && app->OpenDocumentText(ui::FromAnsi(documentPath)) != nullptr;
}

std::string CWorkspaceHost::ActiveDocumentPath() {
    ui::CMDIFrameWnd* frame = MainWindow();
    ui::CView* view = frame != nullptr ? frame->GetActiveView() : nullptr;
    return view != nullptr && view->GetDocument() != nullptr ? view->GetDocument()->GetPathName()
                                                             : std::string();
}

void CWorkspaceHost::RunQuery(const std::string& queryPath) {
    // Without an active view the request is dropped. The message carries a bare pointer into
    // queryPath, so a receiver that wants to keep the path has to copy it.
    if (CKorvoViewInterface* view = GetActiveKorvoView())
        ui::SendMessage(view->GetViewWidget(), WM_RUN_QUERY, reinterpret_cast<uintptr_t>(queryPath.c_str()),
                        0);
}

void CWorkspaceHost::OpenQueryWizard(const std::string& queryPath) {
    ui::SendMessage(MainWindow(), WM_OPEN_QUERY_WIZARD, reinterpret_cast<uintptr_t>(queryPath.c_str()), 0);
}

void CWorkspaceHost::StartProgram(const std::string& path, const std::string& arguments) {
    const QString program = ui::FromAnsi(path);
    // The arguments are split at blanks, with double quotes holding a part together: -f "a b.grf"
    // becomes two arguments. The program's path is passed on its own, so blanks in it do no harm.
    const QStringList argv = QProcess::splitCommand(ui::FromAnsi(arguments));
    // The program runs on independently of this process. A failed start reaches only the log, not
    // the caller.
    if (!QProcess::startDetached(program, argv))
        qCWarning(lcWorkspace).noquote() << "the program" << program << "did not start with" << argv;
}

std::optional<std::string> CWorkspaceHost::RunFileDialog(QWidget* owner,
                                                         const WorkspaceFileRequest& request) {
    QFileDialog dialog(owner, ui::FromAnsi(request.title));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    const QStringList filters = WorkspaceNameFilters(request.filter);
    dialog.setNameFilters(filters);
    // The index counts from 0, so 1 picks the second filter. An index past the end leaves the
    // dialog's own choice.
    if (request.initialFilter < static_cast<size_t>(filters.size()))
        dialog.selectNameFilter(filters[static_cast<qsizetype>(request.initialFilter)]);
    // The extension comes with its dot and Qt wants it without: ".grf" sets "grf". An empty one,
    // as for programs, sets no suffix, so the typed name stays as it is.
    if (request.defaultExtension.size() > 1)
        dialog.setDefaultSuffix(ui::FromAnsi(request.defaultExtension.substr(1)));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    const QString chosen = dialog.selectedFiles().front();
    bool exact = false;
    std::string path = ui::ToAnsi(chosen, &exact);
    // A name that does not survive the conversion would point to another file or to none. The user
    // is told, and the caller sees the same empty result as after a cancel.
    if (!exact) {
        QString text = ui::FromAnsi(kernel::LoadResString(kUnmappableName));
        // The name is put in as a QString, since a narrow text could not hold the very characters
        // the message is about.
        text.replace(QLatin1String("%s"), chosen);
        QMessageBox::warning(owner, ui::FromAnsi(kernel::LoadResString(kAppTitle)), text);
        return std::nullopt;
    }
    return path;
}

std::optional<std::string> CWorkspaceHost::RunFolderNameDialog(QWidget* owner) {
    CGetValueDlg dialog(owner);
    dialog.caption = kernel::LoadResString(kNewFolderCaption);
    dialog.prompt = kernel::LoadResString(kNewFolderPrompt);
    dialog.required = true;
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.value;
}
