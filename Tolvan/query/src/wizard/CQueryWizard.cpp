// The Query Wizard's sheet: its presets, its pages and the application's services.
#include "query/wizard/CQueryWizard.h"

#include <QFileDialog>
#include <QMessageBox>

#include "kernel/StringTable.h"
#include "query/wizard/CQueryWizardPages.h"
#include "query/wizard/QueryWizardKeys.h"
#include "query/wizard/QueryWizardStrings.h"
#include "query/workspace/CWorkspaceBar.h"
#include "query/workspace/CWorkspaceHost.h"
#include "shell/ShellHelpers.h"
#include "shell/ShellMessages.h"
#include "shell/ShellResources.h"
#include "ui/AnsiText.h"
#include "ui/Messages.h"

// The pages' pictures (bitmaps 268 to 274), beside the shell's images.
static void InitQueryQrc() {
    // Q_INIT_RESOURCE declares an external function and so must not be used inside a namespace,
    // which is why this wrapper stands outside the unnamed one below.
    Q_INIT_RESOURCE(query);
}

namespace {

constexpr std::uint32_t kAppTitle = 128;

// Fills in each callback the caller left empty, so the pages can call them without a test. The
// tools pointer gets no default and may stay null.
CQueryWizard::Services WithDefaults(CQueryWizard::Services services) {
    if (!services.message)
        services.message = [](QWidget* parent, const std::string& text) {
            QMessageBox::warning(parent, ui::FromAnsi(kernel::LoadResString(kAppTitle)), ui::FromAnsi(text));
        };
    if (!services.chooseFile)
        services.chooseFile = [](QWidget* parent, const std::string& filter,
                                 const std::string& defaultExtension,
                                 const std::string& path) -> std::optional<std::string> {
            QFileDialog dialog(parent);
            dialog.setOption(QFileDialog::DontUseNativeDialog);
            // AnyFile lets the user name a file that does not exist yet, as a new query needs.
            dialog.setFileMode(QFileDialog::AnyFile);
            dialog.setAcceptMode(QFileDialog::AcceptOpen);
            dialog.setNameFilters(WorkspaceNameFilters(filter));
            // Qt's suffix is given here without its dot: ".QRY" becomes "QRY". An empty or
            // one-character extension sets no suffix.
            if (defaultExtension.size() > 1)
                dialog.setDefaultSuffix(ui::FromAnsi(defaultExtension.substr(1)));
            dialog.selectFile(ui::FromAnsi(path));
            if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
            bool exact = false;
            std::string chosen = ui::ToAnsi(dialog.selectedFiles().front(), &exact);
            if (!exact) return std::nullopt;  // a name without an ANSI form cannot be kept in a query
            return chosen;
        };
    if (!services.addToWorkspace)
        services.addToWorkspace = [](const std::string& path) {
            // Without an open workspace bar nothing is sent. The message carries a pointer into
            // the caller's string, so a receiver that keeps the path beyond that string's life has
            // to copy it.
            if (CWorkspaceBar* bar = FindWindowByClass<CWorkspaceBar>())
                ui::SendMessage(bar, WM_ADD_QUERY, reinterpret_cast<uintptr_t>(path.c_str()), 0);
        };
    return services;
}

}  // namespace

CQueryWizard::CQueryWizard(QWidget* parent, const std::string& defaultFolder, const std::string& formatFile,
                           const std::string& initialQuery, Services services)
    : QWizard(parent), m_services(WithDefaults(std::move(services))) {
    InitShellResources();
    InitQueryQrc();
    setWindowTitle(ui::FromAnsi(kernel::LoadResString(QueryWizardStrings::kTitle)));
    setWizardStyle(QWizard::ClassicStyle);
    setOption(QWizard::NoBackButtonOnStartPage);
    resize(660, 480);  // room for the lists of the expression and columns pages
    // These keys are set before the pages are made, because the name page's constructor already
    // reads the initial query and may load it, which needs the default folder.
    query_keys::SetText(m_query, CQueryFile::kInitialQuery, initialQuery);
    query_keys::SetText(m_query, CQueryFile::kDefaultDir, defaultFolder);
    query_keys::SetText(m_query, CQueryFile::kDefaultDbf, formatFile);
    // Presets for highlighting and for the entire area. They come before the name page loads the
    // initial query, so that they cannot overwrite values read from its file.
    query_keys::SetFlag(m_query, CQueryFile::kHilite, true);
    query_keys::SetFlag(m_query, CQueryFile::kEntire, true);

    // Each page gets the wizard by reference and works on its one query, which is how a choice on
    // one page reaches the others. setPage hands the page over to the wizard.
    setPage(kQueryPageName, new CQW_1(*this));
    setPage(kQueryPageFormat, new CQW_2(*this));
    setPage(kQueryPageExpression, new CQW_3(*this));
    setPage(kQueryPageActions, new CQW_4(*this));
    setPage(kQueryPageScope, new CQW_5(*this));
    setPage(kQueryPageColumns, new CQW_6(*this));
    setPage(kQueryPageSummary, new CQW_7(*this));
    setStartId(kQueryPageName);
    // Every page is filled whenever it becomes current, whichever way the user came.
    connect(this, &QWizard::currentIdChanged, this, [this](int id) {
        // The id is -1 when there is no current page, and page() then gives null, which the cast
        // passes on as null.
        if (auto* current = dynamic_cast<CQueryWizardPage*>(page(id))) current->Enter();
    });
}

CQueryWizard::~CQueryWizard() = default;

// Runs the wizard modally. Only the tools are handed in, and the constructor supplies the other
// services.
void RunQueryWizard(QWidget* parent, const std::string& defaultFolder, const std::string& formatFile,
                    const std::string& initialQuery, CUserTools* tools) {
    CQueryWizard::Services services;
    services.tools = tools;
    CQueryWizard wizard(parent, defaultFolder, formatFile, initialQuery, std::move(services));
    // The result of exec is not needed, since the summary page has already saved the query by the
    // time the wizard is accepted.
    wizard.exec();
}
