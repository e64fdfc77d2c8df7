// CConfigurationDialogModel: the rules of the configuration dialog without a window. It moves
// configurations between the profile, its name map and the working copy that every page edits, and runs
// the list and tab changes, Add, Delete, Apply, OK and Cancel of both templates: 175 (every stored
// configuration, with the list of names) and 190 (one map view's configuration).
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "config/CConfiguration.h"

namespace kernel {
class Profile;
}
class CConfigDocumentViews;
class CConfigPrompts;
class CKorvoViewInterface;

// The tabs in their order; each tab's page edits the working copy.
enum class CConfigTab : int {
    Files = 0,
    Save,
    Render,
    Visibility,
    Levels,
    Fcodes,
    DefaultThemes,
    Color,
    Monitor,
    Unit,
    Select,
    Blink,
    Connects,
    DataEdit,
};
inline constexpr int kConfigTabCount = 14;

class CConfigurationDialogModel {
  public:
    static constexpr int kAllConfigurationsTemplate = 175;
    static constexpr int kViewConfigurationTemplate = 190;
    // Refused in configuration names: the names list joins them with ',' and sections are named by them.
    static constexpr const char* kRefusedNameChars = ",[]<>";

    // Told to load page `tab` from `configuration` (the working copy, or null for none).
    using PageLoader = std::function<void(int tab, CConfiguration* configuration)>;

    // Template 175: every configuration stored in `profile`.
    CConfigurationDialogModel(kernel::Profile& profile, CConfigPrompts& prompts);
    // Template 190: the configuration of `owner` (a copy of its GetConfiguration()), opened at
    // `firstTab`; `views` lists the views of its document. Both must outlive the model.
    CConfigurationDialogModel(kernel::Profile& profile, CConfigPrompts& prompts, CKorvoViewInterface& owner,
                              CConfigDocumentViews& views, int firstTab);

    void SetPageLoader(PageLoader loader) { m_loadPage = std::move(loader); }

    // The dialog's start: 175 lists the stored names and selects the first; both show their first tab
    // and load it.
    void Start();

    // ---- What the dialog shows ------------------------------------------------------------------------
    bool IsViewMode() const { return m_owner != nullptr; }
    int GetTemplateId() const {
        return IsViewMode() ? kViewConfigurationTemplate : kAllConfigurationsTemplate;
    }
    // The list's names, sorted ignoring case (175; empty with 190), and the selected entry (-1: none).
    const std::vector<std::string>& GetListNames() const { return m_list; }
    int GetListSelection() const { return m_selection; }
    int GetCurrentTab() const { return m_currentTab; }
    CConfiguration& GetWorkingCopy() { return m_working; }
    // The working copy, or null while it counts as no configuration (its name is empty).
    CConfiguration* GetPageConfiguration();
    bool IsModified() const { return m_modified; }
    bool IsApplyEnabled() const { return m_applyEnabled; }
    bool IsDeleteEnabled() const { return m_deleteEnabled; }
    // Check box 1007 can be ticked: not for "<Default Configuration>", which no section holds.
    bool IsSaveChangesEnabled() const { return m_saveChangesEnabled; }
    // The values of check boxes 1007 and 1087, which the dialog sets before Apply and OK.
    bool saveChanges = false;
    bool applyToAll = false;

    // ---- What the user does ---------------------------------------------------------------------------
    // Leaves the tab shown (saving or reloading the support data it edits) and shows `tab`.
    void SelectTab(int tab);
    // The list selection moved to `index` (-1: none): the working copy is stored and the entry loaded.
    void SelectListEntry(int index);
    // A page changed the working copy (WM_CONFIG_CHANGED).
    void OnConfigChanged();
    // Check box 1007 or 1087 was clicked.
    void OnCheckBoxClicked() { m_applyEnabled = true; }
    void Add();
    void Delete();
    void Apply();
    // True when the dialog closes.
    bool Ok();
    bool Cancel();

  private:
    // The names and themes of both layer sets: what a configuration's layer names file holds.
    struct LayerNames {
        std::map<CZEB_String, int16_t> levelNames, fcodeNames;
        std::map<CZEB_String, VN_LayerTheme> levelThemes, fcodeThemes;
        static LayerNames Of(const CConfiguration& configuration);
        bool operator==(const LayerNames& other) const = default;
    };

    // The list selection handling, run at start, after Add and Delete and for a declined validation.
    void ChangeList();
    void CheckModified();
    bool ValidateWorkingCopy();
    void LoadPage(int tab);
    void LeaveTab(int tab);
    void LeaveFilesTab();
    // The working copy's layer names file as it now is on disk (after a load or a save of it).
    void NoteLayerFile();
    bool IsNameInUse(const std::string& name) const;
    int IndexOf(const std::string& name) const;
    int InsertSorted(const std::string& name);
    void ApplyToViews(const CConfiguration& configuration);
    bool OkAll();
    bool OkView();

    kernel::Profile& m_profile;
    CConfigPrompts& m_prompts;
    CKorvoViewInterface* const m_owner;   // 190 only
    CConfigDocumentViews* const m_views;  // 190 only
    PageLoader m_loadPage;

    // The configurations selected or added in this run, by name (ordered by plain comparison).
    std::map<std::string, CConfiguration> m_names;
    // For each of them, the names and themes its layer names file held as last read or written in this
    // run: OK saves the file only for a configuration whose sets differ, so that a configuration that
    // shares the file with another does not write stale sets over the other's edits.
    std::map<std::string, LayerNames> m_layerFiles;
    CConfiguration m_working;
    std::vector<std::string> m_list;
    int m_selection = -1;
    std::vector<std::string> m_deleted;  // in order of deletion; their sections go at OK
    int m_currentTab = -1;
    const int m_firstTab;
    bool m_modified = false;
    bool m_applyEnabled = false;
    bool m_deleteEnabled = false;
    bool m_saveChangesEnabled = true;
    // Each view that received an Apply, with the configuration it had before the first one.
    std::vector<std::pair<CKorvoViewInterface*, CConfiguration>> m_beforeApply;
};
