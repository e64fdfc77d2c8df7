// The document path syntax over a folder of files and a profile of two configurations: the split at
// the last comma, the configuration's existence, blanks, "<Auto>", the extension's completion and
// rewriting, the lookup that ignores case, and relative paths.
#include "shell/CDocumentPath.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "kernel/MemoryProfile.h"
#include "kernel/StringTable.h"
#include "kernel_testing/TempFolder.h"

namespace {

// Each parsing test hands a text to the parser with a small profile, and most use files in a
// temporary folder. The profile decides whether the words after the last comma name a
// configuration, and the files decide which extension completes a bare name. Both are built anew
// for each test, so no case depends on another.
class DocumentPathTest : public ::testing::Test {
  protected:
    void SetUp() override {
        kernel::SetResourceLanguage(kernel::ResourceLanguage::English);
        for (const char* name : {"Sample Network", "Sample/Plain"})
            profile.WriteString(name, "ConfigurationName", name);
        profile.WriteString("Deleted", "DefaultDocDir", "/maps");  // a section without a configuration
        // The files are empty because only their names matter. "both" exists with two extensions
        // to show which wins, and "PLAN2.GRF" exists only in capitals.
        for (const char* file :
             {"plan.grf", "records.dbg", "both.grf", "both.dbg", "PLAN2.GRF", "my, file.grf"})
            folder.Write(file, "");
    }

    kernel::MemoryProfile profile;
    tolvan_testing::TempFolder folder;
};

TEST_F(DocumentPathTest, Table) {
    const std::string dir = folder.Path() + "/";
    // One text and the two parts expected from it; what is printed when a row fails.
    struct Case {
        const char* what;
        std::string text;
        std::string path;
        const char* configuration;
    };
    // In "my, file" the word after the comma is no configuration, so the whole text is the name
    // and gains ".grf". In "a,b.grf, Sample Network" only the last comma splits. Results keep the
    // spelling of the text: "sample network" is matched ignoring case but returned as typed, and
    // "plan2" gives "plan2.grf", not the name on disk. A path that has its extension need not
    // exist, as "a,b.grf" shows.
    const Case cases[] = {
        {"an existing configuration", dir + "plan.grf, Sample Network", dir + "plan.grf", "Sample Network"},
        {"its name in another case", dir + "plan.grf, sample network", dir + "plan.grf", "sample network"},
        // The whole text is then the file name, whose extension ".grf, Unknown" becomes ".grf".
        {"an unknown configuration: the comma is the file's", dir + "plan.grf, Unknown", dir + "plan.grf",
         "<Auto>"},
        {"a section without ConfigurationName is no configuration", dir + "plan.grf, Deleted",
         dir + "plan.grf", "<Auto>"},
        {"a comma and a blank in a name without extension", dir + "my, file", dir + "my, file.grf", "<Auto>"},
        {"a comma in the file name", dir + "a,b.grf", dir + "a,b.grf", "<Auto>"},
        {"a comma in the file name and a configuration", dir + "a,b.grf, Sample Network", dir + "a,b.grf",
         "Sample Network"},
        {"blanks around <Auto>", dir + "plan.grf,   <Auto>  ", dir + "plan.grf", "<Auto>"},
        {"an empty configuration means <Auto>", dir + "plan.grf, ", dir + "plan.grf", "<Auto>"},
        {"no comma", dir + "plan.grf", dir + "plan.grf", "<Auto>"},
        {"no extension, the .grf exists", dir + "plan", dir + "plan.grf", "<Auto>"},
        {"no extension, the .dbg exists", dir + "records", dir + "records.dbg", "<Auto>"},
        {"no extension, both exist: .grf first", dir + "both", dir + "both.grf", "<Auto>"},
        {"no extension, neither exists", dir + "missing", dir + "missing.grf", "<Auto>"},
        {"no extension, found ignoring case", dir + "plan2", dir + "plan2.grf", "<Auto>"},
        {".DBI becomes .dbg", dir + "records.DBI", dir + "records.dbg", "<Auto>"},
        {".Grf stays as written", dir + "plan.Grf", dir + "plan.Grf", "<Auto>"},
        {".qud becomes .grf", dir + "plan.qud", dir + "plan.grf", "<Auto>"},
        {"a configuration holding a slash", dir + "plan.grf, Sample/Plain", dir + "plan.grf", "Sample/Plain"},
        {"dots and doubled slashes go", dir + "./x/../plan.grf", dir + "plan.grf", "<Auto>"},
    };
    for (const Case& c : cases) {
        const CDocumentPath parsed = ParseDocumentPath(c.text, profile);
        // Expectations that do not stop the test, so one run reports every failing row.
        EXPECT_EQ(parsed.path, c.path) << c.what;
        EXPECT_EQ(parsed.configuration, c.configuration) << c.what;
    }
}

TEST_F(DocumentPathTest, RelativePathAgainstTheWorkingFolder) {
    // With a null buffer getcwd allocates the string itself, so it has to be freed below, after
    // its last use.
    char* previous = getcwd(nullptr, 0);
    ASSERT_EQ(chdir(folder.Path().c_str()), 0);
    const CDocumentPath parsed = ParseDocumentPath("plan, Sample Network", profile);
    // The working folder belongs to the whole process, so it is restored before the results are
    // checked and before another test runs.
    ASSERT_EQ(chdir(previous), 0);
    free(previous);
    EXPECT_EQ(parsed.path, folder.Path() + "/plan.grf");
    EXPECT_EQ(parsed.configuration, "Sample Network");
}

TEST_F(DocumentPathTest, NoLengthLimit) {
    // A folder name of 300 letters is longer than the 255 bytes common file systems allow, so this
    // path cannot exist there; it must still come back whole.
    const std::string deep = folder.Path() + "/" + std::string(300, 'd') + "/plan.grf";
    EXPECT_EQ(ParseDocumentPath(deep + ", Sample Network", profile).path, deep);
}

TEST_F(DocumentPathTest, Join) {
    // "<Auto>" is written out rather than dropped, and parsing the joined text gives the same two
    // parts again.
    EXPECT_EQ(JoinDocumentPath("/maps/plan.grf", "<Auto>"), "/maps/plan.grf, <Auto>");
}

}  // namespace
