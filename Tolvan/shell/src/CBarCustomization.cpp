// The toolbar buttons and user toolbars, and their profile form: "Buttons<id>" a comma list of command
// ids, "UserToolBars" a comma list of ids, "UserToolBar<id>" a title.
#include "shell/CBarCustomization.h"

#include <charconv>

#include "kernel/Profile.h"
#include "shell/FrameIds.h"

namespace {

// The whole text must be one decimal number that fits 32 bits. from_chars stops at the first
// character it cannot use, so the end test is what rejects "12x"; a leading space, a sign or
// 4294967296 fails as well.
std::optional<uint32_t> ParseId(const std::string& text) {
    uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

std::string ButtonsKey(uint32_t id) {
    return "Buttons" + std::to_string(id);
}

std::string TitleKey(uint32_t id) {
    return "UserToolBar" + std::to_string(id);
}

bool IsUserToolBarId(uint32_t id) {
    return id >= kFirstUserToolBarId && id <= kLastUserToolBarId;
}

}  // namespace

// The tables are built once and live as long as the program, so the returned reference stays
// valid. An id without defaults, such as a new user toolbar, gets the empty list.
const std::vector<uint32_t>& CBarCustomization::DefaultButtons(uint32_t toolBarId) {
    static const std::map<uint32_t, std::vector<uint32_t>> kDefaults = {
        {kMainToolBarId,
         {ID_FILE_OPEN, ID_SAVE_OVERLAY, ID_FILE_PRINT, 0, ID_EDIT_COPY, ID_SET_FONT, 0, ID_SELECT_ITEM,
          ID_SELECT_AREA, ID_EDIT_FIND, 0, ID_HELP}},
        {kNavigateToolBarId,
         {ID_ZOOM_IN, ID_ZOOM_OUT, ID_ZOOM_WINDOW, ID_CENTER, ID_ZOOM_CURRENT_ITEM, ID_ZOOM_POLYGON,
          ID_ZOOM_FIT, 0, ID_ZOOM_PREVIOUS, ID_ZOOM_NEXT}},
        {kRedlineToolBarId,
         {ID_REDLINE_POLYLINE, ID_REDLINE_ARC, ID_REDLINE_RECTANGLE, ID_REDLINE_ROTATED_RECTANGLE,
          ID_REDLINE_CIRCLE, ID_REDLINE_FREEHAND, ID_REDLINE_TEXT, ID_REDLINE_SYMBOL, 0, ID_FRONT_ARROW,
          ID_BACK_ARROW, ID_ANGLE_LOCK}},
        {kBrowseToolBarId, {ID_BROWSE, ID_ATTRIBUTE}},
        {kImageToolBarId,
         {ID_IMAGE_ONLY_32784, ID_WINDOW_CASCADE, ID_WINDOW_TILE_HORZ, ID_TOOLS_OPTIONS, ID_VIEW_WORKSPACE}},
    };
    static const std::vector<uint32_t> kNone;
    const auto found = kDefaults.find(toolBarId);
    return found == kDefaults.end() ? kNone : found->second;
}

const std::vector<uint32_t>& CBarCustomization::BuiltInToolBars() {
    static const std::vector<uint32_t> kRow = {kMainToolBarId, kNavigateToolBarId, kBrowseToolBarId,
                                               kRedlineToolBarId};
    return kRow;
}

// Replaces everything held with what the profile says. The user toolbars are read first because
// their ids decide which button lists to look for; entries that are no number or lie outside the
// user range are dropped.
void CBarCustomization::Read(const kernel::Profile& profile) {
    m_buttons.clear();
    m_userToolBars.clear();
    std::vector<std::string> ids;
    kernel::GetProfileList(profile, kSection, "UserToolBars", &ids);
    for (const std::string& text : ids)
        if (const auto id = ParseId(text); id && IsUserToolBarId(*id))
            m_userToolBars[*id] = profile.GetProfileString(kSection, TitleKey(*id));

    std::vector<uint32_t> bars = BuiltInToolBars();
    for (const auto& [id, title] : m_userToolBars)
        bars.push_back(id);
    for (uint32_t bar : bars) {
        // An absent key leaves the toolbar without an entry, so Buttons returns its defaults,
        // whereas a present but empty key gives an empty toolbar. The list read below could not
        // tell the two apart.
        if (!profile.ReadString(kSection, ButtonsKey(bar))) continue;
        std::vector<std::string> texts;
        kernel::GetProfileList(profile, kSection, ButtonsKey(bar), &texts);
        std::vector<uint32_t> buttons;
        for (const std::string& text : texts)
            if (const auto id = ParseId(text)) buttons.push_back(*id);
        m_buttons[bar] = std::move(buttons);
    }
}

// Makes the profile match this object, deleting what no longer applies. A failed write does not
// stop the rest: each call stands before `&& ok` so that it still runs, and the result is false if
// any of them failed.
bool CBarCustomization::Write(kernel::Profile& profile) const {
    bool ok = true;
    std::vector<std::string> ids;
    for (const auto& [id, title] : m_userToolBars) {
        ids.push_back(std::to_string(id));
        ok = profile.WriteString(kSection, TitleKey(id), title) && ok;
    }
    // Goes over the whole user range, not just the ids in use, so that the title and buttons of a
    // removed toolbar do not stay behind for a later one with the same id.
    for (uint32_t id = kFirstUserToolBarId; id <= kLastUserToolBarId; ++id)
        if (!m_userToolBars.count(id)) {
            profile.DeleteValue(kSection, TitleKey(id));
            profile.DeleteValue(kSection, ButtonsKey(id));
        }
    if (ids.empty())
        profile.DeleteValue(kSection, "UserToolBars");
    else
        ok = kernel::WriteProfileList(profile, kSection, "UserToolBars", ids) && ok;
    // A built-in toolbar with no entry loses its key, so the next Read finds none and the defaults
    // apply again after a Reset.
    for (uint32_t bar : BuiltInToolBars())
        if (!m_buttons.count(bar)) profile.DeleteValue(kSection, ButtonsKey(bar));
    for (const auto& [bar, buttons] : m_buttons) {
        std::string text;
        for (uint32_t id : buttons)
            text += (text.empty() ? "" : ",") + std::to_string(id);
        // An empty list is a value of its own (a toolbar the user emptied), not an absent one.
        ok = profile.WriteString(kSection, ButtonsKey(bar), text) && ok;
    }
    return ok;
}

// The user's list wins even when it is empty; the defaults serve only a toolbar that has no entry.
std::vector<uint32_t> CBarCustomization::Buttons(uint32_t toolBarId) const {
    const auto found = m_buttons.find(toolBarId);
    return found != m_buttons.end() ? found->second : DefaultButtons(toolBarId);
}

// Storing a list, even one equal to the defaults, marks the toolbar as customized until Reset
// removes the entry.
void CBarCustomization::SetButtons(uint32_t toolBarId, std::vector<uint32_t> buttons) {
    m_buttons[toolBarId] = std::move(buttons);
}

void CBarCustomization::Reset(uint32_t toolBarId) {
    m_buttons.erase(toolBarId);
}

// Takes the lowest free id, so the id of a removed toolbar is used again. When the range is full
// nothing is added and the result is empty.
std::optional<uint32_t> CBarCustomization::AddUserToolBar(const std::string& title) {
    for (uint32_t id = kFirstUserToolBarId; id <= kLastUserToolBarId; ++id)
        if (!m_userToolBars.count(id)) {
            m_userToolBars[id] = title;
            return id;
        }
    return std::nullopt;
}

bool CBarCustomization::RemoveUserToolBar(uint32_t toolBarId) {
    // The buttons go with the toolbar; otherwise the next one given this id would start with them.
    // The result tells only whether a user toolbar was there.
    m_buttons.erase(toolBarId);
    return m_userToolBars.erase(toolBarId) > 0;
}
