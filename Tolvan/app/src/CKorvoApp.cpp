// The application's start-up, its commands and the hand-over from later starts.
#include "app/CKorvoApp.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QMessageBox>
#include <QTimer>
#include <QWindow>

#include <clocale>
#include <cstdio>

#include "TolvanCore/CZEB_FilePaths.h"
#include "app/CSingleInstance.h"
#include "app/automation/CAutomationServer.h"
#include "app/automation/CTolvanAuto.h"
#include "app/automation/CUnattendedServices.h"
#include "config/CConfiguration.h"
#include "config/ConfigSupportData.h"
#include "kernel/NumberText.h"
#include "kernel/Profile.h"
#include "kernel/StringTable.h"
#include "mapview/CKorvoView.h"
#include "mapview/CViewTracker.h"
#include "mapview/findgoto/CFindGotoBar.h"
#include "mapview/findgoto/CMapViewFindGotoHost.h"
#include "query/CQueryFile.h"
#include "query/CReportBar.h"
#include "query/browse/CBrowseBar.h"
#include "query/wizard/CQueryWizard.h"
#include "query/workspace/CWorkspaceBar.h"
#include "shell/CChildFrame.h"
#include "shell/CDocumentPath.h"
#include "shell/CFrameDialogs.h"
#include "shell/CKorvoDoc.h"
#include "shell/CMainFrame.h"
#include "shell/COpenDocumentDialog.h"
#include "shell/CPrintSetupDlg.h"
#include "shell/CPrinterChoice.h"
#include "shell/CSplashWnd.h"
#include "shell/CTipDlg.h"
#include "shell/CTrackerTool.h"
#include "shell/FrameIds.h"
#include "shell/configdlg/CConfigurationDialog.h"
#include "ui/AnsiText.h"
#include "ui/CDocTemplate.h"
#include "ui/CMDIChildWnd.h"
#include "ui/CView.h"
#include "vn_draw/CKorvoViewInterface.h"

namespace {

// The string table hands out ANSI text, so strings shown through Qt are converted here first.
QString Text(uint32_t id) {
    return ui::FromAnsi(kernel::LoadResString(id));
}

using CKorvoTemplate = ui::CMultiDocTemplate<CKorvoDoc, CChildFrame, CKorvoView>;

constexpr uint32_t kOpenTitle = 61440;
constexpr uint32_t kUnmappableText = 34710;
constexpr uint32_t kNotAPrinterText = 36560, kNotPrintedText = 36561;

}  // namespace

// The constructor only installs callbacks and commands; windows, tools and the bus wait for
// InitInstance. The command lambdas read m_frame when they run, so it does no harm that the frame
// does not exist yet.
CKorvoApp::CKorvoApp(kernel::Profile& profile) : CWinApp(profile), m_profile(profile) {
    // Only the Yes button counts as consent; closing the box any other way is a No.
    m_prompts.askYesNo = [](QWidget* parent, const QString& text) {
        return QMessageBox::question(parent, Text(128), text, QMessageBox::Yes | QMessageBox::No) ==
               QMessageBox::Yes;
    };
    m_prompts.warn = [](QWidget* parent, const QString& text) {
        QMessageBox::critical(parent, Text(128), text);
    };
    // The configuration's support data and profile storage report through warning boxes; with nobody
    // in control of the window (automation) the text is logged instead.
    SetConfigMessageHandler([this](CConfigMessage, const std::string& text, const std::string& caption) {
        // Control is looked up for each message, because Activate can hand an automation start to
        // the user later; from then on the boxes appear. Without a server the box is shown as
        // well.
        if (m_automation && !m_automation->HasUserControl()) {
            qCWarning(lcAutomation).noquote() << "warning, shown to nobody:" << text.c_str();
            return;
        }
        QMessageBox::warning(QApplication::activeWindow(), ui::FromAnsi(caption), ui::FromAnsi(text));
    });
    OnCommand(ID_TIP_OF_THE_DAY, [this](uint32_t) { ShowTipOfTheDay(); });
    OnCommand(ID_APP_ABOUT, [this](uint32_t) { OnAppAbout(); });
    OnCommand(ID_FILE_OPEN, [this](uint32_t) { OnFileOpen(); });
    // The printer and page setup every print dialog opens on.
    OnCommand(ID_FILE_PRINT_SETUP, [this](uint32_t) { CPrintSetupDlg(m_frame.get()).exec(); });
}

// The body takes back what is registered process-wide, since those callbacks hold `this`. The
// members go afterwards in reverse order of declaration: the frame first, then the find host and
// stores its bar refers to, and the trackers near the end, so the frame never outlives the tools
// it was given.
CKorvoApp::~CKorvoApp() {
    m_automation.reset();
    m_unattended.reset();
    SetConfigMessageHandler({});
    SetActiveKorvoViewHook(nullptr);
    // Cleared only while it still points at this object's tool, so a tool installed by someone
    // else in the meantime stays in place.
    if (g_drawTracker == m_drawTracker.get()) g_drawTracker = nullptr;
    if (g_navTracker == m_navTracker.get()) g_navTracker = nullptr;
}

// An empty function leaves the current prompt as it is, so a test can replace just one of the two.
void CKorvoApp::SetPrompts(Prompts prompts) {
    if (prompts.askYesNo) m_prompts.askYesNo = std::move(prompts.askYesNo);
    if (prompts.warn) m_prompts.warn = std::move(prompts.warn);
}

// When both print options are given, --print-to wins. Example: "tolvan --print-to out.pdf a.map"
// started in /home/u gives PrintTo, the printer "/home/u/out.pdf" and the one file "a.map"; the
// file stays relative, as it arrived.
CKorvoApp::CommandLine CKorvoApp::ParseCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    const QCommandLineOption automation("automation");
    const QCommandLineOption print("print");
    const QCommandLineOption printTo("print-to", QString(), "printer");
    parser.addOptions({automation, print, printTo});
    parser.addPositionalArgument("files",
                                 "Documents to open: a path, optionally followed by \", configuration\".");
    // parse() rather than process(): an unknown option neither prints a message nor ends the
    // process. Its result is not looked at, so the start goes on with whatever was recognised.
    parser.parse(arguments);
    CommandLine line;
    line.automation = parser.isSet(automation);
    line.files = parser.positionalArguments();
    if (parser.isSet(printTo)) {
        line.shellCommand = ShellCommand::PrintTo;
        line.printer = parser.value(printTo);
        // A PDF file is written where the start was asked from, whatever folder the print works in.
        if (line.printer.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
            line.printer = QFileInfo(line.printer).absoluteFilePath();
    } else if (parser.isSet(print)) {
        line.shellCommand = ShellCommand::Print;
    }
    return line;
}

// True lets the start go on, either as the primary instance or standing alone; false ends it, with
// m_exitCode telling whether that was a failure. The language and m_commandLine must be set before
// the call, because the messages and the branches below use them.
bool CKorvoApp::StartSingleInstance() {
    m_instance = std::make_unique<CSingleInstance>();
    CSingleInstance::Handlers handlers;
    handlers.activate = [this](const QString& token) { Activate(token); };
    handlers.open = [this](const QStringList& paths, const QString& token) { OpenFiles(paths, token); };
    StartAutomation();
    switch (m_instance->ClaimName(std::move(handlers))) {
        case CSingleInstance::Claim::Primary:
            return true;
        case CSingleInstance::Claim::NoBus:
            // Dropping the server makes the later tests of m_automation treat this as a start
            // without automation: no window watching and no unattended services.
            m_automation.reset();
            std::fprintf(stderr, "%s\n",
                         kernel::FormatC(kernel::LoadResString(34901).c_str(),
                                         ui::ToAnsi(m_instance->BusError()).c_str())
                             .c_str());
            // Released only now, because the message above still needed its BusError().
            m_instance.reset();
            return true;
        case CSingleInstance::Claim::Taken:
            m_automation.reset();  // the running instance serves the clients
            // A print is this start's own work, not the running instance's: it prints and ends.
            if (m_commandLine.shellCommand != ShellCommand::Open) {
                // From here the printing start runs beside the running instance, with neither the
                // name nor automation objects of its own.
                m_instance.reset();
                return true;
            }
            break;
    }
    // Another instance runs. An automation start leaves quietly; an interactive one hands over.
    if (!m_commandLine.automation && !m_instance->HandOver(m_commandLine.files, m_handOverTimeoutMs)) {
        // Reached only when an interactive start got no answer in time. A hand-over that worked,
        // and an automation start that leaves, keep the exit code 0.
        m_prompts.warn(nullptr, Text(34900));
        m_exitCode = 1;
    }
    m_instance.reset();
    return false;
}

// Runs before the frame and the templates exist, so the host's functions look everything up when
// they are called and may return a null frame or an empty list until then.
void CKorvoApp::StartAutomation() {
    CAutomationServer::Host host;
    host.frame = [this] { return m_frame.get(); };
    host.open = [this](const std::string& pathName) {
        // The cast turns a failed open, or a document of another class, into null, which the
        // server reads as "none opened".
        return dynamic_cast<CKorvoDoc*>(OpenDocumentFile(pathName));
    };
    host.documents = [this] {
        std::vector<CKorvoDoc*> documents;
        for (const auto& docTemplate : GetDocTemplates())
            for (ui::CDocument* document : docTemplate->GetDocuments())
                if (auto* korvo = dynamic_cast<CKorvoDoc*>(document)) documents.push_back(korvo);
        return documents;
    };
    // This only stops the event loop; main then still calls ExitInstance, so the recent files and
    // the profile are stored.
    host.quit = [] { QCoreApplication::exit(0); };
    m_automation = std::make_unique<CAutomationServer>(QDBusConnection::sessionBus(), std::move(host),
                                                       !m_commandLine.automation);
    // If the object cannot be exported the application carries on without automation; users of
    // m_automation therefore test it for null.
    if (!m_automation->Start()) m_automation.reset();
}

bool CKorvoApp::InitInstance(const QStringList& arguments) {
    // Texts follow the desktop's language; numbers never follow its locale.
    std::setlocale(LC_NUMERIC, "C");
    // Comes before the single-instance step, which may already load message texts.
    kernel::SetResourceLanguage(kernel::LanguageFromEnvironment());
    m_commandLine = ParseCommandLine(arguments);
    if (m_useSessionBus && !StartSingleInstance()) return false;

    CSplashWnd::EnableSplashScreen(!m_commandLine.automation);
    LoadRecentFileList();

    m_drawTracker = std::make_unique<CViewTracker>();
    m_navTracker = std::make_unique<CViewTracker>();
    // The globals are set before InitTools and the frame, which both receive the tools through
    // them.
    g_drawTracker = m_drawTracker.get();
    g_navTracker = m_navTracker.get();
    InitTools(*g_drawTracker, *g_navTracker);

    AddDocTemplate(std::make_unique<CKorvoTemplate>("Tolvan"));
    m_frame = std::make_unique<CMainFrame>(this, m_profile, *g_drawTracker, *g_navTracker);
    CFrameHooks hooks;
    hooks.runConfigurationDialog = [this](QWidget* parent) {
        RunConfigurationDialog(parent ? parent : m_frame.get(), m_profile);
    };
    hooks.runQueryWizard = [this](QWidget* parent, CKorvoViewInterface* view, const std::string& queryPath) {
        // Without a view the wizard starts with an empty folder and format file instead of a
        // configuration's.
        const CConfiguration* configuration = view ? &view->GetConfiguration() : nullptr;
        RunQueryWizard(parent ? parent : m_frame.get(),
                       configuration ? configuration->QueryDocDir.GetString() : "",
                       configuration ? configuration->DatabaseFormatFile.GetString() : "", queryPath,
                       &m_frame->GetUserTools());
    };
    hooks.queryLastDocument = [](const std::string& queryPath) {
        return std::string(CQueryFile::GetLastDocument(CZEB_String(queryPath.c_str())).GetString());
    };
    m_frame->SetHooks(std::move(hooks));
    // A false result here goes straight to main, which returns m_exitCode without running the
    // event loop or ExitInstance.
    if (!m_frame->Create()) {
        m_exitCode = 1;
        return false;
    }
    m_findHost = std::make_unique<CMapViewFindGotoHost>();
    auto* findGoto = new CFindGotoBar(*m_findHost, m_findStores, m_profile);
    m_frame->SetFindGotoBar(findGoto, findGoto);  // the dock owns it from here on
    auto* reportBar = new CReportBar;             // the Report dock's from here on
    m_frame->SetReportBar(reportBar, reportBar);
    SetMainFrame(m_frame.get());
    CWorkspaceBar::Options workspaceOptions;
    workspaceOptions.mainWindow = m_frame.get();
    auto* workspace = new CWorkspaceBar(nullptr, std::move(workspaceOptions));
    m_frame->SetWorkspaceBar(workspace, workspace);  // the docks own them from here on
    auto* browse = new CBrowseBar();
    m_frame->SetBrowseBar(browse, browse);
    // The active view is looked up at each call, so it follows the user from window to window; the
    // result is null without a frame or when the active view is not a map view.
    SetActiveKorvoViewHook([this]() -> CKorvoViewInterface* {
        ui::CView* view = m_frame ? m_frame->GetActiveView() : nullptr;
        return dynamic_cast<CKorvoViewInterface*>(view);
    });

    if (m_automation) {
        m_automation->WatchMainWindow(*m_frame);
        // The services ask for user control at each request, so dialogs return as soon as a user
        // takes over. The raw pointer relies on m_automation not being replaced while the
        // application runs.
        m_unattended = std::make_unique<CUnattendedServices>(
            [automation = m_automation.get()] { return automation->HasUserControl(); });
        m_unattended->Install();
    }

    // An automation start stops here with a complete but hidden frame; Activate can show it later.
    if (m_commandLine.automation) return true;
    m_frame->show();
    // Paints the frame at once: the event loop does not run yet, and opening or printing documents
    // below may take a while.
    m_frame->repaint();
    if (m_commandLine.shellCommand != ShellCommand::Open) {
        // The start ends after the print as File / Exit ends a session, so the windows close in order.
        const int code = PrintFiles() ? 0 : 1;
        // Deferred because exit() has no effect before exec() has started. The timer fires in the
        // first round of the loop, and exit(code) carries the print's result through exec() and
        // ExitInstance to main.
        QTimer::singleShot(0, m_frame.get(), [code] {
            QApplication::closeAllWindows();
            QCoreApplication::exit(code);
        });
        return true;
    }
    for (const QString& file : m_commandLine.files)
        OpenDocumentText(file);
    // Only one of the two appears: when no configuration is defined, the question takes the place
    // of the tip.
    if (!CheckConfigurations()) ShowTipAtStartup();
    return true;
}

// One failure does not stop the rest: with three files of which the second does not open, the
// first and third are still printed, the second is named on stderr, and the result is false, so
// the process ends with 1.
bool CKorvoApp::PrintFiles() {
    if (m_commandLine.shellCommand == ShellCommand::PrintTo) {
        // Tested before any document is opened, so a wrong printer name costs no loading time and
        // prints nothing.
        if (!CPrinterChoice::IsPrinter(m_commandLine.printer)) {
            std::fprintf(stderr, "%s\n",
                         kernel::FormatC(kernel::LoadResString(kNotAPrinterText).c_str(),
                                         ui::ToAnsi(m_commandLine.printer).c_str())
                             .c_str());
            return false;
        }
        // With the named printer made the default, --print and --print-to share the loop below.
        CPrinterChoice::SetDefaultPrinter(m_commandLine.printer);
    }
    // A print command without files counts as failed.
    bool printed = !m_commandLine.files.isEmpty();
    for (const QString& file : m_commandLine.files) {
        ui::CDocument* document = OpenDocumentText(file);
        auto* view = document && !document->GetViews().empty()
                         ? dynamic_cast<CKorvoView*>(document->GetViews().front())
                         : nullptr;
        // A null view covers three cases: the document did not open, it has no view, or its first
        // view is not a map view.
        if (view == nullptr || !view->OnFilePrint(ID_FILE_PRINT_DIRECT)) {
            std::fprintf(
                stderr, "%s\n",
                kernel::FormatC(kernel::LoadResString(kNotPrintedText).c_str(), ui::ToAnsi(file).c_str())
                    .c_str());
            printed = false;
        }
    }
    return printed;
}

// The flush comes last so that it takes in the recent file list. The loop's result passes through
// unchanged.
int CKorvoApp::ExitInstance(int loopResult) {
    SaveRecentFileList();
    m_profile.Flush();
    return loopResult;
}

// Both tools get the same block apart from three fields: weight, style and font are 1 for drawing
// and 0 for navigation, while the sizes of 1000, colour 2 and symbol 24 are shared. The navigation
// tool is also put into zoom-window mode and reset.
void CKorvoApp::InitTools(CTrackerTool& drawTracker, CTrackerTool& navTracker) {
    CTrackerSettings settings;
    settings.mask = CTrackerSettings::kAllFields;
    settings.symbolSize = 1000.0;
    settings.textSize[0] = settings.textSize[1] = 1000.0;
    settings.color = 2;
    settings.weight = 1;
    settings.style = 1;
    settings.font = 1;
    settings.symbol = 24;
    drawTracker.SetSettings(settings);
    drawTracker.SetFlags(1);
    settings.weight = settings.style = settings.font = 0;
    navTracker.SetSettings(settings);
    navTracker.SetFlags(1);
    navTracker.SetMode(TrackerMode::ZoomWindow);
    navTracker.Command(TrackerCommand::Reset);
}

bool CKorvoApp::CheckConfigurations() {
    std::vector<std::string> names;
    kernel::GetProfileList(m_profile, kernel::LoadResString(128), "Configuration Names", &names);
    if (!names.empty()) return false;
    // Posted rather than run, so the options open from the event loop once the start is over. The
    // answer does not change the result: true means that no configuration was found, even after a
    // No.
    if (m_prompts.askYesNo(m_frame.get(), Text(33659))) ui::PostCommand(m_frame.get(), ID_TOOLS_OPTIONS);
    return true;
}

// An automation start returns before the dialog object is made, so it does not use up a tip.
void CKorvoApp::ShowTipAtStartup() {
    if (m_commandLine.automation) return;
    CTipDlg tip(m_frame.get(), m_profile);
    if (tip.ShowAtStartup()) tip.exec();
}

// Asked for by command, the tip shows whatever the start-up setting says.
void CKorvoApp::ShowTipOfTheDay() {
    CTipDlg tip(m_frame.get(), m_profile);
    tip.exec();
}

void CKorvoApp::OnAppAbout() {
    CAboutDlg about(m_frame.get());
    about.exec();
}

void CKorvoApp::OnFileOpen() {
    QString fileName;
    if (DoPromptFileName(fileName, kOpenTitle)) OpenDocumentText(fileName);
}

// `fileName` is overwritten after Cancel too, so callers must go by the result and not by the
// text.
bool CKorvoApp::DoPromptFileName(QString& fileName, uint32_t titleId) {
    COpenDocumentDialog dialog(m_profile, Text(titleId), m_frame.get());
    const bool ok = dialog.exec() == QDialog::Accepted;
    fileName = dialog.GetResult();
    return ok;
}

// Path and configuration together identify a document. With "/m/a.map, City" open, a request for
// "/m/a.map, CITY" activates it, while "/m/a.map, Harbour" opens a second document on the same
// file. Paths are compared with their case.
ui::CDocument* CKorvoApp::OpenDocumentFile(const std::string& pathName) {
    // The request is made a full path and parsed with the same profile as the open documents'
    // names, so that both sides compare in the same form.
    const CDocumentPath wanted = ParseDocumentPath(ui::CDocTemplate::FullPathName(pathName), m_profile);
    for (const auto& docTemplate : GetDocTemplates()) {
        for (ui::CDocument* document : docTemplate->GetDocuments()) {
            if (dynamic_cast<CKorvoDoc*>(document) == nullptr) continue;
            const CDocumentPath open = ParseDocumentPath(document->GetPathName(), m_profile);
            if (open.path != wanted.path ||
                !CZEB_SameNameIgnoringCase(open.configuration, wanted.configuration))
                continue;
            // A document without a view has no window to bring forward, but it is still returned,
            // so the file is not opened twice.
            if (!document->GetViews().empty()) {
                if (ui::CMDIChildWnd* frame = document->GetViews().front()->GetParentFrame())
                    frame->ActivateFrame();
            }
            return document;
        }
    }
    return CWinApp::OpenDocumentFile(pathName);
}

void CKorvoApp::OnUnmappablePathName(QStringView pathName) {
    QString text = Text(kUnmappableText);
    // Filled in as a QString, because this name cannot be made ANSI and the byte-based formatting
    // used for the other messages would lose its characters.
    text.replace(QLatin1String("%s"), pathName.toString());
    m_prompts.warn(m_frame.get(), text);
}

void CKorvoApp::Activate(const QString& token) {
    if (!m_frame) return;
    // Control is given before the window shows: from here on dialogs open again, and the server no
    // longer ends the process for want of clients.
    if (m_automation) m_automation->GiveUserControl();
    // Wayland raises a window only for the token of the start that asks.
    if (!token.isEmpty()) qputenv("XDG_ACTIVATION_TOKEN", token.toUtf8());
    // showNormal() is kept for the minimised window, since on a maximised one it would undo the
    // maximising.
    if (m_frame->isMinimized())
        m_frame->showNormal();
    else
        m_frame->show();
    m_frame->raise();
    m_frame->activateWindow();
}

// The window comes forward first, so that questions raised while opening meet a user who can see
// them. An empty list amounts to a plain activation.
void CKorvoApp::OpenFiles(const QStringList& paths, const QString& token) {
    Activate(token);
    for (const QString& path : paths)
        OpenDocumentText(path);
}
