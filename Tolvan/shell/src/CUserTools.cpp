// The user tools: their profile form ("ToolCount", "Tool<n>Text", "Tool<n>Command", "Tool<n>Arguments",
// "Tool<n>Folder" in "Settings"), the macros and the running of a tool.
#include "shell/CUserTools.h"

#include <QProcess>

#include <algorithm>

#include "kernel/AnsiCase.h"
#include "kernel/NumberText.h"
#include "kernel/Profile.h"
#include "kernel/StringTable.h"
#include "shell/FrameIds.h"
#include "shell/ShellMessages.h"
#include "ui/AnsiText.h"
#include "ui/Messages.h"

namespace {

constexpr const char* kSection = "Settings";

// The index counts from 0 but the profile names count from 1: Key(0, "Text") gives "Tool1Text".
std::string Key(size_t index, const char* part) {
    return "Tool" + std::to_string(index + 1) + part;
}

}  // namespace

// Replaces the whole list, so pointers obtained earlier from ToolOfCommand() are no longer valid
// afterwards.
void CUserTools::Read(const kernel::Profile& profile) {
    m_tools.clear();
    const int32_t count = profile.GetProfileInt(kSection, "ToolCount", 0);
    // The count is clamped before the cast, since a negative number turned into size_t would make
    // the loop all but endless. A count of -1 reads no tools.
    for (size_t i = 0; i < static_cast<size_t>(std::clamp(count, 0, int32_t{kMaxTools})); ++i)
        m_tools.push_back({profile.GetProfileString(kSection, Key(i, "Text")),
                           profile.GetProfileString(kSection, Key(i, "Command")),
                           profile.GetProfileString(kSection, Key(i, "Arguments")),
                           profile.GetProfileString(kSection, Key(i, "Folder"))});
}

// True only if the count and each text were written; the result of a deletion is not included.
bool CUserTools::Write(kernel::Profile& profile) const {
    bool ok = profile.WriteInt(kSection, "ToolCount", static_cast<int32_t>(m_tools.size()));
    // The loop runs over all the slots, not just the used ones, so that a shortened list leaves no
    // old entries: going from 5 tools to 3 deletes the values of Tool4 and Tool5.
    for (size_t i = 0; i < kMaxTools; ++i) {
        for (const char* part : {"Text", "Command", "Arguments", "Folder"})
            if (i >= m_tools.size()) profile.DeleteValue(kSection, Key(i, part));
        if (i >= m_tools.size()) continue;
        const CUserTool& tool = m_tools[i];
        // The write stands before "&& ok" so that it is still carried out after an earlier one has
        // failed.
        ok = profile.WriteString(kSection, Key(i, "Text"), tool.text) && ok;
        ok = profile.WriteString(kSection, Key(i, "Command"), tool.command) && ok;
        ok = profile.WriteString(kSection, Key(i, "Arguments"), tool.arguments) && ok;
        ok = profile.WriteString(kSection, Key(i, "Folder"), tool.initialDir) && ok;
    }
    return ok;
}

// Maps a menu command to its tool by position, the first id being tool 0. The result is null for
// an id outside the range or a slot without a tool, and otherwise points into m_tools.
const CUserTool* CUserTools::ToolOfCommand(uint32_t id) const {
    if (id < ID_USER_TOOL_FIRST || id > ID_USER_TOOL_LAST) return nullptr;
    const size_t index = id - ID_USER_TOOL_FIRST;
    return index < m_tools.size() ? &m_tools[index] : nullptr;
}

// ---- Macros ------------------------------------------------------------------------------------------

CToolMacros CToolMacros::Of(std::string_view documentPath, std::string_view currentDir) {
    CToolMacros macros;
    std::string_view path = documentPath;
    // The last comma and what follows it are dropped: "maps/town.tab,2" becomes "maps/town.tab".
    if (const size_t comma = path.rfind(','); comma != std::string_view::npos) path = path.substr(0, comma);
    macros.filePath = std::string(path);
    // Both kinds of slash count. "maps/town.tab" gives the folder "maps" and the name "town.tab";
    // without a slash the folder stays empty.
    const size_t slash = path.find_last_of("/\\");
    if (slash != std::string_view::npos) {
        macros.fileDir = std::string(path.substr(0, slash));
        macros.fileName = std::string(path.substr(slash + 1));
    } else {
        macros.fileName = std::string(path);
    }
    macros.currentDir = std::string(currentDir);
    return macros;
}

const std::vector<const char*>& ToolMacroNames() {
    static const std::vector<const char*> kNames = {"$(FilePath)", "$(FileDir)", "$(FileName)",
                                                    "$(CurrentDir)"};
    return kNames;
}

std::string ExpandToolMacros(std::string_view text, const CToolMacros& macros) {
    // Must keep the order and number of ToolMacroNames(), because the index found there picks the
    // value here.
    const std::string* values[] = {&macros.filePath, &macros.fileDir, &macros.fileName, &macros.currentDir};
    std::string out;
    size_t at = 0;
    while (at < text.size()) {
        bool expanded = false;
        for (size_t m = 0; m < ToolMacroNames().size(); ++m) {
            const std::string_view name = ToolMacroNames()[m];
            // substr() shortens itself near the end of the text, so a cut-off macro such as
            // "$(File" does not match and is copied as plain characters. The comparison is
            // case-sensitive.
            if (text.substr(at, name.size()) == name) {
                out += *values[m];
                // Only the macro's own length is skipped in the source text, so an inserted value
                // is not searched for further macros.
                at += name.size();
                expanded = true;
                break;
            }
        }
        if (!expanded) out += text[at++];
    }
    return out;
}

// ---- Running a tool ----------------------------------------------------------------------------------

bool CTolvanUserTool::IsQueryTool(std::string_view command) {
    // A copy is needed because the lowering works in place. The ending is sought anywhere in the
    // command, so "roads.QRY" and "roads.qry.bak" both count as queries.
    std::string lower(command);
    kernel::AnsiMakeLower(lower);
    return lower.find(".qry") != std::string::npos;
}

QStringList CTolvanUserTool::Arguments(const CUserTool& tool, const CToolMacros& macros) {
    QStringList arguments;
    // Splitting comes before expansion so that a path with spaces stays one argument: "-f
    // $(FilePath)" with "my maps/a.tab" yields "-f" and "my maps/a.tab".
    for (const QString& argument : QProcess::splitCommand(ui::FromAnsi(tool.arguments)))
        arguments << ui::FromAnsi(ExpandToolMacros(ui::ToAnsi(argument), macros));
    return arguments;
}

// For a program, true means it was started. For a query, it means that the message was sent to a
// view, not that the query succeeded.
bool CTolvanUserTool::Invoke(const CUserTool& tool, const Context& context) {
    if (!IsQueryTool(tool.command)) {
        const QString program = ui::FromAnsi(tool.command);
        const QStringList arguments = Arguments(tool, context.macros);
        // Macros are expanded in the folder and the arguments, while the command itself is used as
        // written.
        const QString folder = ui::FromAnsi(ExpandToolMacros(tool.initialDir, context.macros));
        const bool started = context.startProgram ? context.startProgram(program, arguments, folder)
                                                  : QProcess::startDetached(program, arguments, folder);
        if (!started && context.report)
            context.report(kernel::FormatC(kernel::LoadResString(34940).c_str(), tool.command.c_str()));
        return started;
    }
    // A query needs a view to run in. Without an active one, the document that lastDocument names
    // for this query is opened first.
    QObject* view = context.activeView ? context.activeView() : nullptr;
    if (!view) {
        const std::string document =
            context.lastDocument ? context.lastDocument(tool.command) : std::string();
        if (document.empty() || !context.openDocument || !context.openDocument(document)) return false;
        // The view has to be asked for again, since the earlier answer was null before the
        // document was opened.
        view = context.activeView ? context.activeView() : nullptr;
        if (!view) return false;
    }
    // The message carries the address of the command's characters, not a copy, so it is valid only
    // as long as the tool is neither changed nor destroyed.
    ui::SendMessage(view, WM_RUN_QUERY, reinterpret_cast<uintptr_t>(tool.command.c_str()), 0);
    return true;
}
