// The choice of a view's configuration: a named one, and "<Auto>" by the records database's id, the
// drawing's "cfg" value and "Select Configuration" in turn; the title that shows the choice.
#include "mapview/ConfigurationChoice.h"

#include <gtest/gtest.h>

#include "TolvanCore/CZEB_FilePaths.h"
#include "config/CConfiguration.h"
#include "kernel/MemoryProfile.h"

namespace {

constexpr const char* kDrawing = "/maps/north/plan.grf";

class ConfigurationChoiceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Id 7 goes to "Water" and 0 to "Gas", so a source with id 7 finds Water, while one with
        // id 9 matches neither and the choice moves on to the "cfg" value.
        for (const auto& [name, id] : {std::pair{"Water", 7u}, std::pair{"Gas", 0u}}) {
            CConfiguration stored;
            stored.ConfigurationName = name;
            stored.DBFID = id;
            stored.SelectRadius = static_cast<int32_t>(id) + 20;  // tells them apart
            ASSERT_TRUE(stored.WriteProfile(profile));
        }
        ASSERT_TRUE(kernel::WriteProfileList(profile, "Tolvan", "Configuration Names", {"Water", "Gas"}));
    }

    kernel::MemoryProfile profile;
};

// The cases share one profile, but each gets a fresh configuration and a fresh asked flag. With id
// 9 and "cfg" set to Gas, for example, no stored id matches, Gas is loaded and the dialog's
// answer, Water, goes unused.
TEST_F(ConfigurationChoiceTest, TheChoiceTable) {
    struct Case {
        const char* name;
        uint32_t dbFormatId;
        const char* cfg;                    // null: no "cfg" value
        std::optional<std::string> picked;  // nothing: Cancel
        bool loaded;
        const char* chosen;  // the configuration's name afterwards
        bool asked;          // "Select Configuration" ran
    };
    const Case cases[] = {
        {"Gas", 7, "Water", "Water", true, "Gas", false},
        {"<Auto>", 7, "Gas", "Gas", true, "Water", false},                 // DBFID first
        {"<Auto>", 9, "Gas", "Water", true, "Gas", false},                 // then "cfg"
        {"<Auto>", 9, "Missing", "Water", true, "Water", true},            // a missing "cfg": the dialog
        {"<Auto>", 9, nullptr, std::nullopt, false, "", true},             // Cancel
        {"<Auto>", 9, "", "Nope", true, "<Default Configuration>", true},  // a failed pick: defaults
        {"<auto>", 7, "Water", "Water", false, "", false},                 // not "<Auto>": no such name
        {"Missing", 7, "Water", "Water", false, "", false},
    };
    for (const Case& c : cases) {
        if (c.cfg != nullptr) {
            profile.WriteString(CZEB_FullPath(kDrawing), "cfg", c.cfg);
        } else {
            // The case before leaves its "cfg" in the shared profile: without this delete the
            // Cancel case would still find "Missing" there.
            profile.DeleteValue(CZEB_FullPath(kDrawing), "cfg");
        }
        bool asked = false;
        CConfiguration configuration;
        // The callback takes the dialog's place: it notes that it ran and returns the case's
        // answer, where an empty optional means Cancel.
        const CConfigurationSource source{c.name, c.dbFormatId, kDrawing, [&] {
                                              asked = true;
                                              return c.picked;
                                          }};
        EXPECT_EQ(ChooseConfiguration(configuration, profile, source), c.loaded)
            << c.name << " " << (c.cfg != nullptr ? c.cfg : "(no cfg)");
        EXPECT_EQ(asked, c.asked) << c.name;
        // After a failed choice only the return value and the asked flag are checked, not what the
        // configuration holds.
        if (c.loaded) {
            EXPECT_STREQ(configuration.ConfigurationName.GetString(), c.chosen) << c.name;
            // The radius shows that the contents were loaded and not just the name: SetUp stored 7
            // + 20 = 27 for Water and 0 + 20 = 20 for Gas, and 10 is expected of the defaults.
            const int32_t radius = std::string(c.chosen) == "Water" ? 27
                                   : std::string(c.chosen) == "Gas" ? 20
                                                                    : 10;
            EXPECT_EQ(configuration.SelectRadius, radius) << c.name;
        }
    }
}

TEST_F(ConfigurationChoiceTest, WithoutADialogTheChoiceIsCancelled) {
    CConfiguration configuration;
    // Id 9 matches no stored configuration and this test writes no "cfg", so the choice gets as
    // far as the dialog. With an empty callback it must return false, as for Cancel.
    EXPECT_FALSE(ChooseConfiguration(configuration, profile, {"<Auto>", 9, kDrawing, {}}));
}

TEST(ConfigurationTitle, FileNameCommaConfiguration) {
    EXPECT_EQ(ViewDocumentTitle("/maps/north/plan.grf", "Sample Network"), "plan, Sample Network");
    EXPECT_EQ(ViewDocumentTitle("C:\\maps\\Plan.GRF", "<Default Configuration>"),
              "Plan, <Default Configuration>");
}

}  // namespace
