// The document path syntax: its split at the last comma and the completion of the file's extension.
#include "shell/CDocumentPath.h"

#include "TolvanCore/CZEB_FilePaths.h"
#include "TolvanCore/CZEB_Path.h"
#include "kernel/AnsiCase.h"
#include "kernel/Profile.h"
#include "kernel/StringTable.h"

namespace {

// Turns typed text into a full file path and a configuration name, and joins the two again.
// ParseDocumentPath starts with the automatic configuration and replaces it when the text after
// the last comma names a known one. The remaining path then gets its extension and is made
// absolute.
constexpr uint32_t kAutoText = 33488;

std::string_view TrimBlanks(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

bool Exists(const std::string& path, CZEB_FileSystem& fs) {
    return !FindFileCaseInsensitive(path, fs).empty();
}

// Without an extension an existing .grf wins over an existing .dbg, and .grf is the default when
// neither is there. Another extension is replaced by its first letter: plan.dwg becomes plan.dbg,
// plan.txt becomes plan.grf.
std::string CompleteExtension(std::string file, CZEB_FileSystem& fs) {
    std::string extension = CZEB_Path::Split(file.c_str()).ext.GetString();
    if (extension.empty()) {
        if (Exists(file + ".grf", fs)) return file + ".grf";
        if (Exists(file + ".dbg", fs)) return file + ".dbg";
    }
    std::string lower = extension;
    kernel::AnsiMakeLower(lower);
    if (lower == ".grf" || lower == ".dbg") return file;  // kept as written, in any case
    const bool database = lower.size() > 1 && lower[1] == 'd';
    return CZEB_SetExtension(file, database ? "dbg" : "grf");
}

}  // namespace

std::string AutoConfigurationName() {
    return kernel::LoadResString(kAutoText);
}

bool ConfigurationExists(const kernel::Profile& profile, std::string_view name) {
    return !name.empty() && profile.ReadString(name, "ConfigurationName").has_value();
}

CDocumentPath ParseDocumentPath(std::string_view text, const kernel::Profile& profile, CZEB_FileSystem& fs) {
    const std::string autoName = AutoConfigurationName();
    CDocumentPath parsed{std::string(text), autoName};
    // A comma may belong to the file name. In "a,b.grf" the part "b.grf" is normally no
    // configuration, so the text stays whole.
    if (const size_t comma = text.rfind(','); comma != std::string_view::npos) {
        const std::string_view named = TrimBlanks(text.substr(comma + 1));
        // An empty name says "<Auto>" as plainly as the word itself.
        if (named.empty() || named == autoName || ConfigurationExists(profile, named)) {
            parsed.path = std::string(text.substr(0, comma));
            if (!named.empty()) parsed.configuration = std::string(named);
        }
    }
    parsed.path = CompleteExtension(std::move(parsed.path), fs);
    // An empty result leaves the completed path as it is.
    if (std::string full = CZEB_FullPath(parsed.path); !full.empty()) parsed.path = std::move(full);
    return parsed;
}

// ParseDocumentPath trims the blank written after the comma, so the joined text can be split
// again.
std::string JoinDocumentPath(std::string_view path, std::string_view configuration) {
    std::string text(path);
    text += ", ";
    text += configuration;
    return text;
}
