// The folder picker and the import dialog.
#include "shell/CFileDialogs.h"

#include <algorithm>
#include <vector>

#include "kernel/AnsiCase.h"
#include "kernel/StringTable.h"
#include "ui/AnsiText.h"

namespace {

// Adapts Qt's file dialog for picking a folder and for importing, and translates filter strings
// separated by bars into Qt's form. The translation stands apart from both dialogs; its result
// suits the filter argument of CImportDialog.
constexpr uint32_t kImportText = 33795;  // "Import"

}  // namespace

CGetDirectoryDialog::CGetDirectoryDialog(QWidget* parent, const std::string& folder, const std::string& title)
    : QFileDialog(parent, ui::FromAnsi(title), ui::FromAnsi(folder)) {
    setFileMode(QFileDialog::Directory);
    setOption(QFileDialog::ShowDirsOnly);
}

// Returns the folder with kPlaceholderName as its file part, so a caller can treat it like a file
// path. Without a selection the folder on display is used, and a root such as "/" gets no second
// slash.
std::string CGetDirectoryDialog::GetPathName() const {
    const QStringList chosen = selectedFiles();
    const QString folder = chosen.isEmpty() ? directory().absolutePath() : chosen.front();
    return ui::ToAnsi(folder) + (folder.endsWith('/') ? "" : "/") + kPlaceholderName;
}

CImportDialog::CImportDialog(QWidget* parent, const QString& caption, const QString& directory,
                             const QString& filter)
    : QFileDialog(parent, caption, directory, filter) {
    // Replaces the caption handed to the base class.
    setWindowTitle(ui::FromAnsi(kernel::LoadResString(kImportText)));
}

// "Drawing (*.grf)|*.grf|All|*.*||" becomes "Drawing (*.grf *.GRF);;All (*)".
std::string QtFileFilter(const std::string& tableFilter) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t bar = tableFilter.find('|'); bar != std::string::npos; bar = tableFilter.find('|', start)) {
        parts.push_back(tableFilter.substr(start, bar - start));
        start = bar + 1;
    }
    parts.push_back(tableFilter.substr(start));
    std::string result;
    // Labels and patterns come in pairs; an empty part, as after the closing bars, or a label
    // without a partner ends the list.
    for (size_t i = 0; i + 1 < parts.size() && !parts[i].empty() && !parts[i + 1].empty(); i += 2) {
        std::string label = parts[i];
        const size_t open = label.rfind(" (");
        // Drops the label's own pattern list, since a new one is appended below.
        if (open != std::string::npos && label.back() == ')') label.erase(open);
        std::vector<std::string> patterns;
        const auto add = [&patterns](const std::string& pattern) {
            if (std::find(patterns.begin(), patterns.end(), pattern) == patterns.end())
                patterns.push_back(pattern);
        };
        size_t from = 0;
        const std::string& list = parts[i + 1];
        while (from <= list.size()) {
            // The last pattern has no semicolon and runs to the end of the text; from then passes
            // the size and the loop stops.
            const size_t semicolon = std::min(list.find(';', from), list.size());
            std::string pattern = list.substr(from, semicolon - from);
            from = semicolon + 1;
            if (pattern.empty()) continue;
            // As a wildcard "*.*" would miss names without a dot.
            if (pattern == "*.*") {
                add("*");
                continue;
            }
            // Adds the spelling as given, in lower and in upper case, for file systems that tell
            // case apart: "*.Grf" yields three patterns, "*.grf" two.
            add(pattern);
            kernel::AnsiMakeLower(pattern);
            add(pattern);
            kernel::AnsiMakeUpper(pattern);
            add(pattern);
        }
        if (!result.empty()) result += ";;";
        result += label + " (";
        for (size_t p = 0; p < patterns.size(); ++p)
            result += (p == 0 ? "" : " ") + patterns[p];
        result += ")";
    }
    return result;
}
