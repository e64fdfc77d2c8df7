// CBarCustomization: what the user made of the toolbars: the buttons of each toolbar (a command id, 0
// a separator) and up to ten toolbars of their own (ids 0xE828 to 0xE831), kept in the profile
// section "Settings". Plain data; the frame builds its toolbars from it.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kernel {
class Profile;
}

class CBarCustomization {
  public:
    static constexpr const char* kSection = "Settings";

    // The buttons a built-in toolbar (128, 139, 164, 166, and the image collection 140) starts with;
    // empty for other ids.
    static const std::vector<uint32_t>& DefaultButtons(uint32_t toolBarId);
    // The built-in toolbars in the order of the toolbar row.
    static const std::vector<uint32_t>& BuiltInToolBars();

    // Reads what the profile holds; values that are damaged (ids that are no numbers, an unknown user
    // toolbar id) are skipped.
    void Read(const kernel::Profile& profile);
    bool Write(kernel::Profile& profile) const;

    // The current buttons of a toolbar: the user's, else the defaults.
    std::vector<uint32_t> Buttons(uint32_t toolBarId) const;
    void SetButtons(uint32_t toolBarId, std::vector<uint32_t> buttons);
    // A built-in toolbar gets its default buttons back; a user toolbar becomes empty.
    void Reset(uint32_t toolBarId);

    // A new, empty user toolbar with the first free id; nothing when all ten exist.
    std::optional<uint32_t> AddUserToolBar(const std::string& title);
    bool RemoveUserToolBar(uint32_t toolBarId);
    // The user toolbars by id, with their titles (ANSI).
    const std::map<uint32_t, std::string>& UserToolBars() const { return m_userToolBars; }

  private:
    std::map<uint32_t, std::vector<uint32_t>> m_buttons;  // toolbars whose buttons the user changed
    std::map<uint32_t, std::string> m_userToolBars;
};
