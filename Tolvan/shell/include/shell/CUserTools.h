// The Tools-menu user tools: up to ten tools (commands 33806 to 33815) kept in the profile section
// "Settings", and CTolvanUserTool, which runs one: a query tool runs its query in the active map view,
// any other tool starts its program directly (never through a shell).
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kernel {
class Profile;
}

// One tool; every text is ANSI.
struct CUserTool {
    std::string text;        // the menu text
    std::string command;     // the program, or a query file
    std::string arguments;   // split like a command line; macros are expanded inside each argument
    std::string initialDir;  // the program's working folder; macros are expanded; empty: inherited
};

class CUserTools {
  public:
    static constexpr size_t kMaxTools = 10;

    // Reads the tools; a damaged count reads as none, more than ten as ten.
    void Read(const kernel::Profile& profile);
    bool Write(kernel::Profile& profile) const;

    std::vector<CUserTool>& Tools() { return m_tools; }
    const std::vector<CUserTool>& Tools() const { return m_tools; }
    // The tool of command `id`; null when none.
    const CUserTool* ToolOfCommand(uint32_t id) const;

  private:
    std::vector<CUserTool> m_tools;
};

// The macros of the argument menu (161) and the initial-folder menu (146): "$(FilePath)",
// "$(FileDir)", "$(FileName)" of the active document (without its configuration), "$(CurrentDir)".
// Any other "$(...)" stays as it is.
struct CToolMacros {
    std::string filePath, fileDir, fileName, currentDir;  // ANSI
    // The macros of a document path (document path syntax: a configuration after the last comma is
    // dropped) and the working folder.
    static CToolMacros Of(std::string_view documentPath, std::string_view currentDir);
};
std::string ExpandToolMacros(std::string_view text, const CToolMacros& macros);
// The names the two macro menus insert.
const std::vector<const char*>& ToolMacroNames();

class CTolvanUserTool {
  public:
    // What running a tool needs of the frame and the application.
    struct Context {
        // The active child frame's view (a window message target); null when no child is open.
        std::function<QObject*()> activeView;
        // Opens a document (document path syntax); false when nothing opened.
        std::function<bool(const std::string&)> openDocument;
        // The query's last document; empty when none.
        std::function<std::string(const std::string&)> lastDocument;
        CToolMacros macros;
        // Starts a program detached; false when it could not start. Default: QProcess::startDetached.
        std::function<bool(const QString& program, const QStringList& arguments, const QString& folder)>
            startProgram;
        // Tells the user that the program did not start (the message text, ANSI).
        std::function<void(const std::string&)> report;
    };

    // A query tool's command contains ".qry" in any case (also inside a folder name).
    static bool IsQueryTool(std::string_view command);
    // The argument vector of a tool: split like a command line, each argument's macros expanded.
    static QStringList Arguments(const CUserTool& tool, const CToolMacros& macros);
    // Runs the tool; true when it ran. The command is never rewritten.
    static bool Invoke(const CUserTool& tool, const Context& context);
};
