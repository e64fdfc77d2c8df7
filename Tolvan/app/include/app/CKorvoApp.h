// CKorvoApp: the application: the single-instance rule, the start-up in its order (locale, command
// line, splash, profile, the digitising tools, the document template, the main frame, the first
// question or tip), the application's commands, and what the running instance does when a later start
// hands over.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "mapview/findgoto/CFindStores.h"
#include "ui/CWinApp.h"

class CAutomationServer;
class CFindGotoHost;
class CMainFrame;
class CSingleInstance;
class CUnattendedServices;
class CTrackerTool;
class QWidget;

class CKorvoApp : public ui::CWinApp {
  public:
    // What the start does with its documents: opens them, or prints them (--print on the default
    // printer, --print-to on a named printer or into a PDF file) and ends.
    enum class ShellCommand { Open, Print, PrintTo };
    struct CommandLine {
        bool automation = false;  // --automation: no window, question or tip
        QStringList files;        // document path syntax, as the arguments arrived (made ANSI when opened)
        ShellCommand shellCommand = ShellCommand::Open;
        QString printer;  // --print-to's printer: a printer's name, or a PDF file's path (made absolute)
    };
    // What the start asks or tells the user; message boxes unless a test replaces them.
    struct Prompts {
        std::function<bool(QWidget* parent, const QString& text)> askYesNo;
        std::function<void(QWidget* parent, const QString& text)> warn;
    };
    // How long a later start waits for the running instance's answer.
    static constexpr int kHandOverTimeoutMs = 10000;

    explicit CKorvoApp(kernel::Profile& profile);
    ~CKorvoApp() override;

    static CommandLine ParseCommandLine(const QStringList& arguments);

    // The start. False ends it before the event loop; ExitCode() is then the process's exit code (0
    // for a start that handed over to the running instance).
    bool InitInstance(const QStringList& arguments);
    // Stores what the session changed; the result is the exit code.
    int ExitInstance(int loopResult);
    int ExitCode() const { return m_exitCode; }

    void SetPrompts(Prompts prompts);
    // Whether the single-instance rule uses the session bus (tests of the start alone switch it off).
    void SetUseSessionBus(bool on) { m_useSessionBus = on; }
    void SetHandOverTimeout(int ms) { m_handOverTimeoutMs = ms; }

    CMainFrame* GetFrame() const { return m_frame.get(); }
    // The automation objects on the session bus; null without a bus.
    CAutomationServer* GetAutomation() const { return m_automation.get(); }
    const CommandLine& GetCommandLine() const { return m_commandLine; }

    // Start settings of the two digitising tools.
    static void InitTools(CTrackerTool& drawTracker, CTrackerTool& navTracker);
    // True (after asking whether to define one) when no configuration is defined.
    bool CheckConfigurations();
    // Builds the tip of the day and shows it when it is wanted at start-up (the position moves on
    // either way).
    void ShowTipAtStartup();
    void ShowTipOfTheDay();
    void OnAppAbout();
    // File Open (57601): the open dialog, then the document it names.
    void OnFileOpen();
    // The open dialog titled by string `titleId`: true after OK, with `fileName` then holding the chosen
    // file, a comma, a blank and the chosen configuration.
    bool DoPromptFileName(QString& fileName, uint32_t titleId);

    // Opens `pathName` (document path syntax) or, when the same file is open under the same
    // configuration (the name compared ignoring case), activates that document.
    ui::CDocument* OpenDocumentFile(const std::string& pathName) override;

    // What a later start asks of this one.
    void Activate(const QString& token);
    void OpenFiles(const QStringList& paths, const QString& token);

  protected:
    // Tells the user that `pathName` cannot be opened (string 34710).
    void OnUnmappablePathName(QStringView pathName) override;

  private:
    bool StartSingleInstance();
    // The print shell commands: each document opened and printed directly; false when one does not
    // open or print.
    bool PrintFiles();
    // The automation objects join the single instance's connection before the name is claimed, so
    // that the call which activated this start finds them.
    void StartAutomation();

    kernel::Profile& m_profile;
    CommandLine m_commandLine;
    Prompts m_prompts;
    bool m_useSessionBus = true;
    int m_handOverTimeoutMs = kHandOverTimeoutMs;
    int m_exitCode = 0;
    std::unique_ptr<CTrackerTool> m_drawTracker, m_navTracker;
    std::unique_ptr<CSingleInstance> m_instance;
    std::unique_ptr<CUnattendedServices> m_unattended;
    std::unique_ptr<CAutomationServer> m_automation;
    // The Find / Goto bar's stores and active view, which outlive the frame that holds the bar.
    CFindStores m_findStores;
    std::unique_ptr<CFindGotoHost> m_findHost;
    std::unique_ptr<CMainFrame> m_frame;
};
