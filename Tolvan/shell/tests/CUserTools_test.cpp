// The user tools: what a query tool is, that its command is never rewritten, how a query tool finds its
// view (the active one, or the query's last document opened first), and that a program gets its
// arguments verbatim through a real start, never through a shell.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>

#include "kernel/MemoryProfile.h"
#include "shell/CUserTools.h"
#include "shell_testing/FakeMapView.h"
#include "ui_testing/QtTestEnvironment.h"

namespace {

// What counts is ".qry" in either case anywhere in the path, so a folder name is enough;
// "/usr/bin/qry" fails because no dot stands before its letters.
TEST(CTolvanUserTool, QueryToolsByContainment) {
    EXPECT_TRUE(CTolvanUserTool::IsQueryTool("/data/X.QRY"));
    EXPECT_TRUE(CTolvanUserTool::IsQueryTool("/opt/reports.qry.d/run"));  // inside a folder name
    EXPECT_FALSE(CTolvanUserTool::IsQueryTool("/usr/bin/qry"));
}

// The match ignores case, but the path must reach the view, and stay in the tool, with its
// capitals: a lowered copy would name another file where file names are case-sensitive.
TEST(CTolvanUserTool, QueryToolRunsInTheActiveViewAndKeepsItsCommand) {
    shell_testing::FakeMapView view;
    const CUserTool tool{"Poles", "/Data/Poles.QRY", "", ""};
    CTolvanUserTool::Context context;
    context.activeView = [&view]() -> QObject* { return &view; };
    EXPECT_TRUE(CTolvanUserTool::Invoke(tool, context));
    EXPECT_EQ(view.lastQuery, "/Data/Poles.QRY");
    EXPECT_EQ(tool.command, "/Data/Poles.QRY");
}

// The active view is read through a reference to a local pointer, which openDocument changes in
// the middle of the call. Invoke therefore has to ask for the view again after opening; a null
// kept from its first look would lose the query.
TEST(CTolvanUserTool, WithoutAViewTheLastDocumentOpensFirst) {
    shell_testing::FakeMapView view;
    QObject* active = nullptr;
    std::string opened;
    CTolvanUserTool::Context context;
    context.activeView = [&active] { return active; };
    context.lastDocument = [](const std::string& query) {
        return query == "/q/a.qry" ? std::string("/maps/plan.grf, Network") : std::string();
    };
    context.openDocument = [&](const std::string& path) {
        opened = path;
        active = &view;
        return true;
    };
    EXPECT_TRUE(CTolvanUserTool::Invoke({"A", "/q/a.qry", "", ""}, context));
    // The stored text goes to openDocument whole, with the part after the comma.
    EXPECT_EQ(opened, "/maps/plan.grf, Network");
    EXPECT_EQ(view.lastQuery, "/q/a.qry");

    // No last document: nothing opens, nothing runs, no message.
    active = nullptr;
    // Both still hold the results of the first half, which would fail the checks for emptiness
    // below.
    opened.clear();
    view.lastQuery.clear();
    EXPECT_FALSE(CTolvanUserTool::Invoke({"B", "/q/none.qry", "", ""}, context));
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(view.lastQuery.empty());
}

// CToolMacros::Of drops the document text from the comma on before it splits the path. In the
// arguments, quotes keep a blank inside one argument, and an unknown macro stays as written: the
// unquoted "$(touch p)" becomes two plain arguments.
TEST(CTolvanUserTool, MacrosExpandInsideEachArgumentOnly) {
    const CToolMacros macros = CToolMacros::Of("/maps/plan.grf, Sample Network", "/home/u");
    EXPECT_EQ(macros.filePath, "/maps/plan.grf");
    EXPECT_EQ(macros.fileDir, "/maps");
    EXPECT_EQ(macros.fileName, "plan.grf");
    const QStringList arguments = CTolvanUserTool::Arguments(
        {"t", "prog", "--in=$(FilePath) \"$(CurrentDir)/a b\" $(touch p)", ""}, macros);
    EXPECT_EQ(arguments, (QStringList{"--in=/maps/plan.grf", "/home/u/a b", "$(touch", "p)"}));
}

TEST(CTolvanUserTool, AProgramGetsItsArgumentsVerbatimAndNoShellRuns) {
    const QString home = ui_testing::PrivateHome();
    const QString out = home + "/args.txt";
    const QString script = home + "/echo-args.sh";
    {
        // The inner scope closes the file, so the script is complete on disk before it is started.
        QFile file(script);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Each argument is printed on a line of its own, so the output also shows where one ends
        // and the next begins.
        file.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$OUT\"\n");
    }
    QFile::setPermissions(script, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("OUT", out.toUtf8());
    // The current folder and the tool's own folder are both home, so a "touch p" that did run
    // would leave its file where the last check looks.
    QDir::setCurrent(home);
    CTolvanUserTool::Context context;
    context.macros = CToolMacros::Of("", home.toStdString());
    const CUserTool tool{"echo", script.toStdString(), "\"a b\" \";rm x\" \"$(touch p)\"",
                         home.toStdString()};
    ASSERT_TRUE(CTolvanUserTool::Invoke(tool, context));
    // Waits for a size, not for the file: the redirection creates it empty before the loop prints.
    // The extra 100 ms let the remaining lines follow the first.
    ASSERT_TRUE(ui_testing::PumpUntil([&] { return QFileInfo(out).size() > 0; }, 10000));
    ui_testing::Pump(100);
    QFile result(out);
    ASSERT_TRUE(result.open(QIODevice::ReadOnly));
    EXPECT_EQ(result.readAll(), "a b\n;rm x\n$(touch p)\n");
    EXPECT_FALSE(QFileInfo::exists(home + "/p"));
}

TEST(CTolvanUserTool, AProgramThatCannotStartSaysSo) {
    std::string message;
    CTolvanUserTool::Context context;
    context.report = [&message](const std::string& text) { message = text; };
    EXPECT_FALSE(CTolvanUserTool::Invoke({"x", "/nonexistent/program", "", ""}, context));
    EXPECT_NE(message.find("/nonexistent/program"), std::string::npos);
}

TEST(CUserTools, ProfileRoundTripAndDamagedCount) {
    kernel::MemoryProfile profile;
    CUserTools tools;
    tools.Tools() = {{"One", "/bin/one", "-a", "/tmp"}, {"Two", "/q/two.qry", "", ""}};
    ASSERT_TRUE(tools.Write(profile));
    CUserTools read;
    read.Read(profile);
    ASSERT_EQ(read.Tools().size(), 2u);
    EXPECT_EQ(read.Tools()[1].command, "/q/two.qry");
    // 33807 is the second tool, and 33808, one past a list of two, gives null, so callers must
    // check the result.
    EXPECT_EQ(read.ToolOfCommand(33807)->text, "Two");
    EXPECT_EQ(read.ToolOfCommand(33808), nullptr);
    // A count that is no number means no tools. Read also replaces the list: the two tools from
    // the first call are gone.
    profile.WriteString("Settings", "ToolCount", "many");
    read.Read(profile);
    EXPECT_TRUE(read.Tools().empty());
    // Too large a count is cut to kMaxTools rather than refused, although only two tools were
    // written.
    profile.WriteInt("Settings", "ToolCount", 99);
    read.Read(profile);
    EXPECT_EQ(read.Tools().size(), CUserTools::kMaxTools);
}

}  // namespace
