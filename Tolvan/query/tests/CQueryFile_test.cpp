// Tests of query files: every key round-trips with its kind, a file made by hand from the format note
// reads, unreadable and damaged files change nothing, and a write is all or nothing.
#include <sys/stat.h>

#include <gtest/gtest.h>
#include <cerrno>

#include <cctype>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "TolvanCore/CZEB_FaultFileSystem.h"
#include "kernel_testing/FileBytes.h"
#include "kernel_testing/TempFolder.h"
#include "query/CQueryFile.h"

namespace {

// Bytes from text: each blank-separated token of two hexadecimal digits is a byte; other tokens are
// comments.
std::string Hex(const char* text) {
    // The stream splits at white space, so "45" adds one byte while "BOOL" and "{10}" are skipped
    // for their length and #" because its two characters are not hexadecimal digits. A two-letter
    // word such as "be" in an annotation would be taken as a byte, so the notes beside the bytes
    // must avoid those.
    std::string bytes;
    std::istringstream tokens(text);
    std::string token;
    while (tokens >> token)
        if (token.size() == 2 && std::isxdigit(static_cast<unsigned char>(token[0])) &&
            std::isxdigit(static_cast<unsigned char>(token[1])))
            bytes += static_cast<char>(std::stoi(token, nullptr, 16));
    return bytes;
}

// A query as the wizard writes one, every kind of key included.
void FillQuery(CQueryFile& query) {
    // The bag is taken by reference, so the setters below change the caller's query itself.
    CZEB_PropertyBag& bag = query.GetBag();
    // A \x escape runs on for as long as hexadecimal digits follow, so the letter after each one
    // here must not be a to f; "r" and "t" end it.
    bag.SetString(CQueryFile::kName, "/home/k\xE4rt/Poles.QRY");
    bag.SetString(CQueryFile::kDescription, "\xC9ternit poles");  // a text: Windows-1252
    bag.SetString(CQueryFile::kInitialQuery, "");
    bag.SetString(CQueryFile::kDefaultDir, "/home/q");
    bag.SetString(CQueryFile::kDefaultDbf, "/data/network.fmt");
    bag.SetString(CQueryFile::kDbf, "/data/network.fmt");
    bag.SetLong(CQueryFile::kRecordType, 10);
    bag.SetString(CQueryFile::kRecordName, "Pole");
    bag.SetString(CQueryFile::kExpression, "[Material] = \"\xC9ternit\" & [Height] >= 12");
    bag.SetBool(CQueryFile::kHilite, 1);
    bag.SetBool(CQueryFile::kLocate, 0);
    bag.SetBool(CQueryFile::kReport, 5);  // BOOLs are kept as stored
    bag.SetBool(CQueryFile::kEntire, 1);
    bag.SetBool(CQueryFile::kFindAll, 0);
    // Fields and names belong together by position: -1 with "Ngr#", 3 with "Material", -2 with
    // "Centre". The setters get a bare pointer, so the count passed must not exceed the array.
    const std::int32_t fields[] = {-1, 3, -2};
    bag.SetLongs(CQueryFile::kColumnFields, fields, 3);
    const CZEB_String names[] = {"Ngr#", "Material", "Centre"};
    bag.SetStrings(CQueryFile::kColumnNames, names, 3);
    bag.SetLong(CQueryFile::kColumnCount, 3);
    bag.SetString(CQueryFile::kLastDocument, "/maps/plan.grf");
    bag.SetBool(CQueryFile::kRetainScale, 0);
}

class CQueryFileTest : public ::testing::Test {
  protected:
    tolvan_testing::TempFolder folder;
    // Members are initialised in the order of their declaration, so the folder must stay above the
    // path that is built from it.
    const std::string path = folder.Path("Poles.QRY");
};

TEST_F(CQueryFileTest, EveryKeyRoundTripsWithItsKind) {
    CQueryFile written;
    FillQuery(written);
    ASSERT_TRUE(written.Write(path.c_str()));

    CQueryFile read;
    // A read replaces the bag instead of merging into it. If this key survived, the size
    // comparison below would be off by one.
    read.GetBag().SetString("Stale", "gone after the read");
    ASSERT_TRUE(read.Read(path.c_str()));
    const auto& before = written.GetBag().GetRoot().GetValues();
    const auto& after = read.GetBag().GetRoot().GetValues();
    ASSERT_EQ(after.size(), before.size());
    EXPECT_TRUE(read.GetBag().GetRoot().GetChildren().empty()) << "keys are plain names at the root";
    // With the sizes already equal, finding each written name shows that no key was lost or added.
    for (const auto& [name, value] : before) {
        SCOPED_TRACE(name.GetString());
        const CZEB_PropertyValue* got = read.GetBag().GetRoot().FindValue(name);
        // Stops the test here when a key is missing, since the lines below follow the pointer.
        ASSERT_NE(got, nullptr);
        EXPECT_EQ(got->GetType(), value->GetType());
        ASSERT_EQ(got->GetCount(), value->GetCount());
        // Elements are compared in their text form, which serves strings, longs and BOOLs alike;
        // the kind itself was compared above.
        for (std::int32_t i = 0; i < value->GetCount(); ++i)
            EXPECT_STREQ(got->GetString(i).GetString(), value->GetString(i).GetString());
    }
    CZEB_String name;
    read.GetBag().GetString(CQueryFile::kName, name);
    EXPECT_STREQ(name.GetString(), "/home/k\xE4rt/Poles.QRY");
    // Starts at a value other than the stored 5, so a getter that finds nothing cannot pass.
    std::int32_t report = 0;
    read.GetBag().GetBool(CQueryFile::kReport, report);
    EXPECT_EQ(report, 5);
}

TEST_F(CQueryFileTest, AnAnsiPathIsNamedInUtf8OnDisk) {
    CQueryFile query;
    FillQuery(query);
    // The caller names the file with the single Windows-1252 byte C9, while the check below looks
    // for the two UTF-8 bytes C3 89 in the folder.
    const std::string ansi = folder.Path("\xC9ternit.QRY");
    ASSERT_TRUE(query.Write(ansi.c_str()));
    EXPECT_TRUE(
        std::filesystem::is_regular_file(std::filesystem::path(folder.Path()) / "\xC3\x89ternit.QRY"));
    CQueryFile read;
    // Reading takes the same ANSI path, so Read and GetLastDocument must convert it just as Write
    // did, or they would miss the file.
    EXPECT_TRUE(read.Read(ansi.c_str()));
    EXPECT_STREQ(CQueryFile::GetLastDocument(ansi.c_str()).GetString(), "/maps/plan.grf");
}

TEST_F(CQueryFileTest, AnAbsentKeyLeavesTheVariableUntouched) {
    CQueryFile query;
    query.GetBag().SetString(CQueryFile::kExpression, "[A] = 1");
    ASSERT_TRUE(query.Write(path.c_str()));
    ASSERT_TRUE(query.Read(path.c_str()));
    // 77 is a marker: the getter returns 0 for the absent key and must not write a default into
    // the variable.
    std::int32_t count = 77;
    EXPECT_EQ(query.GetBag().GetLong(CQueryFile::kColumnCount, count), 0);
    EXPECT_EQ(count, 77);
    CZEB_String last = "kept";
    EXPECT_EQ(query.GetBag().GetString(CQueryFile::kLastDocument, last), 0);
    EXPECT_STREQ(last.GetString(), "kept");
    EXPECT_TRUE(CQueryFile::GetLastDocument(path.c_str()).IsEmpty());
}

TEST_F(CQueryFileTest, AFileMadeByHandFromTheFormatNoteReads) {
    // Header; the root's three values in byte order of their names; no children.
    tolvan_testing::WriteFileBytes(path, Hex(R"(
        00 00 00 00  03 00 00 00
        07 00 00 00 45 6E 74 69 72 65 00                    "Entire"
        04 00 00 00  01 00 00 00  00 00 00 00               BOOL {0}
        0B 00 00 00 45 78 70 72 65 73 73 69 6F 6E 00        "Expression"
        00 00 00 00  01 00 00 00  08 00 00 00 5B 41 5D 20 3E 20 31 00   {"[A] > 1"}
        09 00 00 00 52 65 63 6F 72 64 20 23 00              "Record #"
        02 00 00 00  01 00 00 00  0A 00 00 00               long {10}
        00 00 00 00)"));
    CQueryFile query;
    ASSERT_TRUE(query.Read(path.c_str()));
    CZEB_String expression;
    // Both numbers start different from what the file holds, 0 against 10 and 1 against 0, so the
    // checks prove that the getters assigned them.
    std::int32_t recordType = 0;
    std::int32_t entire = 1;
    EXPECT_EQ(query.GetBag().GetString(CQueryFile::kExpression, expression), 1);
    EXPECT_EQ(query.GetBag().GetLong(CQueryFile::kRecordType, recordType), 1);
    EXPECT_EQ(query.GetBag().GetBool(CQueryFile::kEntire, entire), 1);
    EXPECT_STREQ(expression.GetString(), "[A] > 1");
    EXPECT_EQ(recordType, 10);
    EXPECT_EQ(entire, 0);
}

TEST_F(CQueryFileTest, AFileThatCannotBeReadIsNotOpened) {
    CQueryFile written;
    FillQuery(written);
    ASSERT_TRUE(written.Write(path.c_str()));

    CZEB_FaultFileSystem fs;
    // The file exists and is intact; only the access check is made to fail. Read must give up at
    // that point, which the count of zero Open calls shows.
    fs.Fail(CZEB_FileOp::Access, EACCES, "Poles.QRY");
    // Declared after the fault file system, so it is destroyed first and never outlives the object
    // it installed.
    CZEB_ScopedFileSystem installed(fs);
    CQueryFile query;
    query.GetBag().SetString(CQueryFile::kDescription, "mine");
    EXPECT_FALSE(query.Read(path.c_str()));
    EXPECT_EQ(fs.CountCalls(CZEB_FileOp::Open), 0u);
    CZEB_String description;
    query.GetBag().GetString(CQueryFile::kDescription, description);
    EXPECT_STREQ(description.GetString(), "mine");
    EXPECT_TRUE(CQueryFile::GetLastDocument(path.c_str()).IsEmpty());
}

TEST_F(CQueryFileTest, MissingAndDamagedFilesLeaveTheBagUnchanged) {
    CQueryFile written;
    FillQuery(written);
    ASSERT_TRUE(written.Write(path.c_str()));
    const std::string whole = tolvan_testing::ReadFileText(path);
    const std::string damaged = folder.Path("damaged.qry");
    // Cutting the tail leaves most of the content readable. A reader that filled the bag as it
    // went would have changed it before meeting the damage.
    tolvan_testing::WriteFileBytes(damaged, whole.substr(0, whole.size() - 7));

    for (const std::string& file : {folder.Path("missing.qry"), damaged}) {
        SCOPED_TRACE(file);
        CQueryFile query;
        query.GetBag().SetString(CQueryFile::kDescription, "mine");
        EXPECT_FALSE(query.Read(file.c_str()));
        // One value is the "mine" entry set above; more would mean that part of the damaged file
        // got in.
        ASSERT_EQ(query.GetBag().GetRoot().GetValues().size(), 1u);
        EXPECT_TRUE(CQueryFile::GetLastDocument(file.c_str()).IsEmpty());
    }
    // The undamaged file still yields its document, so the empty results above come from the files
    // and not from the lookup.
    EXPECT_STREQ(CQueryFile::GetLastDocument(path.c_str()).GetString(), "/maps/plan.grf");
}

TEST_F(CQueryFileTest, AFailedWriteKeepsTheOldBytes) {
    CQueryFile query;
    FillQuery(query);
    ASSERT_TRUE(query.Write(path.c_str()));
    const std::string before = tolvan_testing::ReadFileText(path);
    // The bag now differs from the file, so a write that got through would show in the bytes.
    query.GetBag().SetString(CQueryFile::kLastDocument, "/maps/other.grf");

    {
        CZEB_FaultFileSystem fs;
        // Failing the rename stops the write at its last step, when the new content is ready but
        // has not yet replaced the old file.
        fs.Fail(CZEB_FileOp::Rename, EIO);
        CZEB_ScopedFileSystem installed(fs);
        EXPECT_FALSE(query.Write(path.c_str()));
    }
    EXPECT_EQ(tolvan_testing::ReadFileText(path), before);

    // A read-only file stays refused, whoever runs the test.
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    // A rename depends on the rights of the folder, not of the file it replaces, and root passes
    // permission checks. The refusal therefore has to come from looking at the file's own mode.
    EXPECT_FALSE(query.Write(path.c_str()));
    EXPECT_EQ(tolvan_testing::ReadFileText(path), before);
    // Counts the folder's entries after both failed writes; the one left is the query file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1)
        << "no temporary file is left behind";
}

}  // namespace
