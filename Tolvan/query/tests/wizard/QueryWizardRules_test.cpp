// The Query Wizard's page rules without a window: the name page's paths, loads and rewrite, the record
// types of a format file, the expression check and insertions, the report columns, the summary and
// the Finish with its Tools entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "TolvanCore/CZEB_FaultFileSystem.h"
#include "TolvanCore/CZEB_Path.h"
#include "kernel_testing/FileBytes.h"
#include "query/wizard/CQueryColumnRules.h"
#include "query/wizard/CQueryExpressionRules.h"
#include "query/wizard/CQueryFormatRules.h"
#include "query/wizard/CQueryNameRules.h"
#include "query/wizard/CQuerySummary.h"
#include "shell/CUserTools.h"
#include "support/WizardFixture.h"

namespace {

using namespace wizard_testing;

// Runs the wizard's rules directly on one CQueryFile, whose property bag is the state they share.
// A test puts keys in the bag, calls a rules object that refers to the query, and checks the
// results, the bag or the files written. Keys changed after a rules object is built are still seen
// by it, and several tests depend on that. The column tests derive from this fixture and add the
// format and record type that page 6 needs. Failed saves are produced by making the rename fail
// while a scoped file system is installed.
class WizardRulesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The format file has to exist first, because Preset is given its path. The Finish test
        // later expects that path under "Default Dbf" in the saved query.
        dbf = WriteFormat(folder);
        Preset(query, folder.Path(), dbf);
    }

    tolvan_testing::TempFolder folder;
    std::string dbf;
    CQueryFile query;
};

// ---- page 1

TEST_F(WizardRulesTest, NamesBecomePathsUnderTheirFolders) {
    struct Case {
        const char* defaultDir;
        const char* name;
        const char* path;
    };
    // The slash is appended because DefaultFolder is expected to end in one, so a file name can be
    // joined to it directly.
    const std::string cwd = std::string(CZEB_Path::GetCurrentDir().GetString()) + "/";
    // A slash is added to the folder only if it lacks one, and a name with an absolute path
    // ignores the folder. A backslash counts as a separator, and an extension is replaced, so
    // "lines.txt" gives "lines.QRY". A name without a file part, such as "/", gives an empty path.
    const Case cases[] = {
        {"/srv/q", "lines", "/srv/q/lines.QRY"},
        {"/srv/q/", "lines", "/srv/q/lines.QRY"},
        {"/srv/q", "/x/y", "/x/y.QRY"},
        {"/srv/q", "sub/q", "/srv/q/sub/q.QRY"},
        {"/srv/q", "sub\\q", "/srv/q/sub/q.QRY"},
        {"/srv/q", "lines.txt", "/srv/q/lines.QRY"},
        {"/srv/q", "/", ""},
    };
    for (const Case& c : cases) {
        query.GetBag().SetString(CQueryFile::kDefaultDir, c.defaultDir);
        EXPECT_EQ(CQueryNameRules(query).QueryPath(c.name), c.path) << c.defaultDir << " + " << c.name;
    }
    // With no default folder in the bag, the process's current directory takes its place.
    query.GetBag().SetString(CQueryFile::kDefaultDir, "");
    const CQueryNameRules rules(query);
    EXPECT_EQ(rules.DefaultFolder(), cwd);
    EXPECT_EQ(rules.QueryPath("lines"), cwd + "lines.QRY");
    EXPECT_EQ(rules.CurrentDirectory("/x/y"), "/x/");
    EXPECT_FALSE(CQueryNameRules::HasFileName("/srv/q/"));
    EXPECT_TRUE(CQueryNameRules::HasFileName("q"));
}

TEST_F(WizardRulesTest, AnExistingQueryIsFoundIgnoringCaseAndLoaded) {
    CQueryFile old;
    old.GetBag().SetString(CQueryFile::kDescription, "Old poles");
    old.GetBag().SetLong(CQueryFile::kRecordType, kCableTable);
    ASSERT_TRUE(old.Write((folder / "old.qry").c_str()));

    CQueryNameRules rules(query);
    // The file on disk is spelled "old.qry". Its own spelling wins over the usual ".QRY" ending,
    // so on a case-sensitive file system no second file appears beside it.
    EXPECT_EQ(rules.QueryPath("old"), folder / "old.qry");
    EXPECT_EQ(rules.ApplyName("OLD.txt"), CQueryNameRules::Applied::Loaded);
    EXPECT_EQ(Text(query, CQueryFile::kName), folder / "old.qry");
    EXPECT_EQ(Text(query, CQueryFile::kDescription), "Old poles");
    EXPECT_EQ(Long(query, CQueryFile::kRecordType), kCableTable);
    // Applied again (Back to the page, whose name now shows the full path, and Next), the keys the
    // pages changed stay.
    query.GetBag().SetLong(CQueryFile::kRecordType, kPoleTable);
    // The name resolves to the path already stored under kName, so the file is not read again. A
    // second load would put kCableTable back over the user's choice.
    EXPECT_EQ(rules.ApplyName(folder / "old.qry"), CQueryNameRules::Applied::Kept);
    EXPECT_EQ(Long(query, CQueryFile::kRecordType), kPoleTable);
    EXPECT_EQ(rules.ApplyName(folder / "new"), CQueryNameRules::Applied::New);
    EXPECT_EQ(Text(query, CQueryFile::kName), folder / "new.QRY");
}

TEST_F(WizardRulesTest, AChangedDescriptionOfAnExistingQueryIsRewrittenAtNext) {
    CQueryFile old;
    old.GetBag().SetString(CQueryFile::kDescription, "Old poles");
    ASSERT_TRUE(old.Write((folder / "old.QRY").c_str()));
    CQueryNameRules rules(query);
    ASSERT_EQ(rules.ApplyName("old"), CQueryNameRules::Applied::Loaded);

    EXPECT_EQ(rules.Next("old", "Old poles"), CQueryNameRules::NextResult::Go);
    // Taken after the Next with the same description, these bytes are what the failed rewrite
    // below must leave in place.
    const std::string unchanged = tolvan_testing::ReadFileText(folder / "old.QRY");
    {
        // A failed rewrite keeps the page and the file.
        CZEB_FaultFileSystem fs;
        // The save puts its result in place by a rename, so a failure there leaves the old file
        // whole.
        fs.Fail(CZEB_FileOp::Rename, EIO);
        // Installed for this block alone; the retry after it runs on the normal file system.
        CZEB_ScopedFileSystem installed(fs);
        EXPECT_EQ(rules.Next(folder / "old.QRY", "Wooden poles"), CQueryNameRules::NextResult::SaveFailed);
    }
    EXPECT_EQ(tolvan_testing::ReadFileText(folder / "old.QRY"), unchanged);
    // The retry must still write. If the failed attempt had left "Wooden poles" noted as saved,
    // this Next would see no change and skip the file.
    EXPECT_EQ(rules.Next(folder / "old.QRY", "Wooden poles"), CQueryNameRules::NextResult::Go);
    CQueryFile reread;
    ASSERT_TRUE(reread.Read((folder / "old.QRY").c_str()));
    EXPECT_EQ(Text(reread, CQueryFile::kDescription), "Wooden poles");
    // A new query is not written before Finish.
    EXPECT_EQ(rules.Next("fresh", "Fresh"), CQueryNameRules::NextResult::Go);
    EXPECT_FALSE(std::filesystem::exists(folder / "fresh.QRY"));
}

TEST_F(WizardRulesTest, ADamagedQueryIsNotLoaded) {
    tolvan_testing::WriteFileBytes(folder / "bad.QRY", "not a query");
    // A marker: a load that fails must not clear or replace the keys already in the bag.
    query.GetBag().SetString(CQueryFile::kDescription, "mine");
    CQueryNameRules rules(query);
    EXPECT_EQ(rules.ApplyName("bad"), CQueryNameRules::Applied::LoadFailed);
    // The first failure must not leave "bad" recorded as the current query, or this second attempt
    // would pass as Kept.
    EXPECT_EQ(rules.Next("bad", "mine"), CQueryNameRules::NextResult::LoadFailed);
    EXPECT_EQ(Text(query, CQueryFile::kDescription), "mine");
}

// ---- page 2

TEST_F(WizardRulesTest, RecordTypesComeInIdOrderAndSortByEitherColumn) {
    query.GetBag().SetString(CQueryFile::kDefaultDbf,
                             WriteTables(folder, {{5, "beta"}, {0, "Gamma"}, {2, "alpha"}}).c_str());
    CQueryFormatRules rules(query);
    std::vector<QueryRecordTypeRow> rows = rules.RecordTypes();
    EXPECT_EQ(rows, (std::vector<QueryRecordTypeRow>{{0, "Gamma"}, {2, "alpha"}, {5, "beta"}}));
    // Names compare by character code: 'G' (0x47) is below 'a' (0x61), so "Gamma" stays ahead of
    // "alpha".
    CQueryFormatRules::Sort(rows, CQueryFormatRules::kNameColumn);
    EXPECT_EQ(rows,
              (std::vector<QueryRecordTypeRow>{{0, "Gamma"}, {2, "alpha"}, {5, "beta"}}));  // case counts
    CQueryFormatRules::Sort(rows, CQueryFormatRules::kIdColumn);
    EXPECT_EQ(rows.front().id, 0);

    // "Dbf" wins over "Default Dbf"; a missing format lists nothing.
    rules.SetFormatPath(folder / "missing.fmt");
    EXPECT_TRUE(rules.RecordTypes().empty());
    // An empty "Dbf" falls back to "Default Dbf", so the three tables are listed again.
    rules.SetFormatPath("");
    EXPECT_EQ(rules.RecordTypes().size(), 3u);

    EXPECT_FALSE(rules.SelectedRecordType());
    // Next stores the row's id, which SelectedRecordType then returns, and its name, which the
    // summary prints.
    rules.Next({2, "alpha"});
    EXPECT_EQ(rules.SelectedRecordType(), 2);
    EXPECT_EQ(Text(query, CQueryFile::kRecordName), "alpha");
}

// ---- page 3

TEST_F(WizardRulesTest, ExpressionsAreValidWhenTheyParseAndNameFieldsExactly) {
    query.GetBag().SetString(CQueryFile::kDbf, dbf.c_str());
    query.GetBag().SetLong(CQueryFile::kRecordType, kPoleTable);
    CQueryExpressionRules rules(query);
    // Needs the format and record type set above. The names loaded here are the ones Check accepts
    // between brackets.
    ASSERT_TRUE(rules.LoadOperands());
    // "User_Select" comes ahead of the record's own fields, which follow in name order.
    EXPECT_EQ(rules.Operands(), (std::vector<std::string>{"User_Select", "DEPTH", "HEIGHT", "POLE_TYPE"}));
    // A bracketed operand must match a loaded name in case too, so "[height]" fails. A stray "]"
    // at the end of an operand fails, while a "[" inside one, as in "A[B", passes.
    const std::pair<const char*, bool> cases[] = {
        {"", false},
        {"[HEIGHT] > 40", true},
        {"[height] > 40", false},
        {"[User_Select] = [HEIGHT]", true},
        {"[_USER_INPUT_] = [HEIGHT]", false},
        {"[HEIGHT > 40", false},
        {"HEIGHT] > 40", false},
        {"A[B = 1", true},
        {"[HEIGHT] >= 2 & [POLE_TYPE] % WOOD", true},
        {"[[HEIGHT]] > 2", false},  // its first "]" is not its last character
        {"[HEIGHT] >", false},
    };
    for (const auto& [expression, valid] : cases)
        EXPECT_EQ(rules.Check(expression), valid) << '"' << expression << '"';
}

TEST_F(WizardRulesTest, InsertionsAndTheOperandsWithoutARecordType) {
    // An entry is the operator, a tab and its explanation. The part before the tab is inserted,
    // after a space that parts it from the text already there.
    EXPECT_EQ(CQueryExpressionRules::OperatorInsertion("<=\tLess than, equal"), " <=");
    EXPECT_EQ(CQueryExpressionRules::OperandInsertion("HEIGHT"), " [HEIGHT]");
    const std::vector<std::string>& operators = CQueryExpressionRules::OperatorEntries();
    EXPECT_EQ(operators.size(), 11u);
    EXPECT_TRUE(std::is_sorted(operators.begin(), operators.end()));

    CQueryExpressionRules rules(query);
    EXPECT_FALSE(rules.LoadOperands());  // no "Dbf", no "Record #"
    EXPECT_TRUE(rules.Operands().empty());
    query.GetBag().SetString(CQueryFile::kDbf, (folder / "missing.fmt").c_str());
    query.GetBag().SetLong(CQueryFile::kRecordType, kPoleTable);
    // The result tells whether both keys are set, not whether the format could be read. A missing
    // file still gives true, with just the built-in operand.
    EXPECT_TRUE(rules.LoadOperands());
    EXPECT_EQ(rules.Operands(), std::vector<std::string>{"User_Select"});
}

// ---- page 6

class ColumnRulesTest : public WizardRulesTest {
  protected:
    void SetUp() override {
        // Must run first: it writes the format file and fills dbf, which the next line stores.
        WizardRulesTest::SetUp();
        query.GetBag().SetString(CQueryFile::kDbf, dbf.c_str());
        query.GetBag().SetLong(CQueryFile::kRecordType, kPoleTable);
    }
    // Reduces the offered entries to their field numbers in list order. Negative numbers are the
    // computed fields; -2, for example, is "_X - Y_".
    static std::vector<std::int32_t> Fields(const CQueryColumnRules& rules) {
        std::vector<std::int32_t> fields;
        for (const QueryReportable& entry : rules.Reportable())
            fields.push_back(entry.field);
        return fields;
    }
};

TEST_F(ColumnRulesTest, ANewQueryOffersTheFieldsAndTheTwoComputedOnesWithoutColumns) {
    CQueryColumnRules rules(query);
    ASSERT_TRUE(rules.Enter());
    // "_" orders before the letters.
    EXPECT_EQ(Fields(rules), (std::vector<std::int32_t>{-1, -2, 3, 2, 1}));
    // Enter makes the first entry of the list current, even when it is not yet a column.
    EXPECT_EQ(rules.Current(), -1);
    EXPECT_TRUE(rules.Columns().empty());
    EXPECT_FALSE(rules.CanGoOn());
    EXPECT_TRUE(rules.CanAdd());
    EXPECT_FALSE(rules.CanDelete());

    // A heading edited before its field is a column is the one it gets.
    rules.SetCurrent(2);
    rules.SetCurrentHeading("Height, m");
    EXPECT_TRUE(rules.Columns().empty());
    EXPECT_TRUE(rules.Add());
    EXPECT_FALSE(rules.Add());  // once
    EXPECT_TRUE(rules.CanGoOn());
    // Write copies the columns to the bag as parallel lists, field numbers and headings, together
    // with their count.
    rules.Write();
    EXPECT_EQ(Longs(query, CQueryFile::kColumnFields), std::vector<std::int32_t>{2});
    EXPECT_EQ(Strings(query, CQueryFile::kColumnNames), std::vector<std::string>{"Height, m"});
    EXPECT_EQ(Long(query, CQueryFile::kColumnCount), 1);
}

TEST_F(ColumnRulesTest, DeleteMovesTheCurrentFieldAndTheEndsStopTheMoves) {
    CQueryColumnRules rules(query);
    ASSERT_TRUE(rules.Enter());
    // Columns keep the order in which they were added, so the moves below start from 1, 2, -1.
    for (const std::int32_t field : {1, 2, -1}) {
        rules.SetCurrent(field);
        ASSERT_TRUE(rules.Add());
    }
    rules.SetCurrent(1);
    EXPECT_FALSE(rules.CanMoveLeft());
    EXPECT_FALSE(rules.MoveLeft());
    EXPECT_TRUE(rules.CanMoveRight());
    rules.SetCurrent(-1);
    EXPECT_FALSE(rules.CanMoveRight());
    // Swaps the current column with its left neighbour: 1, 2, -1 becomes 1, -1, 2. The moved field
    // stays current.
    EXPECT_TRUE(rules.MoveLeft());
    EXPECT_EQ(rules.Columns(), (std::vector<std::int32_t>{1, -1, 2}));

    rules.SetCurrent(2);  // the last of three: the one before becomes current
    EXPECT_TRUE(rules.Delete());
    EXPECT_EQ(rules.Current(), -1);
    rules.SetCurrent(1);  // the first: the one after
    EXPECT_TRUE(rules.Delete());
    EXPECT_EQ(rules.Current(), -1);
    EXPECT_TRUE(rules.Delete());  // the only one
    // 0 means no current field; it cannot be confused with the computed fields, which are
    // negative.
    EXPECT_EQ(rules.Current(), 0);
    EXPECT_FALSE(rules.CanGoOn());
    EXPECT_FALSE(rules.Delete());
}

TEST_F(ColumnRulesTest, ReEnteringRestoresTheColumnsAndAnUnknownFieldKeepsItsHeading) {
    // Field 9 is not in the record type. It must keep its place between the other two, or the
    // headings would no longer line up with their fields.
    const std::int32_t fields[] = {3, 9, -2};
    const CZEB_String names[] = {"Depth", "Gone", "Where"};
    query.GetBag().SetLongs(CQueryFile::kColumnFields, fields, 3);
    query.GetBag().SetStrings(CQueryFile::kColumnNames, names, 3);
    CQueryColumnRules rules(query);
    ASSERT_TRUE(rules.Enter());
    EXPECT_EQ(rules.Columns(), (std::vector<std::int32_t>{3, 9, -2}));
    EXPECT_EQ(rules.Heading(3), "Depth");
    EXPECT_EQ(rules.Heading(-2), "Where");
    EXPECT_EQ(rules.Heading(9), "Gone");
    // ReportableName looks in the offered list, not at the column headings. Field 9 is not
    // offered, so the fallback comes back although its heading is "Gone", and -2 gives its own
    // name rather than "Where".
    EXPECT_EQ(rules.ReportableName(9, "Unknown"), "Unknown");
    EXPECT_EQ(rules.ReportableName(-2, "Unknown"), "_X - Y_");

    // Without a record type the page keeps what it had.
    query.GetBag().SetString(CQueryFile::kDbf, "");
    // Enter fails before touching the columns, so the three restored above remain.
    EXPECT_FALSE(rules.Enter());
    EXPECT_EQ(rules.Columns().size(), 3u);
}

// ---- page 7

TEST_F(WizardRulesTest, TheSummaryNamesTheFormatFileWithoutItsFolder) {
    CZEB_PropertyBag& bag = query.GetBag();
    bag.SetString(CQueryFile::kName, "/srv/q/poles.QRY");
    bag.SetString(CQueryFile::kDescription, "Tall poles");
    bag.SetString(CQueryFile::kRecordName, "Pole");
    bag.SetString(CQueryFile::kDbf, "/data/formats/records.fmt");
    bag.SetBool(CQueryFile::kLocate, 1);
    bag.SetBool(CQueryFile::kReport, 1);
    // The entire-dataset, highlight and view-scale lines appear though this test has not set their
    // keys, so those options are on beforehand.
    EXPECT_EQ(QuerySummaryText(query),
              "Tolvan 4.x query:\r\n"
              "\tDescription: Tall poles\r\n"
              "\tUsing record Pole\r\n"
              "\tDefined in format file records.fmt\r\n\r\n"
              "Files to be created:\r\n"
              "\tQuery: /srv/q/poles.QRY\r\n\r\n"
              "Features:\r\n"
              "\t+ Query the entire dataset\r\n"
              "\t+ Report on query results\r\n"
              "\t+ Highlight query results\r\n"
              "\t+ Locate query results\r\n"
              "\t\t(Using view scale.)\r\n");
    bag.SetBool(CQueryFile::kEntire, 0);
    bag.SetBool(CQueryFile::kRetainScale, 0);
    bag.SetBool(CQueryFile::kHilite, 0);
    bag.SetBool(CQueryFile::kReport, 0);
    const std::string text = QuerySummaryText(query);
    // One unbroken string is searched for, to show that the report and highlight lines disappear
    // without leaving a gap. The scale note stays under the Locate line.
    EXPECT_NE(text.find("Features:\r\n\t+ Query user specified polygons\r\n\t+ Locate query results\r\n"
                        "\t\t(Using specified scale.)\r\n"),
              std::string::npos)
        << text;
}

// Stands in for the shell by recording what FinishQuery reports and adds. The callbacks capture
// this, so the record must stay in place and outlive the services made from it; tools is held as a
// plain pointer and must outlive them too.
struct FinishRecord {
    std::vector<std::string> messages, added;
    QueryFinishServices Services(CUserTools& tools) {
        QueryFinishServices services;
        services.message = [this](const std::string& text) { messages.push_back(text); };
        services.addToWorkspace = [this](const std::string& path) { added.push_back(path); };
        services.tools = &tools;
        return services;
    }
};

TEST_F(WizardRulesTest, FinishSavesAddsToTheWorkspaceAndKeepsOneToolPerQuery) {
    CUserTools tools;
    // A tool already in the menu, so that the query's entry must be appended at index 1 and not
    // replace it.
    tools.Tools().push_back({"Editor", "/usr/bin/Editor", "", ""});
    FinishRecord record;
    // The wrong extension is deliberate: the file, the workspace entry and the tool's command must
    // all use "poles.QRY", while the label keeps the name as entered.
    const std::string name = folder / "poles.txt";
    query.GetBag().SetString(CQueryFile::kName, name.c_str());
    ASSERT_TRUE(FinishQuery(query, record.Services(tools)));
    const std::string path = folder / "poles.QRY";
    EXPECT_EQ(record.added, std::vector<std::string>{path});
    ASSERT_EQ(tools.Tools().size(), 2u);
    EXPECT_EQ(tools.Tools()[1].command, path);
    EXPECT_EQ(tools.Tools()[1].text, name);  // no description: the name labels the tool
    CQueryFile reread;
    ASSERT_TRUE(reread.Read(path.c_str()));
    EXPECT_EQ(Text(reread, CQueryFile::kDefaultDbf), dbf);

    query.GetBag().SetString(CQueryFile::kDescription, "Poles");
    // A second Finish finds the tool by its command path and changes its text, so the menu still
    // holds two entries.
    ASSERT_TRUE(FinishQuery(query, record.Services(tools)));
    ASSERT_EQ(tools.Tools().size(), 2u);
    EXPECT_EQ(tools.Tools()[1].text, "Poles");
    EXPECT_TRUE(record.messages.empty());

    // A full Tools menu takes no more, and a command differing in case is another tool.
    while (tools.Tools().size() < CUserTools::kMaxTools)
        tools.Tools().push_back({"x", "/x", "", ""});
    // "POLES.QRY" matches no existing command, so it would need a new slot and is refused.
    EXPECT_FALSE(AddQueryTool(tools, folder / "POLES.QRY", "Other"));
    EXPECT_EQ(tools.Tools().size(), CUserTools::kMaxTools);
    // This command is already in the menu, so its entry is updated and the limit does not matter.
    EXPECT_TRUE(AddQueryTool(tools, path, "Again"));
}

TEST_F(WizardRulesTest, AFinishWithoutNameOrWithAFailedWriteAddsNothing) {
    CUserTools tools;
    FinishRecord record;
    // The bag has no query name yet, so Finish stops with its own message, different from that of
    // a failed write.
    EXPECT_FALSE(FinishQuery(query, record.Services(tools)));
    EXPECT_EQ(record.messages, std::vector<std::string>{"Error saving query.  Please specify a query name."});

    query.GetBag().SetString(CQueryFile::kName, (folder / "poles.QRY").c_str());
    CZEB_FaultFileSystem fs;
    fs.Fail(CZEB_FileOp::Rename, EIO);
    // Stays installed until the test ends, so the checks below also run with the fault in place.
    CZEB_ScopedFileSystem installed(fs);
    EXPECT_FALSE(FinishQuery(query, record.Services(tools)));
    EXPECT_EQ(record.messages.back(), "Error saving query!");
    // The save comes before the workspace and the Tools menu, so a failure leaves no entry
    // pointing to a file that was not written.
    EXPECT_TRUE(record.added.empty());
    EXPECT_TRUE(tools.Tools().empty());
    EXPECT_FALSE(std::filesystem::exists(folder / "poles.QRY"));
}

}  // namespace
