// The recent-file list: order and trimming, profile round trips, shortened menu texts that never alter
// the stored text, and the update of its four commands.
#include "ui/CRecentFileList.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>

#include "kernel/MemoryProfile.h"
#include "ui/CCmdUI.h"
#include "ui/QSettingsProfile.h"
#include "ui_testing/QtTestEnvironment.h"

namespace {

// Checks the recent-file list from its entries to its menu. Every test builds its list with
// MakeList, so they share the first command id 57616, the profile section and the key pattern that
// gives File1, File2 and so on; Entries copies the stored texts for comparison. Lists are filled
// through Add, saved and reloaded through WriteList and ReadList, and shown through GetDisplayName
// and UpdateMenu.
ui::CRecentFileList MakeList() {
    return ui::CRecentFileList(57616, "Recent File List", "File%d");
}

std::vector<std::string> Entries(const ui::CRecentFileList& list) {
    std::vector<std::string> entries;
    for (size_t i = 0; i < list.GetCount(); ++i)
        entries.push_back(list[i]);
    return entries;
}

TEST(CRecentFileList, AddMovesToTheTopAndTrimsToFour) {
    ui::CRecentFileList list = MakeList();
    for (const char* path : {"/a.grf", "/b.grf", "/c.grf", "/d.grf"})
        list.Add(path);
    // The four adds left /d, /c, /b, /a; adding /b again moves it up instead of listing it twice.
    list.Add("/b.grf");
    EXPECT_EQ(Entries(list), (std::vector<std::string>{"/b.grf", "/d.grf", "/c.grf", "/a.grf"}));
    list.Add("/e.grf");
    EXPECT_EQ(Entries(list), (std::vector<std::string>{"/e.grf", "/b.grf", "/d.grf", "/c.grf"}));
    list.Remove(1);
    // An index past the end is ignored.
    list.Remove(9);
    EXPECT_EQ(Entries(list), (std::vector<std::string>{"/e.grf", "/d.grf", "/c.grf"}));
}

TEST(CRecentFileList, RoundTripsThroughTheProfile) {
    // Texts that could break on the way: a comma, at which QSettings splits unquoted values, both
    // kinds of slash, an ampersand, and a byte outside ASCII.
    const std::vector<std::string> stored = {"/maps/Water Net/plan.grf, North/East\\2", "/x & y.grf",
                                             "R\xE9seau.dbg"};
    kernel::MemoryProfile memory;
    // Only three entries are written, so WriteList has to remove this left-over fourth.
    memory.WriteString("Recent File List", "File4", "stale");
    ui::QSettingsProfile file((ui_testing::PrivateHome() + "/recent.ini").toStdString());
    for (kernel::Profile* profile : std::initializer_list<kernel::Profile*>{&memory, &file}) {
        ui::CRecentFileList list = MakeList();
        // Add puts each path on top, so going backwards leaves stored[0] first.
        for (auto it = stored.rbegin(); it != stored.rend(); ++it)
            list.Add(*it);
        ASSERT_TRUE(list.WriteList(*profile));
        EXPECT_EQ(profile->ReadString("Recent File List", "File1"), stored[0]);
        EXPECT_FALSE(profile->ReadString("Recent File List", "File4").has_value());
        ui::CRecentFileList again = MakeList();
        again.ReadList(*profile);
        EXPECT_EQ(Entries(again), stored);
    }
    ASSERT_TRUE(file.Sync());
    ui::QSettingsProfile reopened((ui_testing::PrivateHome() + "/recent.ini").toStdString());
    ui::CRecentFileList fromFile = MakeList();
    fromFile.ReadList(reopened);
    EXPECT_EQ(Entries(fromFile), stored);
}

TEST(CRecentFileList, ShortenedNamesTable) {
    // A long path is first cut to its top folder, dots and file name; "/home/.../plan.grf, W/S"
    // with 23 characters is short enough, while the same form with "Water/Sewer" would take 31 and
    // gives way to the file name alone. A path with one folder or none has nothing to cut and
    // stays whole.
    struct Case {
        const char* pathName;
        const char* shown;
    } cases[] = {
        {"/maps/plan.grf", "/maps/plan.grf"},
        {"/home/user/maps/north/district/plan.grf", "/home/.../plan.grf"},
        // The configuration after the comma holds separators of its own: they are not folders.
        {"/home/user/maps/north/plan.grf, W/S", "/home/.../plan.grf, W/S"},
        // Still too long: the file name alone.
        {"/home/user/maps/north/plan.grf, Water/Sewer", "plan.grf, Water/Sewer"},
        {"/home/user/maps/north/plan.grf, Cfg\\with\\backslashes and more",
         "plan.grf, Cfg\\with\\backslashes and more"},
        {"/justonefolder/a_very_long_file_name_for_a_plan.grf",
         "/justonefolder/a_very_long_file_name_for_a_plan.grf"},
        {"a_name_without_any_folder_that_is_long.grf", "a_name_without_any_folder_that_is_long.grf"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ui::CRecentFileList::ShortenPathName(c.pathName), c.shown) << c.pathName;

    ui::CRecentFileList list = MakeList();
    const std::string stored = "/home/user/R&D maps/north/plan.grf, A&B";
    list.Add(stored);
    // The kept ampersand is doubled because a single one marks a menu's shortcut letter, as in the
    // leading "&1".
    EXPECT_EQ(list.GetDisplayName(0), "&1 /home/.../plan.grf, A&&B");
    EXPECT_EQ(list[0], stored);
}

TEST(CRecentFileList, UpdatesItsFourCommands) {
    ui::CRecentFileList list = MakeList();
    QAction actions[4];
    actions[0].setText("Recent File");
    auto update = [&] {
        for (uint32_t i = 0; i < 4; ++i) {
            ui::CCmdUI cmdUI(57616 + i, &actions[i]);
            list.UpdateMenu(cmdUI);
        }
    };
    update();  // empty: the first keeps the menu's text, disabled; the others hidden
    EXPECT_EQ(actions[0].text(), "Recent File");
    EXPECT_FALSE(actions[0].isEnabled());
    EXPECT_TRUE(actions[0].isVisible());
    EXPECT_FALSE(actions[1].isVisible());

    list.Add("/b.grf");
    list.Add("/a.grf");
    update();
    EXPECT_EQ(actions[0].text(), "&1 /a.grf");
    EXPECT_EQ(actions[1].text(), "&2 /b.grf");
    EXPECT_TRUE(actions[1].isEnabled() && actions[1].isVisible());
    EXPECT_FALSE(actions[2].isVisible());

    list.Remove(0);
    list.Remove(0);
    // The path had replaced the first action's text, so the list has to put the original one back.
    update();
    EXPECT_EQ(actions[0].text(), "Recent File");
    EXPECT_FALSE(actions[1].isVisible());
}

}  // namespace
