// The profile contract on the in-memory profile, and the comma-joined list helpers.
#include "kernel/Profile.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "kernel/MemoryProfile.h"

namespace kernel {
namespace {

using List = std::vector<std::string>;

// Checks how named values are stored by section and key, and how lists of text are kept in a
// single value. The list helpers work through a profile's string calls: writing joins the entries
// with commas and reading splits them again, so a comma inside an entry cannot survive the trip.
// The remaining tests cover name matching, conversion between text and numbers, deletion, the
// read-only switch and use from several threads. The last one swaps the profile shared by the
// whole process and finishes by putting an empty one in place.
TEST(ProfileList, ReadSplitsAtEveryCommaKeepingEmptyEntries) {
    struct Case {
        const char* stored;
        List entries;
    };
    const Case cases[] = {
        {"A,B", {"A", "B"}},
        {"A,,B", {"A", "", "B"}},
        {"A,", {"A", ""}},
        {",A", {"", "A"}},
        {",", {"", ""}},
        {"", {}},
        {"single", {"single"}},
        {" a , b ", {" a ", " b "}},  // no trimming
        {"\"x,y\"", {"\"x", "y\""}},  // no quoting
    };
    for (const Case& c : cases) {
        MemoryProfile profile;
        ASSERT_TRUE(profile.WriteString("Tolvan", "Names", c.stored));
        // The old entry shows that reading replaces the list's contents and does not append to
        // them.
        List list = {"stale"};
        GetProfileList(profile, "Tolvan", "Names", &list);
        EXPECT_EQ(list, c.entries) << '"' << c.stored << '"';
    }
}

TEST(ProfileList, AbsentValueOrNullListGiveNothing) {
    MemoryProfile profile;
    List list = {"stale"};
    GetProfileList(profile, "Tolvan", "Missing", &list);
    EXPECT_TRUE(list.empty());
    GetProfileList(profile, "Tolvan", "Missing", nullptr);  // does nothing, does not crash
}

TEST(ProfileList, WriteJoinsEntriesAndAnEmptyListDeletesTheValue) {
    struct Case {
        List entries;
        const char* stored;
    };
    // A list holding one empty entry is stored as "", which reads back as no entries at all.
    // Likewise {"x,y", "z"} is stored as "x,y,z" and reads back as three entries.
    const Case cases[] = {
        {{"A", "B"}, "A,B"}, {{"A", "", "B"}, "A,,B"}, {{"A", ""}, "A,"}, {{""}, ""}, {{"x,y", "z"}, "x,y,z"},
    };
    for (const Case& c : cases) {
        MemoryProfile profile;
        ASSERT_TRUE(WriteProfileList(profile, "S", "K", c.entries));
        EXPECT_EQ(profile.ReadString("S", "K"), c.stored);
    }

    MemoryProfile profile;
    ASSERT_TRUE(WriteProfileList(profile, "S", "K", {"A"}));
    // An empty list removes the value instead of storing "", so the key disappears from Keys as
    // well.
    ASSERT_TRUE(WriteProfileList(profile, "S", "K", {}));
    EXPECT_EQ(profile.ReadString("S", "K"), std::nullopt);
    EXPECT_TRUE(profile.Keys("S").empty());
}

TEST(ProfileList, RoundTripsEntriesWithoutCommas) {
    MemoryProfile profile;
    // Bytes above 0x7F must come through the join and the split unchanged.
    const List names = {"Gas", "", "Water mains", "\xC9lectricit\xE9"};
    WriteProfileList(profile, "Tolvan", "Configuration Names", names);
    List read;
    GetProfileList(profile, "Tolvan", "Configuration Names", &read);
    EXPECT_EQ(read, names);

    WriteProfileList(profile, "Tolvan", "Color Name", {"Red, dark", "Blue"});
    GetProfileList(profile, "Tolvan", "Color Name", &read);
    EXPECT_EQ(read, (List{"Red", " dark", "Blue"}));  // a comma splits the entry
}

TEST(MemoryProfile, NamesIgnoreCaseAndKeepTheirFirstSpelling) {
    MemoryProfile profile;
    ASSERT_TRUE(profile.WriteInt("Gas Network", "ConnectsDownStream", 3));
    EXPECT_EQ(profile.GetProfileInt("GAS NETWORK", "ConnectsDownstream", 0), 3);
    // A different spelling reaches the same value: it becomes 4, while the section and the key
    // keep the names given by the first write.
    ASSERT_TRUE(profile.WriteInt("gas network", "CONNECTSDOWNSTREAM", 4));
    EXPECT_EQ(profile.Sections(), List{"Gas Network"});
    EXPECT_EQ(profile.Keys("Gas Network"), List{"ConnectsDownStream"});
    EXPECT_EQ(profile.GetProfileInt("Gas Network", "connectsdownstream", 0), 4);
    // Here 0xE9 and 0xC9 are the small and capital forms of one accented letter in a single-byte
    // code page; folding A to Z alone would miss the value.
    ASSERT_TRUE(profile.WriteString("R\xE9seau", "Cl\xE9", "v"));  // accented letters fold as well
    EXPECT_EQ(profile.ReadString("R\xC9SEAU", "CL\xC9"), "v");
}

TEST(MemoryProfile, ReadsWithDefaultsAndAcrossKinds) {
    MemoryProfile profile;
    EXPECT_EQ(profile.GetProfileInt("S", "Missing", 5000), 5000);
    EXPECT_EQ(profile.GetProfileString("S", "Missing", "dflt"), "dflt");
    profile.WriteString("S", "Empty", "");
    EXPECT_EQ(profile.GetProfileString("S", "Empty", "dflt"), "");  // present but empty is not absent

    struct Case {
        const char* text;
        std::optional<int32_t> number;
    };
    // The whole text has to be a number within 32 bits. Unlike atol, ReadInt rejects leading
    // blanks and trailing characters, and 2147483648 gives no number instead of wrapping.
    const Case cases[] = {
        {"12", 12},         {"-7", -7},  {"+3", 3}, {"2147483647", 2147483647},
        {"2147483648", {}}, {"12x", {}}, {"", {}},  {" 1", {}},
        {"0x10", {}},       {"-", {}},
    };
    for (const Case& c : cases) {
        profile.WriteString("S", "K", c.text);
        EXPECT_EQ(profile.ReadInt("S", "K"), c.number) << '"' << c.text << '"';
    }
    // Text that is no number counts as absent for an integer read, so the caller's default of 9
    // comes back.
    profile.WriteString("S", "K", "junk");
    EXPECT_EQ(profile.GetProfileInt("S", "K", 9), 9);
    profile.WriteInt("S", "K", -42);
    EXPECT_EQ(profile.ReadString("S", "K"), "-42");
}

TEST(MemoryProfile, DeletesValuesAndSections) {
    MemoryProfile profile;
    profile.WriteInt("A", "one", 1);
    profile.WriteInt("A", "two", 2);
    profile.WriteInt("B", "one", 1);
    EXPECT_EQ(profile.Keys("A"), (List{"one", "two"}));
    ASSERT_TRUE(profile.DeleteValue("a", "ONE"));
    EXPECT_EQ(profile.Keys("A"), List{"two"});
    // Deleting something that is not there succeeds: the result says that the value is gone, not
    // that it was found.
    EXPECT_TRUE(profile.DeleteValue("A", "absent"));
    EXPECT_TRUE(profile.DeleteValue("Absent", "one"));
    ASSERT_TRUE(profile.DeleteSection("a"));
    EXPECT_EQ(profile.Sections(), List{"B"});
    EXPECT_EQ(profile.ReadInt("A", "two"), std::nullopt);
    EXPECT_TRUE(profile.Keys("A").empty());
    EXPECT_TRUE(profile.DeleteSection("absent"));
}

TEST(MemoryProfile, ReadOnlyRefusesEveryChange) {
    MemoryProfile profile;
    // The value must be written before the switch is set, so that the checks below can show it
    // unchanged after the refusals.
    profile.WriteInt("Tolvan", "check_ini_write", 1);
    profile.SetReadOnly(true);
    EXPECT_FALSE(profile.WriteInt("Tolvan", "check_ini_write", 2));
    EXPECT_FALSE(profile.WriteString("Tolvan", "New", "x"));
    EXPECT_FALSE(profile.DeleteValue("Tolvan", "check_ini_write"));
    EXPECT_FALSE(profile.DeleteSection("Tolvan"));
    // The list helper passes on the profile's refusal, so its result needs checking like that of a
    // direct write.
    EXPECT_FALSE(WriteProfileList(profile, "Tolvan", "L", {"a"}));
    EXPECT_EQ(profile.GetProfileInt("Tolvan", "check_ini_write", 0), 1);
    EXPECT_EQ(profile.Keys("Tolvan"), List{"check_ini_write"});
    profile.SetReadOnly(false);
    EXPECT_TRUE(profile.WriteInt("Tolvan", "check_ini_write", 2));
}

TEST(MemoryProfile, SeveralThreadsWriteAndReadTogether) {
    MemoryProfile profile;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // The profile is shared by reference, but t is copied, because the loop changes it while
        // the threads run.
        threads.emplace_back([&profile, t] {
            // Four threads share two sections, two to each, so writes, reads and deletions really
            // meet on the same keys.
            const std::string section = "Section" + std::to_string(t % 2);
            for (int i = 0; i < 200; ++i) {
                profile.WriteInt(section, "Key" + std::to_string(i % 10), i);
                (void)profile.ReadString(section, "Key3");
                (void)profile.Keys(section);
                // Deletions fall at i = 0, 50, 100 and 150. Each thread goes on writing up to 199,
                // so whichever deletion comes last is followed by more writes from that thread,
                // and both sections exist at the end.
                if (i % 50 == 0) profile.DeleteSection(section);
            }
        });
    }
    // The threads hold a reference to the local profile, so they must finish before it is read for
    // the result and destroyed.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(profile.Sections().size(), 2u);
}

TEST(ApplicationProfile, DefaultsToAnEmptyProfileAndCanBeReplaced) {
    const std::shared_ptr<Profile> initial = ApplicationProfile();
    ASSERT_NE(initial, nullptr);
    // This expects that no earlier test in the process has left its own profile installed.
    EXPECT_EQ(initial->GetProfileInt("Tolvan", "ANSIFonts", 0), 0);

    auto installed = std::make_shared<MemoryProfile>();
    installed->WriteInt("Tolvan", "ANSIFonts", 1);
    SetApplicationProfile(installed);
    EXPECT_EQ(ApplicationProfile()->GetProfileInt("Tolvan", "ANSIFonts", 0), 1);

    SetApplicationProfile(nullptr);  // falls back to a fresh empty profile
    ASSERT_NE(ApplicationProfile(), nullptr);
    // The 0 shows that the installed profile's value of 1 is no longer seen, and later tests start
    // from an empty profile.
    EXPECT_EQ(ApplicationProfile()->GetProfileInt("Tolvan", "ANSIFonts", 0), 0);
}

}  // namespace
}  // namespace kernel
