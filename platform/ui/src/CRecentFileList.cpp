// The recent-file list: order, profile storage, menu texts and the update of its commands.
#include "ui/CRecentFileList.h"

#include <QAction>
#include <QVariant>

#include <algorithm>

#include "ui/AnsiText.h"
#include "ui/CCmdUI.h"

namespace ui {

namespace {

// The menu's own text of the first command, kept on its action while entries replace it.
constexpr const char* kPlaceholderProperty = "ui.recentFilePlaceholder";

}  // namespace

CRecentFileList::CRecentFileList(uint32_t firstCommand, std::string section, std::string entryFormat,
                                 size_t size)
    : m_firstCommand(firstCommand),
      m_section(std::move(section)),
      m_entryFormat(std::move(entryFormat)),
      m_maxSize(size) {}

// Moves a known path to the front instead of listing it twice: adding c to a, b, c gives c, a, b.
// The comparison is exact, case included. pathName must not point into an entry of this list,
// because the erase runs before the text is copied.
void CRecentFileList::Add(std::string_view pathName) {
    if (pathName.empty()) return;
    const auto it = std::find(m_entries.begin(), m_entries.end(), pathName);
    if (it != m_entries.end()) m_entries.erase(it);
    m_entries.insert(m_entries.begin(), std::string(pathName));
    if (m_entries.size() > m_maxSize) m_entries.resize(m_maxSize);
}

void CRecentFileList::Remove(size_t index) {
    if (index < m_entries.size()) m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(index));
}

// Keys count from 1: "File%d" with index 0 gives "File1". The format needs its "%d", or all
// entries would share one key.
std::string CRecentFileList::KeyOf(size_t index) const {
    std::string key = m_entryFormat;
    const size_t at = key.find("%d");
    if (at != std::string::npos) key.replace(at, 2, std::to_string(index + 1));
    return key;
}

void CRecentFileList::ReadList(const kernel::Profile& profile) {
    m_entries.clear();
    for (size_t i = 0; i < m_maxSize; ++i) {
        std::string entry = profile.GetProfileString(m_section, KeyOf(i));
        // Gaps close up: with only File1 and File3 stored, they become entries 0 and 1.
        if (!entry.empty()) m_entries.push_back(std::move(entry));
    }
}

bool CRecentFileList::WriteList(kernel::Profile& profile) const {
    bool written = true;
    for (size_t i = 0; i < m_maxSize; ++i) {
        // With &= the remaining keys are still handled after a failure. Keys past the end of the
        // list are deleted, or old entries would return at the next ReadList.
        written &= i < m_entries.size() ? profile.WriteString(m_section, KeyOf(i), m_entries[i])
                                        : profile.DeleteValue(m_section, KeyOf(i));
    }
    return written;
}

// Keeps the first folder and the name: "/maps/north/old/plan.grf" (24 characters) with maxLength
// 20 becomes "/maps/.../plan.grf" (18). With maxLength 17 only "plan.grf" is left. The result can
// still exceed maxLength when the name itself is longer or there is no folder to leave out.
std::string CRecentFileList::ShortenPathName(std::string_view pathName, size_t maxLength) {
    if (pathName.size() <= maxLength) return std::string(pathName);
    // Folders end before the last comma: what follows it names a configuration, whatever it holds.
    const size_t comma = pathName.rfind(',');
    const size_t pathEnd = comma == std::string_view::npos ? pathName.size() : comma;
    // The search starts just before the comma, so a slash in the configuration name is not taken
    // for a folder. The test for 0 keeps pathEnd - 1 from wrapping around.
    const size_t lastSeparator =
        pathEnd == 0 ? std::string_view::npos : pathName.find_last_of("/\\", pathEnd - 1);
    if (lastSeparator == std::string_view::npos) return std::string(pathName);
    // Skips a leading separator, so the first folder of "/maps/..." is "maps" and not the empty
    // text before it.
    const size_t firstStart = pathName.front() == '/' || pathName.front() == '\\' ? 1 : 0;
    const size_t firstEnd = pathName.find_first_of("/\\", firstStart);
    const std::string_view name = pathName.substr(lastSeparator + 1);
    if (firstEnd >= lastSeparator) return std::string(pathName);  // one folder: nothing to leave out
    std::string shortened = std::string(pathName.substr(0, firstEnd + 1)) + "...";
    shortened += pathName.substr(lastSeparator);
    return shortened.size() <= maxLength ? shortened : std::string(name);
}

QString CRecentFileList::GetDisplayName(size_t index) const {
    if (index >= m_entries.size()) return {};
    QString text = FromAnsi(ShortenPathName(m_entries[index]));
    // A single '&' would mark a shortcut letter in the menu, so "a&b.grf" as entry 0 reads "&1
    // a&&b.grf". The path is appended after arg(), which keeps a "%1" inside it from being
    // replaced.
    text.replace(QLatin1Char('&'), QLatin1String("&&"));
    return QStringLiteral("&%1 ").arg(index + 1) + text;
}

// Each branch below calls Enable. Otherwise CCommandRoute::Update would enable the command merely
// because a handler exists for the id.
void CRecentFileList::UpdateMenu(CCmdUI& cmdUI) const {
    if (cmdUI.GetId() < m_firstCommand) return;
    const size_t index = cmdUI.GetId() - m_firstCommand;
    QAction* action = cmdUI.GetAction();
    // Saved only once, before the first entry replaces the text; a later save would keep a file
    // name as the placeholder.
    if (action != nullptr && index == 0 && !action->property(kPlaceholderProperty).isValid()) {
        action->setProperty(kPlaceholderProperty, action->text());
    }
    if (index < m_entries.size()) {
        cmdUI.SetText(GetDisplayName(index));
        cmdUI.Enable(true);
        if (action != nullptr) action->setVisible(true);
    } else if (index == 0) {
        // With an empty list the first command stays visible but disabled, showing the menu's own
        // text, while the other unused commands are hidden.
        if (action != nullptr) cmdUI.SetText(action->property(kPlaceholderProperty).toString());
        cmdUI.Enable(false);
        if (action != nullptr) action->setVisible(true);
    } else {
        cmdUI.Enable(false);
        if (action != nullptr) action->setVisible(false);
    }
}

}  // namespace ui
