// Tests of what a query run takes from its query file: defaults of absent keys, the report columns, the
// format check and the all-or-nothing write-back of the last document.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TolvanCore/CZEB_FaultFileSystem.h"
#include "kernel_testing/FileBytes.h"
#include "kernel_testing/TempFolder.h"
#include "query/CQueryFile.h"
#include "query/CQueryRunSettings.h"

namespace {

// The two lists may differ in length, which the tests use to describe query files whose columns do
// not agree.
struct Columns {
    std::vector<std::int32_t> fields;
    std::vector<const char*> names;
};

void SetColumns(CQueryFile& query, const Columns& c) {
    // The bag takes an array of its own string type, so the literals are converted first.
    std::vector<CZEB_String> names(c.names.begin(), c.names.end());
    // Each list is stored with its own length; the separate column count key is left to the
    // caller.
    query.GetBag().SetLongs(CQueryFile::kColumnFields, c.fields.data(),
                            static_cast<std::int32_t>(c.fields.size()));
    query.GetBag().SetStrings(CQueryFile::kColumnNames, names.data(),
                              static_cast<std::int32_t>(names.size()));
}

TEST(CQueryRunSettingsTest, ReadsTheRunsKeys) {
    CQueryFile query;
    CZEB_PropertyBag& bag = query.GetBag();
    bag.SetString(CQueryFile::kDbf, "/data/network.fmt");
    bag.SetLong(CQueryFile::kRecordType, 30);
    bag.SetString(CQueryFile::kExpression, "[Rating] >= [User_Select]");
    bag.SetBool(CQueryFile::kHilite, 1);
    // Any value other than 0 counts as true, so 2 must read as true as well.
    bag.SetBool(CQueryFile::kLocate, 2);
    bag.SetBool(CQueryFile::kReport, 1);
    bag.SetBool(CQueryFile::kEntire, 0);
    bag.SetBool(CQueryFile::kFindAll, 0);
    bag.SetLong(CQueryFile::kColumnCount, 3);
    SetColumns(query, {{-1, 1, -2}, {"Ngr#", "Name", "Position"}});

    CQueryRunSettings settings;
    ASSERT_TRUE(settings.Read(query));
    EXPECT_STREQ(settings.dbf.GetString(), "/data/network.fmt");
    EXPECT_EQ(settings.recordType, 30);
    EXPECT_STREQ(settings.expression.GetString(), "[Rating] >= [User_Select]");
    EXPECT_TRUE(settings.hilite);
    EXPECT_TRUE(settings.locate);
    EXPECT_TRUE(settings.report);
    EXPECT_FALSE(settings.entire);
    EXPECT_FALSE(settings.findAll);
    ASSERT_EQ(settings.columns.size(), 3u);
    // The negative field numbers are kept as unsigned indexes: -1 wraps to 0xFFFFFFFF and -2 to
    // 0xFFFFFFFE.
    EXPECT_EQ(settings.columns[0].GetIndex(), 0xFFFFFFFFu);
    EXPECT_EQ(settings.columns[2].GetIndex(), 0xFFFFFFFEu);
    EXPECT_EQ(settings.columns[1].GetIndex(), 1u);
    // The kind describes the heading that the column carries as its text, not the kind of the
    // record's field; the index alone points to that field.
    EXPECT_EQ(settings.columns[1].GetKind(), VN_FieldKind::String);
    CZEB_String heading;
    ASSERT_EQ(settings.columns[1].Format(heading, false), vn_ret::Success);
    EXPECT_STREQ(heading.GetString(), "Name");
}

TEST(CQueryRunSettingsTest, AbsentKeysAndFindAll) {
    CQueryFile query;
    CQueryRunSettings settings;
    // The record type is the one key without a default, so Read reports failure for an empty bag.
    EXPECT_FALSE(settings.Read(query)) << "without \"Record #\" the query cannot run";

    query.GetBag().SetLong(CQueryFile::kRecordType, 10);
    query.GetBag().SetString(CQueryFile::kExpression, "[Height] > 5");
    ASSERT_TRUE(settings.Read(query));
    // With only the type and the expression given, each switch is off except the one for the
    // entire document, and no report means no columns.
    EXPECT_FALSE(settings.hilite);
    EXPECT_FALSE(settings.locate);
    EXPECT_FALSE(settings.report);
    EXPECT_TRUE(settings.entire);
    EXPECT_FALSE(settings.findAll);
    EXPECT_TRUE(settings.columns.empty());

    // Find all overrules the stored expression: "[Height] > 5" gives way to "1 = 1", which holds
    // for every record.
    query.GetBag().SetBool(CQueryFile::kFindAll, 1);
    ASSERT_TRUE(settings.Read(query));
    EXPECT_STREQ(settings.expression.GetString(), "1 = 1");
}

TEST(CQueryRunSettingsTest, ColumnsStopAtTheSmallestCount) {
    struct Case {
        const char* name;
        bool report;
        std::int32_t count;  // 0: absent
        Columns columns;
        std::size_t expected;
    };
    // The number of columns is the smallest of the count key and the two list lengths. With count
    // 5, three fields and two names it is 2; a count of -4 is taken as none, and 0x7FFFFFFF must
    // not lead past the lists.
    const Case cases[] = {
        {"all three agree", true, 2, {{1, 2}, {"A", "B"}}, 2},
        {"fewer names", true, 5, {{1, 2, 3}, {"A", "B"}}, 2},
        {"fewer fields", true, 3, {{1}, {"A", "B", "C"}}, 1},
        {"a smaller count", true, 1, {{1, 2}, {"A", "B"}}, 1},
        {"a huge count", true, 0x7FFFFFFF, {{1, 2}, {"A", "B"}}, 2},
        {"a negative count", true, -4, {{1, 2}, {"A", "B"}}, 0},
        {"no count", true, 0, {{1, 2}, {"A", "B"}}, 0},
        {"no report", false, 2, {{1, 2}, {"A", "B"}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQueryFile query;
        query.GetBag().SetLong(CQueryFile::kRecordType, 10);
        query.GetBag().SetBool(CQueryFile::kReport, c.report ? 1 : 0);
        // A count of 0 in the table leaves the key out, which tests the absent key rather than a
        // stored zero.
        if (c.count != 0) query.GetBag().SetLong(CQueryFile::kColumnCount, c.count);
        SetColumns(query, c.columns);
        CQueryRunSettings settings;
        // Left in place, this column would make each size one too large, so the cases also show
        // that Read clears old columns.
        settings.columns.emplace_back(1u);  // replaced by the read
        ASSERT_TRUE(settings.Read(query));
        EXPECT_EQ(settings.columns.size(), c.expected);
    }
}

TEST(CQueryRunSettingsTest, TheFormatIsCheckedByItsFileNameOnly) {
    struct Case {
        const char* configuration;
        const char* dbf;
        bool same;
    };
    // Folder, extension and case are ignored, and both kinds of slash end a folder.
    // "C:\other\NETWORK.FMT" comes down to "network" and matches, while "network2" does not, as
    // the whole name must agree. Case folding includes accented letters: C9 and E9 are the two
    // cases of one letter in Windows-1252.
    const Case cases[] = {
        {"/data/network.fmt", "/data/network.fmt", true},
        {"/data/Network.fmt", "C:\\other\\NETWORK.FMT", true},
        {"/data/network.fmt", "/data/network.idx", true},
        {"/data/network.fmt", "network", true},
        {"/data/network.fmt", "/data/network2.fmt", false},
        {"/data/network.fmt", "", false},
        {"/data/\xC9tat.fmt", "/x/\xE9tat.fmt", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CQueryRunSettings::SameFormat(c.configuration, c.dbf), c.same)
            << c.configuration << " " << c.dbf;
}

TEST(CQueryRunSettingsTest, TheLastDocumentIsWrittenOncePerNewDocumentAllOrNothing) {
    tolvan_testing::TempFolder folder;
    const std::string path = folder.Path("Poles.QRY");
    {
        // The block writes a query file that has no last document yet, so the first run below has
        // something to add.
        CQueryFile query;
        query.GetBag().SetLong(CQueryFile::kRecordType, 10);
        ASSERT_TRUE(query.Write(path.c_str()));
    }
    // No fault is set here; the object serves to count the calls that reach the file system.
    CZEB_FaultFileSystem fs;
    CZEB_ScopedFileSystem installed(fs);
    const auto run = [&](const char* document) {
        CQueryFile query;
        EXPECT_TRUE(query.Read(path.c_str()));
        // Cleared after the read, so the count covers only what NoteLastDocument does.
        fs.ClearCalls();
        const bool noted = CQueryRunSettings::NoteLastDocument(query, path.c_str(), document);
        // A finished write ends in one rename, so the number of renames tells how often the file
        // was replaced.
        return std::make_pair(noted, fs.CountCalls(CZEB_FileOp::Rename));
    };
    EXPECT_EQ(run("/maps/a.grf"), std::make_pair(true, std::size_t{1}));
    // The document is already noted, so the call succeeds without touching the file.
    EXPECT_EQ(run("/maps/a.grf"), std::make_pair(true, std::size_t{0}));
    EXPECT_EQ(run("/maps/b.grf"), std::make_pair(true, std::size_t{1}));
    EXPECT_STREQ(CQueryFile::GetLastDocument(path.c_str()).GetString(), "/maps/b.grf");

    // A write that fails leaves the file and the query as they were.
    const std::string before = tolvan_testing::ReadFileText(path);
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    CQueryFile query;
    ASSERT_TRUE(query.Read(path.c_str()));
    // The new document is put into the query for the write, so a refused write has to bring back
    // the old value, checked below as "/maps/b.grf".
    EXPECT_FALSE(CQueryRunSettings::NoteLastDocument(query, path.c_str(), "/maps/c.grf"));
    EXPECT_EQ(tolvan_testing::ReadFileText(path), before);
    CZEB_String last;
    query.GetBag().GetString(CQueryFile::kLastDocument, last);
    EXPECT_STREQ(last.GetString(), "/maps/b.grf");

    CQueryFile fresh;  // no "Last Document" yet, and the write fails
    fresh.GetBag().SetLong(CQueryFile::kRecordType, 10);
    EXPECT_FALSE(CQueryRunSettings::NoteLastDocument(fresh, path.c_str(), "/maps/c.grf"));
    // Undoing the change has to remove the key altogether. An empty text left behind would make an
    // absent key look like a stored one.
    EXPECT_EQ(fresh.GetBag().GetRoot().FindValue(CQueryFile::kLastDocument), nullptr);
}

}  // namespace
