// The open dialog's rules: its configuration list, its default folders and its remembered choices.
#include "shell/COpenDocumentChoice.h"

#include "TolvanCore/CZEB_FilePaths.h"
#include "TolvanCore/CZEB_FileSystem.h"
#include "kernel/Profile.h"
#include "kernel/StringTable.h"
#include "shell/CDocumentPath.h"

namespace {

// Holds the decisions behind an open dialog, free of any widget. The constructor reads the
// configuration names and puts the automatic one in front; the dialog then asks for the starting
// selection and filter, and reports each choice back through OnSelect. Choices go to the program's
// profile section, while a configuration's folder comes from the section bearing its own name.
constexpr uint32_t kProgramSection = 128;  // "Tolvan"
constexpr const char* kDefaultConfiguration = "Default Configuration";
constexpr const char* kDefaultFilterIndex = "Default Filter Index";

bool IsFolder(const std::string& path) {
    CZEB_FileSystem& fs = CZEB_FileSystem::Current();
    // The path is matched without regard to case first, then checked to be a folder.
    const std::string found = FindFileCaseInsensitive(path, fs);
    CZEB_FileInfo info;
    return !found.empty() && fs.PathInfo(found, true, info) == 0 && info.IsDirectory();
}

}  // namespace

COpenDocumentChoice::COpenDocumentChoice(kernel::Profile& profile)
    : m_profile(profile),
      m_section(kernel::LoadResString(kProgramSection)),
      m_configuration(AutoConfigurationName()) {
    kernel::GetProfileList(m_profile, m_section, "Configuration Names", &m_list);
    m_list.insert(m_list.begin(), AutoConfigurationName());
}

int COpenDocumentChoice::GetInitialSelection() const {
    const int32_t index = m_profile.GetProfileInt(m_section, kDefaultConfiguration, 0);
    // Index 0 is the automatic entry. A stored index beyond a list that has since become shorter
    // gives -1, no selection.
    return index >= 0 && static_cast<size_t>(index) < m_list.size() ? index : -1;
}

std::optional<std::string> COpenDocumentChoice::OnSelect(int index, const std::string& text, bool ctrlHeld) {
    // Kept in every case, even when no folder follows from it, because Result uses it.
    m_configuration = text;
    if (text.empty() || ctrlHeld) return std::nullopt;
    const std::string folder = m_profile.GetProfileString(text, "DefaultDocDir");
    if (folder.empty() || !IsFolder(folder)) return std::nullopt;
    // Reached only for a configuration whose folder exists; other choices leave the remembered one
    // as it was.
    m_profile.WriteInt(m_section, kDefaultConfiguration, index < 0 ? 0 : index);
    return folder;
}

int COpenDocumentChoice::GetInitialFilterIndex() const {
    const int32_t index = m_profile.GetProfileInt(m_section, kDefaultFilterIndex, 1);
    // Filter indexes count from 1.
    return index >= 1 && index <= kFilterCount ? index : 1;
}

void COpenDocumentChoice::StoreFilterIndex(int index) {
    m_profile.WriteInt(m_section, kDefaultFilterIndex, index);
}

std::string COpenDocumentChoice::Result(const std::string& file) const {
    return JoinDocumentPath(file, m_configuration);
}
