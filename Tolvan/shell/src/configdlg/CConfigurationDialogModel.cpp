// The configuration dialog's rules: the name map, the working copy, the list and tab changes, and what
// Add, Delete, Apply, OK and Cancel do with the profile and the map views.
#include "shell/configdlg/CConfigurationDialogModel.h"
#include "shell/ShellHelpers.h"

#include <algorithm>
#include <utility>

#include "TolvanCore/CZEB_ErrorStack.h"
#include "VN_Doc/VN_Result.h"
#include "config/ConfigSupportData.h"
#include "kernel/AnsiCase.h"
#include "kernel/NumberText.h"
#include "kernel/Profile.h"
#include "kernel/StringTable.h"
#include "shell/configdlg/CConfigDocumentViews.h"
#include "shell/configdlg/CConfigPrompts.h"
#include "vn_draw/CKorvoViewInterface.h"

namespace {

constexpr uint32_t kApplicationNameId = 128;
constexpr uint32_t kDefaultConfigurationId = 33490;  // "<Default Configuration>"
constexpr uint32_t kWarningId = 33640;
constexpr uint32_t kDeleteQuestionId = 33672;
constexpr uint32_t kNameInUseId = 33673;
constexpr uint32_t kNewConfigurationId = 36009;
constexpr uint32_t kConfigurationNameId = 36010;
constexpr uint32_t kCloseWithoutSavingId = 36011;
constexpr const char* kNamesKey = "Configuration Names";
constexpr const char* kModule = "ConfigurationDialog";
constexpr uint32_t kValidationLine = 839;

// Names the profile section that holds the list of configurations. Start and OkAll both use it, so
// the list is read from and written to the same place, with a fixed name when the string resource
// is empty.
std::string ApplicationSection() {
    std::string name = kernel::LoadResString(kApplicationNameId);
    return name.empty() ? std::string("Tolvan") : name;
}

// The list box's order: ignoring case, ties by bytes, so the order never depends on insertion.
bool ListOrder(const std::string& a, const std::string& b) {
    // "Site" and "site" are equal here, and the byte comparison then puts "Site" first.
    const int blind = kernel::_stricmp(a.c_str(), b.c_str());
    return blind != 0 ? blind < 0 : a < b;
}

}  // namespace

// Takes a copy of the four sets whose change decides whether OkAll writes the layer names file.
CConfigurationDialogModel::LayerNames CConfigurationDialogModel::LayerNames::Of(
    const CConfiguration& configuration) {
    const VN_LayerData& levels = configuration.LevelLayers.GetData();
    const VN_LayerData& fcodes = configuration.FcodeLayers.GetData();
    return {levels.names, fcodes.names, levels.themes, fcodes.themes};
}

CConfigurationDialogModel::CConfigurationDialogModel(kernel::Profile& profile, CConfigPrompts& prompts)
    : m_profile(profile), m_prompts(prompts), m_owner(nullptr), m_views(nullptr), m_firstTab(0) {}

CConfigurationDialogModel::CConfigurationDialogModel(kernel::Profile& profile, CConfigPrompts& prompts,
                                                     CKorvoViewInterface& owner, CConfigDocumentViews& views,
                                                     int firstTab)
    : m_profile(profile),
      m_prompts(prompts),
      m_owner(&owner),
      m_views(&views),
      m_firstTab(std::clamp(firstTab, 0, kConfigTabCount - 1)) {
    // The dialog edits a copy, so the view keeps its settings until Apply or OK. The second copy
    // in m_names is the state that CheckModified compares with.
    m_working = owner.GetConfiguration();
    m_names.insert_or_assign(m_working.ConfigurationName.GetString(), m_working);
}

// Puts the model in its first state, after the page loader is set. In view mode the working copy
// already exists. Otherwise the names are read and sorted, the Files tab opens with no
// configuration, and ChangeList then loads the first name, if there is one.
void CConfigurationDialogModel::Start() {
    if (IsViewMode()) {
        m_saveChangesEnabled =
            m_working.ConfigurationName != kernel::LoadResString(kDefaultConfigurationId).c_str();
        m_applyEnabled = false;
        m_deleteEnabled = false;
        SelectTab(m_firstTab);
    } else {
        m_names.clear();
        kernel::GetProfileList(m_profile, ApplicationSection(), kNamesKey, &m_list);
        // The profile may hold the names in any order, while InsertSorted relies on the list being
        // sorted by ListOrder.
        std::stable_sort(m_list.begin(), m_list.end(), ListOrder);
        m_selection = m_list.empty() ? -1 : 0;
        m_deleteEnabled = !m_list.empty();
        SelectTab(static_cast<int>(CConfigTab::Files));
    }
    ChangeList();
}

// An empty name marks the state without a configuration, and pages then get null. Otherwise they
// get the address of m_working itself and edit it in place; the address stays the same when
// another configuration is assigned to it.
CConfiguration* CConfigurationDialogModel::GetPageConfiguration() {
    return m_working.ConfigurationName.IsEmpty() ? nullptr : &m_working;
}

void CConfigurationDialogModel::LoadPage(int tab) {
    if (m_loadPage && tab >= 0) m_loadPage(tab, GetPageConfiguration());
}

void CConfigurationDialogModel::SelectTab(int tab) {
    if (tab < 0 || tab >= kConfigTabCount) return;
    // Leaving comes before loading, because it can write or replace the layer names that the next
    // page shows.
    if (m_currentTab >= 0) LeaveTab(m_currentTab);
    m_currentTab = tab;
    LoadPage(tab);
}

// Leaving one of the three layer tabs writes the layer names file at once, without waiting for OK.
// Leaving Files reads what its settings now point to. The file is noted only after a successful
// save, so a failed one is still seen as changed in OkAll.
void CConfigurationDialogModel::LeaveTab(int tab) {
    // Without a configuration there is no layer names file of its own to save or read.
    if (GetPageConfiguration() == nullptr) return;
    switch (static_cast<CConfigTab>(tab)) {
        case CConfigTab::Levels:
        case CConfigTab::Fcodes:
        case CConfigTab::DefaultThemes:
            if (m_working.SaveLayerFile()) NoteLayerFile();
            break;
        case CConfigTab::Files:
            LeaveFilesTab();
            break;
        default:
            break;
    }
}

// Works only on a layer file that is not loaded yet. If it loads, its names replace the current
// ones and are noted. If not, the saved handlers are put back and a file is written from them. The
// database format is loaded in either case.
void CConfigurationDialogModel::LeaveFilesTab() {
    if (m_working.LayerFileLoaded == 0) {
        // LoadLayerFile clears the names before it knows whether the file opens: keep them, so that a
        // file that cannot be read is written from the names the user sees.
        const VN_LayerHandler levels = m_working.LevelLayers;
        const VN_LayerHandler fcodes = m_working.FcodeLayers;
        if (m_working.LoadLayerFile()) {
            NoteLayerFile();
        } else {
            m_working.LevelLayers = levels;
            m_working.FcodeLayers = fcodes;
            if (m_working.SaveLayerFile()) NoteLayerFile();
        }
    }
    m_working.LoadDbFormat();
}

// Records, per configuration name, the layer names known to be in its file. OkAll compares against
// this record.
void CConfigurationDialogModel::NoteLayerFile() {
    if (!m_working.ConfigurationName.IsEmpty())
        m_layerFiles.insert_or_assign(m_working.ConfigurationName.GetString(), LayerNames::Of(m_working));
}

void CConfigurationDialogModel::SelectListEntry(int index) {
    if (IsViewMode()) return;
    // An index outside the list becomes -1, for which ChangeList empties the current page.
    m_selection = index >= 0 && index < static_cast<int>(m_list.size()) ? index : -1;
    ChangeList();
}

// Moves from the working copy to the selected configuration: compare, validate, store the old one,
// then fetch the new one. Start, SelectListEntry, Add and Delete all set m_selection first and
// then come here.
void CConfigurationDialogModel::ChangeList() {
    // Must come before the working copy is stored in m_names; afterwards the two would be equal
    // and no change could be found.
    CheckModified();
    ValidateWorkingCopy();  // declining moves the selection back to the working copy's name
    if (!m_working.ConfigurationName.IsEmpty())
        m_names.insert_or_assign(m_working.ConfigurationName.GetString(), m_working);
    if (!IsViewMode()) {
        if (m_selection < 0) {
            if (m_loadPage) m_loadPage(m_currentTab, nullptr);
            return;
        }
        const std::string name = m_list[static_cast<size_t>(m_selection)];
        // Only the first visit reads the profile. Later visits take the entry in m_names, so edits
        // survive switching from one name to another and back.
        auto entry = m_names.find(name);
        if (entry == m_names.end()) {
            CConfiguration read;
            if (!read.ReadProfile(m_profile, name.c_str())) {
                // Nothing loads: the pages keep the working copy, and so does the selection.
                m_selection = IndexOf(m_working.ConfigurationName.GetString());
                return;
            }
            // The names are noted before the next statement moves the configuration away.
            m_layerFiles.insert_or_assign(name, LayerNames::Of(read));
            entry = m_names.insert_or_assign(name, std::move(read)).first;
        }
        m_working = entry->second;
    }
    // The page already has the address of m_working, but must be loaded again to show its new
    // contents.
    LoadPage(m_currentTab);
}

void CConfigurationDialogModel::CheckModified() {
    if (m_working.ConfigurationName.IsEmpty()) return;
    // Compares with the copy stored at the last list change. Without a name or an entry there is
    // nothing to compare, and m_modified keeps its value.
    const auto entry = m_names.find(m_working.ConfigurationName.GetString());
    if (entry == m_names.end()) return;
    if (m_working != entry->second) {
        m_working.SkipValidation = 0;  // the next validation looks at the files again
        m_modified = true;
    } else {
        m_modified = false;
    }
}

// True means the caller may go on: there is no configuration, its files are in order, or the user
// accepted the errors shown. False means the user declined, and the selection is back on the
// working copy's name. With "A" loaded and "B" clicked, declining selects "A" again.
bool CConfigurationDialogModel::ValidateWorkingCopy() {
    if (m_working.ConfigurationName.IsEmpty()) return true;
    // Earlier entries are dropped, so the prompt shows only what this validation reports.
    ClearErrors();
    if (m_working.ValidateFiles()) return true;
    theErrorStack.Push(VN_ErrorId::InvalidConfiguration, m_working.ConfigurationName.GetString(),
                       kCZEB_SeverityWarning, 0, 0, kValidationLine, kModule);
    if (m_prompts.ShowErrorStack()) return true;
    m_selection = IndexOf(m_working.ConfigurationName.GetString());
    return false;
}

// OK in view mode applies the working copy only while m_applyEnabled is set, so this flag governs
// more than the button.
void CConfigurationDialogModel::OnConfigChanged() {
    m_modified = true;
    m_applyEnabled = true;
}

// Ignores case, so "SITE" is refused once "Site" exists. IndexOf below, in contrast, needs an
// exact match.
bool CConfigurationDialogModel::IsNameInUse(const std::string& name) const {
    const auto same = [&name](const std::string& other) {
        return kernel::_stricmp(name.c_str(), other.c_str()) == 0;
    };
    if (std::any_of(m_list.begin(), m_list.end(), same)) return true;
    return std::any_of(m_names.begin(), m_names.end(),
                       [&same](const auto& entry) { return same(entry.first); });
}

int CConfigurationDialogModel::IndexOf(const std::string& name) const {
    if (name.empty()) return -1;
    const auto found = std::find(m_list.begin(), m_list.end(), name);
    return found == m_list.end() ? -1 : static_cast<int>(found - m_list.begin());
}

// Needs the list sorted by ListOrder. With "alpha" and "delta" in the list, "Beta" goes in at
// index 1, and that index becomes the new selection.
int CConfigurationDialogModel::InsertSorted(const std::string& name) {
    const auto at = std::upper_bound(m_list.begin(), m_list.end(), name, ListOrder);
    const auto index = at - m_list.begin();
    m_list.insert(at, name);
    return static_cast<int>(index);
}

void CConfigurationDialogModel::Add() {
    if (IsViewMode()) return;
    CConfiguration added;
    m_deleteEnabled = true;
    CValueQuestion question;
    question.caption = kernel::LoadResString(kNewConfigurationId);
    question.prompt = kernel::LoadResString(kConfigurationNameId);
    question.refused = kRefusedNameChars;
    question.required = true;
    std::string name = added.ConfigurationName.GetString();
    // Asks until a usable name is given. Cancelling the question leaves everything as it was in
    // the list and the map; for a name in use, Confirm decides between asking again and giving up.
    for (;;) {
        if (!m_prompts.AskValue(question, name)) return;
        name = TrimBlanks(name);
        // The name dialog keeps OK disabled for these; a name from elsewhere is asked again.
        if (name.empty() || name.find_first_of(kRefusedNameChars) != std::string::npos) continue;
        if (!IsNameInUse(name)) break;
        if (!m_prompts.Confirm(kernel::FormatC(kernel::LoadResString(kNameInUseId).c_str(), name.c_str()),
                               kernel::LoadResString(kApplicationNameId)))
            return;
    }
    added.ConfigurationName = name.c_str();
    // The new configuration's sets count as already filed, so OkAll leaves out its layer names
    // file until they change. The note precedes the move on the next line.
    m_layerFiles.insert_or_assign(name, LayerNames::Of(added));
    m_names.insert_or_assign(name, std::move(added));
    m_selection = InsertSorted(name);
    // ChangeList finds the name in m_names and so does not look for it in the profile.
    ChangeList();
}

// Takes the configuration out of the list and the maps only. Its profile section is deleted in
// OkAll, so Cancel leaves it in place.
void CConfigurationDialogModel::Delete() {
    if (IsViewMode() || m_selection < 0) return;
    const std::string name = m_list[static_cast<size_t>(m_selection)];
    const std::string question = kernel::LoadResString(kDeleteQuestionId) + "\n\"" + name + "\"?";
    if (!m_prompts.Confirm(question, kernel::LoadResString(kApplicationNameId))) return;
    m_modified = true;
    m_names.erase(name);
    m_layerFiles.erase(name);
    m_list.erase(m_list.begin() + m_selection);
    m_working.ConfigurationName.Empty();  // no configuration now: nothing is stored back
    m_deleted.push_back(name);
    // The name after the deleted one moves into its index and becomes selected. Deleting the last
    // of three, index 2, leaves two names and selects index 1.
    if (m_selection >= static_cast<int>(m_list.size())) --m_selection;
    if (m_list.empty()) {
        m_selection = -1;
        m_deleteEnabled = false;
    }
    ChangeList();
}

void CConfigurationDialogModel::Apply() {
    if (!IsViewMode()) return;
    m_applyEnabled = false;
    ApplyToViews(m_working);
}

// Applies to the owner view, or with applyToAll to all map views. Before that, each target's
// configuration is remembered once, for Cancel.
void CConfigurationDialogModel::ApplyToViews(const CConfiguration& configuration) {
    std::vector<CKorvoViewInterface*> targets{m_owner};
    if (applyToAll) targets = m_views->GetMapViews();
    for (CKorvoViewInterface* view : targets) {
        // A view already remembered is not stored again. If a colour of 3 is applied as 5 and then
        // as 7, the entry still holds 3; a second store would bring back 5.
        const bool known = std::any_of(m_beforeApply.begin(), m_beforeApply.end(),
                                       [view](const auto& entry) { return entry.first == view; });
        if (view != nullptr && !known) m_beforeApply.emplace_back(view, view->GetConfiguration());
    }
    if (applyToAll) {
        m_views->BroadcastApply(configuration);
    } else {
        m_owner->ApplyConfiguration(configuration);
    }
}

bool CConfigurationDialogModel::Ok() {
    return IsViewMode() ? OkView() : OkAll();
}

// Writes first and applies last, so a profile that cannot be written keeps the dialog open with
// the pending changes not yet applied. Without saving to the profile, the layer names file is
// still saved.
bool CConfigurationDialogModel::OkView() {
    if (saveChanges && m_saveChangesEnabled) {
        if (!m_working.WriteProfile(m_profile)) {
            ShowConfigMessage(CConfigMessage::ProfileReadOnly);
            return false;
        }
    } else {
        m_working.SaveLayerFile();
    }
    // Changes already sent by the Apply button are not sent twice.
    if (m_applyEnabled) Apply();
    return true;
}

bool CConfigurationDialogModel::OkAll() {
    CheckModified();
    if (!ValidateWorkingCopy()) {
        ChangeList();
        return false;
    }
    bool written = true;
    // Deletions run before the writes, so a name deleted and then added again ends up with its new
    // section. Each call stands left of the &&, so one failure does not stop the others.
    for (const std::string& name : m_deleted)
        written = m_profile.DeleteSection(name) && written;
    // Edits made since the last list change are only in the working copy, so they are stored
    // before the map is written.
    if (!m_working.ConfigurationName.IsEmpty())
        m_names.insert_or_assign(m_working.ConfigurationName.GetString(), m_working);
    std::vector<std::string> names;
    std::copy_if(m_list.begin(), m_list.end(), std::back_inserter(names),
                 [](const std::string& name) { return !name.empty(); });
    written = kernel::WriteProfileList(m_profile, ApplicationSection(), kNamesKey, names) && written;
    // The map holds only configurations opened or added in this run; the sections of the others
    // are not rewritten.
    for (auto& [name, configuration] : m_names) {
        if (name.empty()) continue;
        // The layer names file only when this run changed the sets it holds.
        const auto file = m_layerFiles.find(name);
        const bool layersChanged =
            file == m_layerFiles.end() || !(file->second == LayerNames::Of(configuration));
        // The flag is cleared just for the write and then restored, because a failed save keeps
        // the dialog open and this entry in use.
        const uint8_t loaded = configuration.LayerFileLoaded;
        if (!layersChanged) configuration.LayerFileLoaded = 0;
        written = configuration.WriteProfile(m_profile) && written;
        configuration.LayerFileLoaded = loaded;
    }
    written = m_profile.Flush() && written;
    if (!written) {
        ShowConfigMessage(CConfigMessage::ProfileReadOnly);
        return false;
    }
    return true;
}

bool CConfigurationDialogModel::Cancel() {
    if (IsViewMode()) {
        // Each view that received an Apply gets back what it had before the first one.
        const std::vector<CKorvoViewInterface*> alive = m_views->GetMapViews();
        for (auto& [view, before] : m_beforeApply) {
            if (view == m_owner || std::find(alive.begin(), alive.end(), view) != alive.end())
                view->ApplyConfiguration(before);
        }
        return true;
    }
    // Picks up edits on the current page that no list change has compared yet.
    CheckModified();
    if (!m_modified) return true;
    return m_prompts.Confirm(kernel::LoadResString(kCloseWithoutSavingId), kernel::LoadResString(kWarningId));
}
