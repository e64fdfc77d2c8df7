// The start in-process, without the session bus: an automation start shows nothing and asks nothing;
// with no configuration the user is asked (No: no tip, and the question comes again; Yes: Options is
// posted); no file opens no document; a French desktop gets French texts and "C" numbers; the
// Workspace dock holds the workspace bar, which keeps the documents' drawing cache in its browser file;
// the Report dock holds the report view and the Browse dock the browse bar; the command line's print
// shell commands.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QDockWidget>
#include <QMenuBar>

#include <clocale>
#include <cstdlib>

#include "app/CKorvoApp.h"
#include "kernel/MemoryProfile.h"
#include "kernel/StringTable.h"
#include "query/CReportView.h"
#include "query/browse/CBrowseBar.h"
#include "query/browse/CBrowseView.h"
#include "query/workspace/CWorkspaceBar.h"
#include "query/workspace/CWorkspaceDrawing.h"
#include "query/workspace/CWorkspaceRoot.h"
#include "shell/CMainFrame.h"
#include "shell/FrameIds.h"
#include "shell/ShellMessages.h"
#include "ui/CDocTemplate.h"
#include "ui/CDocument.h"
#include "ui/Messages.h"
#include "ui_testing/QtTestEnvironment.h"

namespace {

class StartFixture : public ::testing::Test {
  protected:
    std::unique_ptr<CKorvoApp> Start(const QStringList& arguments, bool answerYes = false) {
        auto app = std::make_unique<CKorvoApp>(profile);
        app->SetUseSessionBus(false);
        CKorvoApp::Prompts prompts;
        prompts.askYesNo = [this, answerYes](QWidget*, const QString&) {
            ++questions;
            return answerYes;
        };
        prompts.warn = [this](QWidget*, const QString&) { ++warnings; };
        app->SetPrompts(prompts);
        EXPECT_TRUE(app->InitInstance(arguments));
        return app;
    }
    kernel::MemoryProfile profile;
    int questions = 0;
    int warnings = 0;
};

TEST_F(StartFixture, AutomationShowsNoWindowQuestionOrTip) {
    auto app = Start({"tolvan", "--automation"});
    ASSERT_NE(app->GetFrame(), nullptr);
    EXPECT_FALSE(app->GetFrame()->isVisible());
    EXPECT_EQ(questions, 0);
    EXPECT_FALSE(profile.ReadString("Tip", "FilePos"));  // no tip dialog was even built
    app->Activate(QString());                            // a later Activate shows the hidden frame
    EXPECT_TRUE(app->GetFrame()->isVisible());
}

TEST_F(StartFixture, TheReportDockHoldsTheReportView) {
    auto app = Start({"tolvan", "--automation"});
    CMainFrame& frame = *app->GetFrame();
    ASSERT_NE(frame.GetReportBar(), nullptr);
    auto* view = dynamic_cast<CReportView*>(frame.GetReportBar()->GetReportView());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->objectName(), "59648");
    EXPECT_TRUE(frame.GetDockBar(kReportBarId)->isAncestorOf(view));
    // The frame's Set Font reaches the report list, and its Save Report As the list's Save As.
    frame.GetReportBar()->SetReportFont(QFont("Serif", 15));
    EXPECT_EQ(view->font().pointSize(), 15);
    std::vector<std::string> offered;
    CListViewDialogs dialogs;
    dialogs.askSavePath = [&offered](QWidget*, const std::string& name) -> std::optional<std::string> {
        offered.push_back(name);
        return std::nullopt;
    };
    view->SetDialogs(dialogs);
    ASSERT_TRUE(frame.ExecuteCommand(ID_FILE_SAVE_REPORT_AS));
    ASSERT_TRUE(ui_testing::PumpUntil([&] { return !offered.empty(); }));
    EXPECT_EQ(offered, std::vector<std::string>{"Report"});
}

TEST_F(StartFixture, NoConfigurationAndNoGivesNoTipAndAsksAgain) {
    auto app = Start({"tolvan"});
    EXPECT_TRUE(app->GetFrame()->isVisible());
    EXPECT_EQ(questions, 1);
    EXPECT_FALSE(profile.ReadString("Tip", "FilePos"));
    EXPECT_TRUE(app->GetDocTemplates()[0]->GetDocuments().empty());  // no file, no document
    app.reset();
    auto again = Start({"tolvan"});
    EXPECT_EQ(questions, 2);
}

TEST_F(StartFixture, YesPostsOptions) {
    auto app = Start({"tolvan"}, true);
    int dialogs = 0;
    CFrameHooks hooks = app->GetFrame()->GetHooks();
    hooks.runConfigurationDialog = [&dialogs](QWidget*) { ++dialogs; };
    app->GetFrame()->SetHooks(hooks);
    EXPECT_EQ(dialogs, 0);  // posted, not run inside the start
    EXPECT_TRUE(ui_testing::PumpUntil([&] { return dialogs == 1; }));
}

TEST_F(StartFixture, TheWorkspaceDockKeepsTheDrawingCache) {
    auto app = Start({"tolvan", "--automation"});
    auto* bar = dynamic_cast<CWorkspaceBar*>(app->GetFrame()->GetDockBar(kWorkspaceBarId)->widget());
    ASSERT_NE(bar, nullptr);
    DrawingInfo info;
    info.mask = DrawingInfo::kValue;
    info.path = "/maps/plan.grf";
    info.value = 9;
    EXPECT_EQ(ui::SendMessage(bar, WM_SET_DRAWING_INFO, reinterpret_cast<uintptr_t>(&info), 0), 1);
    const std::string file = bar->GetRoot().GetPath();
    app.reset();  // the bar saves as it goes
    CWorkspaceRoot saved;
    saved.SetPath(file);
    ASSERT_TRUE(saved.Load());
    ASSERT_EQ(saved.GetChildCount(), 2u);
    EXPECT_EQ(saved.GetChild(0).GetTitle(), "Queries");
    ASSERT_NE(saved.GetChild(1).AsDrawing(), nullptr);
    EXPECT_EQ(saved.GetChild(1).AsDrawing()->GetValue(), 9);
}

TEST_F(StartFixture, TheBrowseDockHoldsTheBrowseBar) {
    auto app = Start({"tolvan", "--automation"});
    auto* bar = dynamic_cast<CBrowseBar*>(app->GetFrame()->GetDockBar(kBrowseBarId)->widget());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(app->GetFrame()->GetBrowseBar(), bar);
    EXPECT_EQ(bar->GetBrowseView(), &bar->GetList());
}

TEST_F(StartFixture, FrenchDesktopGetsFrenchTextsAndCNumbers) {
    const QByteArray saved = qgetenv("LC_ALL");
    qputenv("LC_ALL", "fr_FR.UTF-8");
    std::setlocale(LC_ALL, "");  // as QApplication does
    profile.WriteString("Tolvan", "Configuration Names", "Network");
    profile.WriteInt("Tip", "StartUp", 1);
    auto app = Start({"tolvan"});
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    QStringList titles;
    for (QAction* menu : app->GetFrame()->menuBar()->actions())
        titles << menu->text();
    EXPECT_TRUE(titles.contains("&Fichier")) << titles.join(' ').toStdString();
    EXPECT_EQ(questions, 0);  // a configuration exists
    app.reset();
    if (saved.isNull())
        qunsetenv("LC_ALL");
    else
        qputenv("LC_ALL", saved);
    std::setlocale(LC_ALL, "");
    std::setlocale(LC_NUMERIC, "C");
    kernel::SetResourceLanguage(kernel::LanguageFromEnvironment());
}

// --print and --print-to are the shell commands that print the documents and end; a PDF file named as
// the printer is made absolute against the folder the start was asked from.
TEST(CommandLine, PrintShellCommands) {
    using Command = CKorvoApp::ShellCommand;
    const QString here = QDir::currentPath();
    const struct {
        QStringList arguments;
        Command command;
        QString printer;
    } cases[] = {
        {{"tolvan", "plan.grf"}, Command::Open, ""},
        {{"tolvan", "--print", "plan.grf"}, Command::Print, ""},
        {{"tolvan", "--print-to", "Office", "plan.grf"}, Command::PrintTo, "Office"},
        {{"tolvan", "--print-to=out.pdf", "plan.grf"}, Command::PrintTo, here + "/out.pdf"},
        {{"tolvan", "--print-to", "/srv/Plan.PDF", "plan.grf"}, Command::PrintTo, "/srv/Plan.PDF"},
    };
    for (const auto& c : cases) {
        const CKorvoApp::CommandLine line = CKorvoApp::ParseCommandLine(c.arguments);
        EXPECT_EQ(line.shellCommand, c.command) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(line.printer, c.printer) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(line.files, QStringList{"plan.grf"});
    }
}

}  // namespace
