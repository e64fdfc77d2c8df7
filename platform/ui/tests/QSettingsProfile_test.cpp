// The QSettings profile: names with separators, case-blind look-ups, ANSI texts, hand-written INI files.
#include "ui/QSettingsProfile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QLockFile>
#include <QSettings>
#include <QString>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "ProfileFileRules.h"
#include "kernel_testing/FileBytes.h"
#include "kernel_testing/TempFolder.h"

namespace {

using tolvan_testing::ReadFileText;
using tolvan_testing::TempFolder;
using ui::QSettingsProfile;

TEST(QSettingsProfile, NamesRoundTripThroughTheFile) {
    TempFolder dir("ui-profile");
    const std::string ini = dir.Path("Tolvan.ini");
    const std::vector<std::pair<std::string, std::string>> names = {
        {"Water/Sewer", "Color Name"},
        {"/home/u/maps/plan.grf", "cfg"},
        {"D:\\MAPS\\PLAN.GRF", "cfg"},
        {"100% \\ 50%2F", "key/with\\both%"},
        {"General", "x"},
        {"Caf\xE9 \x80", "\xC9t\xE9"},
    };
    {
        QSettingsProfile profile(ini);
        for (const auto& [section, key] : names)
            ASSERT_TRUE(profile.WriteString(section, key, section + "=" + key));
        ASSERT_TRUE(profile.Sync());
    }
    QSettingsProfile again(ini);
    for (const auto& [section, key] : names) {
        EXPECT_EQ(again.ReadString(section, key), section + "=" + key) << section;
        // Each section is one group, not nested groups.
        EXPECT_EQ(again.Keys(section), std::vector<std::string>{key}) << section;
    }
    EXPECT_EQ(again.Sections().size(), names.size());
    // The file holds the escaped section names and UTF-8 text.
    const std::string text = ReadFileText(ini);
    EXPECT_NE(text.find("[%252Fhome%252Fu%252Fmaps%252Fplan.grf]"), std::string::npos) << text;
    EXPECT_NE(text.find("[D%3A%255CMAPS%255CPLAN.GRF]"), std::string::npos) << text;
    EXPECT_NE(text.find("\"Caf\xC3\xA9 \xE2\x82\xAC="), std::string::npos) << text;  // values in UTF-8
}

TEST(QSettingsProfile, EncodeAndDecodeAreInverse) {
    for (const std::string name : {"", "plain", "a/b\\c%d", "%2F", "%%//\\\\", "%zz%2"}) {
        EXPECT_EQ(QSettingsProfile::DecodeName(QSettingsProfile::EncodeName(name)), name) << name;
    }
    EXPECT_EQ(QSettingsProfile::EncodeName("a/b\\c%"), "a%2Fb%5Cc%25");
    EXPECT_EQ(QSettingsProfile::DecodeName("a%2fb%5cc"), "a/b\\c");
    EXPECT_EQ(QSettingsProfile::DecodeName("100%20"), "100%20");  // only the three escapes
}

TEST(QSettingsProfile, NamesIgnoreCaseAndKeepTheirFirstSpelling) {
    TempFolder dir("ui-profile");
    QSettingsProfile profile(dir.Path("p.ini"));
    ASSERT_TRUE(profile.WriteInt("Water Network", "ConnectsDownStream", 1));
    EXPECT_EQ(profile.ReadInt("WATER NETWORK", "ConnectsDownstream"), 1);
    ASSERT_TRUE(profile.WriteInt("water network", "CONNECTSDOWNSTREAM", 0));
    EXPECT_EQ(profile.Sections(), std::vector<std::string>{"Water Network"});
    EXPECT_EQ(profile.Keys("water NETWORK"), std::vector<std::string>{"ConnectsDownStream"});
    EXPECT_EQ(profile.ReadInt("Water Network", "ConnectsDownStream"), 0);
    // ANSI letters fold too.
    ASSERT_TRUE(profile.WriteString("\xC9GOUTS", "K", "v"));
    EXPECT_EQ(profile.ReadString("\xE9gouts", "k"), "v");
    ASSERT_TRUE(profile.DeleteValue("WATER network", "connectsdownstream"));
    EXPECT_EQ(profile.ReadInt("Water Network", "ConnectsDownStream"), std::nullopt);
    ASSERT_TRUE(profile.DeleteSection("\xE9GOUTS"));
    EXPECT_EQ(profile.ReadString("\xC9GOUTS", "K"), std::nullopt);
    EXPECT_TRUE(profile.DeleteSection("absent"));
}

TEST(QSettingsProfile, ValuesAndNumbers) {
    TempFolder dir("ui-profile");
    QSettingsProfile profile(dir.Path("p.ini"));
    ASSERT_TRUE(profile.WriteString("S", "list", "A,,B,"));
    ASSERT_TRUE(profile.WriteString("S", "empty", ""));
    ASSERT_TRUE(profile.WriteString("S", "text", " 12"));
    ASSERT_TRUE(profile.WriteString("S", "at", "@Variant(x)"));
    ASSERT_TRUE(profile.WriteInt("S", "min", INT32_MIN));
    ASSERT_TRUE(profile.Sync());
    QSettingsProfile again(dir.Path("p.ini"));
    EXPECT_EQ(again.ReadString("S", "list"), "A,,B,");
    EXPECT_EQ(again.ReadString("S", "empty"), "");
    EXPECT_EQ(again.ReadString("S", "at"), "@Variant(x)");
    EXPECT_EQ(again.ReadInt("S", "min"), INT32_MIN);
    EXPECT_EQ(again.ReadString("S", "min"), "-2147483648");
    EXPECT_EQ(again.ReadInt("S", "text"), std::nullopt);  // not a whole number
    EXPECT_EQ(again.ReadInt("S", "list"), std::nullopt);
    EXPECT_EQ(again.ReadString("S", "absent"), std::nullopt);
    EXPECT_FALSE(again.WriteString("", "k", "v"));
    EXPECT_FALSE(again.WriteString("S", "", "v"));
    std::vector<std::string> list;
    kernel::GetProfileList(again, "s", "LIST", &list);
    EXPECT_EQ(list, (std::vector<std::string>{"A", "", "B", ""}));
}

TEST(QSettingsProfile, HandWrittenFilesRead) {
    TempFolder dir("ui-profile");
    const std::string ini = dir.Path("hand.ini");
    std::ofstream(ini) << "[Tolvan]\n"
                          "configuration names=Water,Gas\n"
                          "check_ini_write=0\n"
                          "[water]\n"
                          "ConfigurationName=Water\n"
                          "Visibility Range=0,100,200\n"
                          "ColorSet=2\n"
                          "Color Name=\"Back, ground\",White\n";
    QSettingsProfile profile(ini);
    EXPECT_EQ(profile.ReadString("TOLVAN", "Configuration Names"), "Water,Gas");
    EXPECT_EQ(profile.ReadInt("Tolvan", "check_ini_write"), 0);
    EXPECT_EQ(profile.ReadString("Water", "visibility range"), "0,100,200");
    EXPECT_EQ(profile.ReadInt("Water", "ColorSet"), 2);
    EXPECT_EQ(profile.ReadString("Water", "Color Name"), "Back, ground,White");
}

// Profiles that cannot be written, as every user, root included, must find them: CI runs as root, for
// whom neither a missing write bit nor a read-only folder stops QSettings, so neither case may skip.
TEST(QSettingsProfile, ReadOnlyProfilesRefuseWrites) {
    struct Case {
        const char* what;
        const char* ini;       // relative to the folder
        const char* oldValue;  // what S\k reads before and after, "" for nothing
    };
    const Case cases[] = {
        // No write bit at all: read-only for everyone, as a read-only file is to every other save.
        {"a file without write bits", "ro.ini", "old"},
        // A path under a regular file fails with ENOTDIR, which no privilege bypasses.
        {"a path under a regular file", "plain/ro.ini", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir("ui-profile");
        tolvan_testing::WriteFileBytes(dir.Path("plain"), "a regular file");
        const std::string ini = dir.Path(c.ini);
        if (*c.oldValue != '\0') {
            tolvan_testing::WriteFileBytes(ini, std::string("[S]\nk=") + c.oldValue + "\n");
            ASSERT_EQ(chmod(ini.c_str(), 0444), 0);
        }
        const std::string before = ReadFileText(ini);
        {
            QSettingsProfile profile(ini);
            EXPECT_FALSE(profile.WriteString("S", "k", "new"));
            EXPECT_FALSE(profile.WriteInt("S", "n", 1));
            EXPECT_FALSE(profile.DeleteValue("S", "k"));
            EXPECT_FALSE(profile.DeleteSection("S"));
            if (*c.oldValue != '\0')
                EXPECT_EQ(profile.ReadString("S", "k"), c.oldValue);
            else
                EXPECT_EQ(profile.ReadString("S", "k"), std::nullopt);
            profile.Sync();
        }
        EXPECT_EQ(ReadFileText(ini), before);
    }
}

// A writer killed while it took the lock leaves an empty "Tolvan.ini.lock" that nobody holds. The next
// write used to wait 30 seconds for QLockFile to call it stale; now it goes through at once.
TEST(QSettingsProfile, AnAbandonedLockDoesNotHoldUpTheNextWrite) {
    TempFolder dir("ui-profile");
    const std::string ini = dir.Path("Tolvan.ini");
    for (const char* content : {"", "garbled\n"}) {
        SCOPED_TRACE(content);
        tolvan_testing::WriteFileBytes(ini + ".lock", content);
        const auto start = std::chrono::steady_clock::now();
        {
            QSettingsProfile profile(ini);
            ASSERT_TRUE(profile.WriteString("S", "k", content));
            EXPECT_TRUE(profile.Sync());
        }
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
        EXPECT_FALSE(tolvan_testing::FileExists(ini + ".lock"));
        EXPECT_EQ(QSettingsProfile(ini).ReadString("S", "k"), content);
    }
}

// Only a lock that no process holds and that names no process is removed: a live writer's lock, and one
// that names a process (QLockFile asks whether it runs), stay.
TEST(QSettingsProfileLock, OnlyAnAbandonedLockIsRemoved) {
    TempFolder dir("ui-profile");
    const QString lock = QString::fromStdString(dir.Path("Tolvan.ini.lock"));
    EXPECT_FALSE(ui::RemoveAbandonedLock(lock));  // none there
    {
        QLockFile held(lock);
        ASSERT_TRUE(held.tryLock(0));
        EXPECT_FALSE(ui::RemoveAbandonedLock(lock));
        EXPECT_TRUE(QFile::exists(lock));
    }
    tolvan_testing::WriteFileBytes(lock.toStdString(), "999999999\nghost\nhost\n");
    EXPECT_FALSE(ui::RemoveAbandonedLock(lock));
    EXPECT_TRUE(QFile::exists(lock));
    // One just made may be a live writer between creating it and locking it: it gets a moment to fill it.
    tolvan_testing::WriteFileBytes(lock.toStdString(), "");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(ui::RemoveAbandonedLock(lock, std::chrono::milliseconds(300)));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(250));
    EXPECT_FALSE(QFile::exists(lock));
}

TEST(QSettingsProfile, ThreadsShareOneProfile) {
    TempFolder dir("ui-profile");
    QSettingsProfile profile(dir.Path("threads.ini"));
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&profile, t] {
            const std::string section = "Thread " + std::to_string(t);
            for (int i = 0; i < 50; ++i) {
                profile.WriteInt(section, "n" + std::to_string(i), i);
                profile.ReadInt("Thread 0", "n0");
                profile.Sections();
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < 4; ++t)
        EXPECT_EQ(profile.Keys("thread " + std::to_string(t)).size(), 50u) << t;
}

TEST(QSettingsProfile, DefaultFileIsTheUsersZebTolvanIni) {
    TempFolder dir("ui-profile");
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QString::fromStdString(dir.Path("xdg")));
    {
        QSettingsProfile profile;
        EXPECT_EQ(profile.FileName(), dir.Path("xdg") + "/ZEB/Tolvan.ini");
        ASSERT_TRUE(profile.WriteString("Tolvan", "k", "v"));
        ASSERT_TRUE(profile.Sync());
    }
    EXPECT_TRUE(std::filesystem::exists(dir.Path("xdg/ZEB/Tolvan.ini")));
}

}  // namespace
