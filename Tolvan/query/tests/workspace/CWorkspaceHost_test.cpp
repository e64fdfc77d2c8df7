// The workspace host: the file filters of its dialogs, the query messages, and programs started without a
// shell, their arguments split as a command line is (checked by a program that records its argv).
#include "query/workspace/CWorkspaceHost.h"

#include <gtest/gtest.h>

#include <QProcess>

#include <string>
#include <vector>

#include "kernel_testing/FileBytes.h"
#include "kernel_testing/TempFolder.h"
#include "shell/ShellMessages.h"
#include "shell_testing/FakeMapView.h"
#include "ui/CMDIFrameWnd.h"
#include "ui/Messages.h"
#include "ui_testing/QtTestEnvironment.h"

namespace {

// The input is a list of label and pattern pairs separated by bars and closed by a double bar; the
// result is one Qt filter for each pair. Patterns appear as written and then in the other case, so
// "*.grf" also finds names in capitals. "*.*" becomes "*", which matches names without a dot too.
TEST(WorkspaceNameFilters, BothCasesAndAllFiles) {
    EXPECT_EQ(
        WorkspaceNameFilters("Vintrel Files (*.grf)|*.grf|Orvane Files (*.dbg)|*.dbg|All Files (*.*)|*.*||"),
        (QStringList{"Vintrel Files (*.grf *.GRF)", "Orvane Files (*.dbg *.DBG)", "All Files (*)"}));
    // Several patterns are separated by semicolons, and each is followed by its own other-case
    // form: "*.QRY" brings "*.qry" and "*.txt" brings "*.TXT".
    EXPECT_EQ(WorkspaceNameFilters("Queries|*.QRY;*.txt||"),
              (QStringList{"Queries (*.QRY *.qry *.txt *.TXT)"}));
    // The input is ANSI, where the byte EA is an accented e; the label has to be converted as such
    // and not read as UTF-8.
    EXPECT_EQ(WorkspaceNameFilters("Fichiers de requ\xEAte (*.qry)|*.qry||"),
              (QStringList{QString::fromUtf8("Fichiers de requête (*.qry *.QRY)")}));
    EXPECT_TRUE(WorkspaceNameFilters("").isEmpty());
}

class RecordingFrame : public ui::CMessageReceiver<ui::CMDIFrameWnd> {
  public:
    intptr_t OnMessage(uint32_t message, uintptr_t wParam, intptr_t) override {
        // Copied into a string at once, so the test does not depend on the sender's pointer after
        // the message is over.
        if (message == WM_OPEN_QUERY_WIZARD) wizard = reinterpret_cast<const char*>(wParam);
        return 1;
    }
    std::string wizard;
};

TEST(CWorkspaceHost, QueriesGoToTheActiveMapViewAndTheWizardToTheMainWindow) {
    RecordingFrame frame;
    CWorkspaceHost host(&frame);
    EXPECT_FALSE(host.HasActiveView());
    host.RunQuery("/q/none.qry");  // no view: nothing to send to
    {
        // The view counts as active for as long as this object exists, so the scope limits it to
        // the query that should arrive.
        shell_testing::FakeMapView view;
        EXPECT_TRUE(host.HasActiveView());
        host.RunQuery("/q/poles.qry");
        EXPECT_EQ(view.lastQuery, "/q/poles.qry");
    }
    host.OpenQueryWizard("/q/poles.qry");
    EXPECT_EQ(frame.wizard, "/q/poles.qry");
    EXPECT_EQ(host.ActiveDocumentPath(), "");
    EXPECT_FALSE(host.OpenDocument("/maps/plan.grf")) << "no application";
}

// The arguments the recorder received for `arguments`; nothing when it did not write them in time.
std::optional<std::vector<std::string>> RecordedArguments(CWorkspaceHost& host, const std::string& arguments,
                                                          const std::string& out) {
    // The started program inherits the environment, so the variable must be set before the start.
    // It is removed right after, and the child keeps its own copy.
    qputenv("TOLVAN_ARGV_FILE", QByteArray::fromStdString(out));
    host.StartProgram(TOLVAN_ARGV_RECORDER, arguments);
    qunsetenv("TOLVAN_ARGV_FILE");
    // The host gives back nothing to wait on, so the appearance of the output file is the sign
    // that the program ran.
    if (!ui_testing::PumpUntil([&] { return tolvan_testing::FileExists(out); }, 20000)) return std::nullopt;
    const std::string bytes = tolvan_testing::ReadFileText(out);
    std::vector<std::string> argv;
    // Each argument ends in a zero byte, so "-v", "a b" and "c" come back whole, blanks included.
    // An empty file means no arguments.
    for (size_t start = 0; start < bytes.size();) {
        const size_t end = bytes.find('\0', start);
        argv.push_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    return argv;
}

TEST(CWorkspaceHost, ProgramsGetTheirArgumentsWithoutAShell) {
    tolvan_testing::TempFolder folder;
    const std::string marker = folder / "marker";
    struct Case {
        std::string arguments;
        std::vector<std::string> argv;
    };
    // Double quotes group words and a tripled one stands for a literal quote; single quotes,
    // semicolons, backticks and dollar signs are ordinary characters. Several cases would create
    // the marker file if a shell saw them.
    const std::vector<Case> cases = {
        {"", {}},
        {"-v \"a b\"  c", {"-v", "a b", "c"}},
        {"'y z'", {"'y", "z'"}},
        {"one;touch " + marker, {"one;touch", marker}},
        {"; touch " + marker, {";", "touch", marker}},
        {"$(touch " + marker + ") `id` $HOME", {"$(touch", marker + ")", "`id`", "$HOME"}},
        {"\"quote \"\"\"inside\"", {"quote \"inside"}},
        {"caf\xE9", {"caf\xC3\xA9"}},  // ANSI in the file, UTF-8 to the program
    };
    CWorkspaceHost host;
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        // A new file name for each case: the wait ends as soon as the file exists, so a reused
        // name would return the previous case's arguments.
        const auto argv = RecordedArguments(host, c.arguments, folder / ("argv" + std::to_string(n++)));
        ASSERT_TRUE(argv.has_value());
        EXPECT_EQ(*argv, c.argv);
        EXPECT_EQ(QProcess::splitCommand(QString::fromStdString(c.arguments)).size(),
                  static_cast<qsizetype>(c.argv.size()))
            << "as the command-line split has them";
    }
    // Checked once, after all the cases that could have created the marker have run.
    EXPECT_FALSE(tolvan_testing::FileExists(marker)) << "no shell ran a command";
    host.StartProgram(folder / "missing", "x");  // only logged
}

}  // namespace
