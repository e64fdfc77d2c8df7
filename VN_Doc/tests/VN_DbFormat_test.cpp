// Tests of the records database schema: record offsets, link fields, table entries, the refusals of
// damaged files (built in code), loading from disk and the look-ups that never fail.
#include "VN_Doc/VN_DbFormat.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "VN_Doc_testing/DbSchemaBuilder.h"
#include "kernel_testing/TempFolder.h"

namespace {

using tolvan_testing::DbSchemaBuilder;
using tolvan_testing::TempFolder;

// Every schema built in memory goes through this helper. It reads both byte arrays from the
// builder at the time of the call, so a test can load, change the bytes through the references the
// builder returns, and load again into the same format.
vn_ret LoadBuilt(VN_DbFormat& format, DbSchemaBuilder& schema) {
    return format.LoadFromBytes(schema.TableFile(), schema.FieldFile());
}

// A schema with two record types, used where any good schema will do.
DbSchemaBuilder TwoTables() {
    // The id is compared again after a copy in CopiesAreDeepAndKeepTheLoadedState.
    DbSchemaBuilder schema(4242);
    // The number of fields matters to the damage cases: there are three field entries in all, 0
    // and 1 for table 3 and 2 for table 1. Their hand-computed byte positions go wrong if a field
    // is added, removed or moved here.
    schema.Table("Pole", 3).Field(1, 12, "Name", "[9] 'Pole'").Field(2, 4, "Height");
    schema.Table("Cable", 1).Field(3, 8, "Length");
    return schema;
}

}  // namespace

TEST(VN_DbFormatLoad, RecordOffsetsFollowTheRoomOfEachType) {
    DbSchemaBuilder schema;
    schema.Table("Feature", 9)
        .Field(1, 10, "Name")
        .Field(2, 4, "Count")
        .Field(3, 8, "Length")
        .Field(8, 2, "Short")
        .Field(7, 1, "Flag")
        .Field(9, 4, "Float")
        .Field(4, 0, "Strings")
        .Field(6, 0, "Points");
    VN_DbFormat format;
    ASSERT_EQ(LoadBuilt(format, schema), vn_ret::Success);
    EXPECT_TRUE(format.IsLoaded());
    // No id was given to the builder, so 77 is the builder's own default.
    EXPECT_EQ(format.GetId(), 77u);
    const VN_DbTable& table = format.GetTable(9);
    EXPECT_STREQ(table.GetName(), "Feature");
    ASSERT_EQ(table.GetFieldCount(), 8u);
    // Each offset is the sum of the rooms before it: 10, 4, 8, 2, 1 and 4 bytes lead to 0, 10, 14,
    // 22, 24, 25 and 29. The type 4 field is stored with length 0 but still takes four bytes,
    // which puts the last field at 33.
    const std::int32_t offsets[] = {0, 10, 14, 22, 24, 25, 29, 33};
    // Field numbers start at 1, hence the shift by one into the array.
    for (std::uint32_t n = 1; n <= 8; ++n) {
        EXPECT_EQ(table.GetFieldOffset(n), offsets[n - 1]) << n;
        EXPECT_EQ(table.GetField(n).GetTableId(), 9);
    }
    EXPECT_STREQ(table.GetFieldName(3), "Length");
    EXPECT_EQ(table.GetFieldLength(1), 10);
}

// The link field stands between two ordinary ones on purpose. If it were counted, "B" would be
// number 3, and if it took room, "B" would start beyond 4. It is found by its own key, 40, instead
// of by a position.
TEST(VN_DbFormatLoad, LinkFieldsTakeNoNumberAndNoRoom) {
    DbSchemaBuilder schema;
    schema.Table("Node", 2).Field(2, 4, "A").LinkField(40, "Parent").Field(2, 4, "B");
    VN_DbFormat format;
    ASSERT_EQ(LoadBuilt(format, schema), vn_ret::Success);
    const VN_DbTable& table = format.GetTable(2);
    EXPECT_EQ(table.GetFieldCount(), 2u);
    EXPECT_STREQ(table.GetFieldName(2), "B");
    EXPECT_EQ(table.GetFieldOffset(2), 4);
    EXPECT_STREQ(table.GetLinkField(40).GetName(), "Parent");
    EXPECT_TRUE(table.GetLinkField(40).IsLinkField());
    EXPECT_EQ(table.GetLinkField(41).GetType(), 0);  // the shared zero definition
}

// The odd field keeps number 2, so the numbers of later fields still match the schema. Its stored
// length of 6 is not added to the running offset, so fields 2 and 3 both start at 4.
TEST(VN_DbFormatLoad, UnknownTypeIsNumberedButTakesNoRoom) {
    DbSchemaBuilder schema;
    schema.Table("T", 1).Field(2, 4, "A").Field(12, 6, "Odd").Field(2, 4, "C");
    VN_DbFormat format;
    ASSERT_EQ(LoadBuilt(format, schema), vn_ret::Success);
    const VN_DbTable& table = format.GetTable(1);
    EXPECT_EQ(table.GetFieldCount(), 3u);
    EXPECT_EQ(table.GetFieldOffset(2), 4);
    EXPECT_EQ(table.GetFieldOffset(3), 4);
}

TEST(VN_DbFormatLoad, TableEntriesNegativeRepeatedAndOutOfOrder) {
    DbSchemaBuilder schema;
    schema.NoTable().Table("Second", 20).Field(2, 4, "X");
    schema.Table("First", 5).Field(1, 3, "Y");
    schema.Table("Second again", 20).Field(3, 8, "Z").Field(3, 8, "W");  // replaces the earlier id 20
    schema.NoTable();
    VN_DbFormat format;
    ASSERT_EQ(LoadBuilt(format, schema), vn_ret::Success);
    // Five entries were written: the two without a table are skipped and the two for id 20 end up
    // as one, which leaves ids 5 and 20.
    EXPECT_EQ(format.GetTableCount(), 2u);
    std::vector<std::uint16_t> ids;
    for (const auto& [id, table] : format)
        ids.push_back(id);
    // Iteration runs by ascending id, not in the order of the file, where 20 comes before 5.
    EXPECT_EQ(ids, (std::vector<std::uint16_t>{5, 20}));
    EXPECT_STREQ(format.GetTable(20).GetName(), "Second again");
    // A repeated id replaces the whole table. The count is 2, for "Z" and "W"; merging with the
    // earlier "X" would give 3.
    EXPECT_EQ(format.GetTable(20).GetFieldCount(), 2u);
    // The fields of a table end where the table id of the entries changes.
    EXPECT_EQ(format.GetTable(5).GetFieldCount(), 1u);
}

TEST(VN_DbFormatLoad, StoredOffsetsCountFromTheEntryTheyFallInto) {
    DbSchemaBuilder schema;
    schema.Table("Aligned", 77).Field(2, 4, "A").Field(2, 4, "B");
    // An offset that is not an entry boundary counts from the entry it falls into; one inside the header
    // counts as entry 0. Both name table 77 again, so each replaces the one before.
    schema.TableAt("Inside", static_cast<std::int32_t>(schema.FieldEntryOffset(0) + 50));
    // Offset 7 lies inside the 32-byte header of the field file.
    schema.TableAt("Header", 7);
    VN_DbFormat format;
    ASSERT_EQ(LoadBuilt(format, schema), vn_ret::Success);
    EXPECT_EQ(format.GetTableCount(), 1u);
    EXPECT_STREQ(format.GetTable(77).GetName(), "Header");
    // Starting from entry 0, both fields are picked up again, so the replacing table is as
    // complete as the first one.
    EXPECT_EQ(format.GetTable(77).GetFieldCount(), 2u);
}

TEST(VN_DbFormatLoad, LongNameOfATableIsCutTo29) {
    DbSchemaBuilder schema;
    // The name has 30 characters, 26 letters and 4 digits. The last digit is dropped and the load
    // still succeeds.
    schema.Table("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123", 4).Field(2, 4, "A");
    VN_DbFormat format;
    ASSERT_EQ(LoadBuilt(format, schema), vn_ret::Success);
    EXPECT_STREQ(format.GetTable(4).GetName(), "ABCDEFGHIJKLMNOPQRSTUVWXYZ012");
}

// Field n starts at (n - 1) * 254, so field 130 is at 32766, the last start that fits a signed
// 16-bit number. Field 131 is at 33020, which the table's look-up returns as 33020 - 65536 =
// -32516, while the field definition itself still gives 33020.
TEST(VN_DbFormatLoad, OffsetsBeyond32767ReadAsSigned) {
    DbSchemaBuilder schema;
    schema.Table("Wide", 1);
    for (int i = 0; i < 131; ++i)
        schema.Field(1, 254, "S");
    VN_DbFormat format;
    ASSERT_EQ(LoadBuilt(format, schema), vn_ret::Success);
    EXPECT_EQ(format.GetTable(1).GetFieldOffset(130), 32766);
    EXPECT_EQ(format.GetTable(1).GetFieldOffset(131), static_cast<std::int16_t>(33020));
    EXPECT_EQ(format.GetTable(1).GetField(131).GetRecordOffset(), 33020);
}

// Zero is let through in the header word, whereas the damage cases below change bytes 6 and 7 to
// other values and are refused.
TEST(VN_DbFormatLoad, HeaderWordZeroIsAccepted) {
    DbSchemaBuilder schema(5, 0);
    schema.Table("T", 1).Field(2, 4, "A");
    VN_DbFormat format;
    EXPECT_EQ(LoadBuilt(format, schema), vn_ret::Success);
}

// Damaged schemas: each is refused with 11, and a refusal after a good load leaves nothing loaded.
TEST(VN_DbFormatLoad, DamagedSchemasAreRefused) {
    using Damage = std::function<void(DbSchemaBuilder&)>;
    // Each damage edits the built bytes in place. The positions follow from a 32-byte header and
    // 94-byte field entries: with three entries, 32 + 94 * 3 is exactly the file's end, the first
    // offset that no longer has an entry behind it.
    const struct {
        const char* what;
        Damage damage;
    } cases[] = {
        {"format ids differ", [](DbSchemaBuilder& s) { s.FieldFile()[0] ^= 1; }},
        {"field file header word", [](DbSchemaBuilder& s) { s.FieldFile()[6] = 0x34; }},
        {"table file header word", [](DbSchemaBuilder& s) { s.TableFile()[7] = 0x41; }},
        {"table file not whole entries", [](DbSchemaBuilder& s) { s.TableFile().push_back(0); }},
        {"field file not whole entries", [](DbSchemaBuilder& s) { s.FieldFile().pop_back(); }},
        {"table file shorter than its header", [](DbSchemaBuilder& s) { s.TableFile().resize(10); }},
        {"field file shorter than its header", [](DbSchemaBuilder& s) { s.FieldFile().clear(); }},
        {"table points past the field file", [](DbSchemaBuilder& s) { s.TableAt("Lost", 32 + 94 * 50); }},
        {"table points at the file's end", [](DbSchemaBuilder& s) { s.TableAt("End", 32 + 94 * 3); }},
        {"field name without NUL",
         [](DbSchemaBuilder& s) {
             // This fills the name of the second entry: 32 for the header, 94 for the first entry,
             // then 32 to the name. All 31 bytes are overwritten, so no terminator is left in the
             // slot.
             for (int i = 0; i < 31; ++i)
                 s.FieldFile()[32 + 94 + 32 + i] = 'n';
         }},
        {"template without NUL",
         [](DbSchemaBuilder& s) {
             // The template follows the name at 32 + 31 = 63 within an entry and is 21 bytes long.
             // The first entry is the one damaged here.
             for (int i = 0; i < 21; ++i)
                 s.FieldFile()[32 + 63 + i] = 't';
         }},
        {"a table but no field entries", [](DbSchemaBuilder& s) { s.FieldFile().resize(32); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh builder is needed for each case, because the damage stays in its bytes.
        DbSchemaBuilder schema = TwoTables();
        VN_DbFormat format;
        // The good load comes first, so that the empty state checked below is the work of the
        // refusal and not of a format that was never filled.
        ASSERT_EQ(LoadBuilt(format, schema), vn_ret::Success);
        c.damage(schema);
        EXPECT_EQ(LoadBuilt(format, schema), vn_ret::FormatMismatch);
        EXPECT_FALSE(format.IsLoaded());
        EXPECT_EQ(format.GetTableCount(), 0u);
        EXPECT_EQ(format.GetId(), 0u);
    }
}

TEST(VN_DbFormatLookup, MissingIdsAndNumbersGiveTheSharedAnswers) {
    DbSchemaBuilder schema = TwoTables();
    VN_DbFormat format;
    ASSERT_EQ(LoadBuilt(format, schema), vn_ret::Success);
    EXPECT_FALSE(format.HasTable(2));
    const VN_DbTable& none = format.GetTable(2);
    // The address is compared, not the content: a missing id is answered with one shared empty
    // table, so callers get a reference they can use without a check.
    EXPECT_EQ(&none, &VN_DbTable::Empty());
    EXPECT_EQ(none.GetId(), 0);
    EXPECT_STREQ(none.GetName(), "");
    EXPECT_EQ(none.GetFieldCount(), 0u);

    const VN_DbTable& pole = format.GetTable(3);
    EXPECT_TRUE(pole.HasField(2));
    EXPECT_FALSE(pole.HasField(3));
    // A missing number gives -1 for offset and length but a null pointer for the name, so the name
    // must be checked before it is used as text.
    EXPECT_EQ(pole.GetFieldOffset(3), -1);
    // Zero is never a valid number, as counting starts at 1.
    EXPECT_EQ(pole.GetFieldLength(0), -1);
    EXPECT_EQ(pole.GetFieldName(3), nullptr);
    EXPECT_EQ(&pole.GetField(3), &VN_FieldDef::Zero());
    EXPECT_STREQ(pole.GetField(1).GetDisplayTemplate(), "[9] 'Pole'");
    // The stored entry is kept byte for byte but for its computed record offset.
    EXPECT_EQ(pole.GetField(1).GetBytes()[2], 12);
    EXPECT_EQ(pole.GetField(1).GetRecordOffset(), 0);
}

TEST(VN_DbFormatLookup, CopiesAreDeepAndKeepTheLoadedState) {
    DbSchemaBuilder schema = TwoTables();
    VN_DbFormat format;
    ASSERT_EQ(LoadBuilt(format, schema), vn_ret::Success);
    VN_DbFormat copy(format);
    EXPECT_TRUE(copy.IsLoaded());
    EXPECT_EQ(copy.GetId(), 4242u);
    EXPECT_EQ(format.LoadFromBytes({}, {}), vn_ret::FormatMismatch);  // refused: the original is emptied
    // The copy still has its tables after the original was emptied, so the two share no state.
    EXPECT_EQ(copy.GetTableCount(), 2u);
    EXPECT_STREQ(copy.GetTable(3).GetFieldName(1), "Name");
    VN_DbFormat assigned;
    assigned = copy;
    EXPECT_TRUE(assigned.IsLoaded());
}

TEST(VN_DbTableEdit, AddReplaceAndRemoveFields) {
    VN_DbTable table(12, "T");
    VN_FieldDef::Bytes bytes{};
    bytes[2] = 8;
    bytes[0] = 99;  // another table's id: the stored copy takes this table's
    EXPECT_EQ(table.AddField(1, VN_FieldDef(bytes)), 1);
    EXPECT_EQ(table.GetField(1).GetTableId(), 12);
    bytes[2] = 9;
    table.AddField(1, VN_FieldDef(bytes));
    EXPECT_EQ(table.GetFieldLength(1), 9);
    // Link fields are kept apart from the numbered ones: the count below stays at 1 although two
    // definitions are stored.
    EXPECT_EQ(table.AddLinkField(40, VN_FieldDef(bytes)), 1);
    EXPECT_EQ(table.GetFieldCount(), 1u);
    EXPECT_EQ(table.RemoveField(1), 1);
    // Removing a field that is already gone returns 1 as well, so the result does not tell whether
    // anything was removed.
    EXPECT_EQ(table.RemoveField(1), 1);
    EXPECT_EQ(table.GetFieldCount(), 0u);
    EXPECT_EQ(table.RemoveLinkField(40), 1);
    EXPECT_EQ(table.GetLinkField(40).GetType(), 0);
    // A definition built from bytes without NULs keeps its texts inside their slots.
    VN_FieldDef::Bytes unterminated;
    unterminated.fill('x');
    const VN_FieldDef def(unterminated);
    // With no terminator in the bytes, the text ends one short of its slot: 30 of 31 characters
    // for the name and 20 of 21 for the template.
    EXPECT_EQ(std::string(def.GetName()).size(), 30u);
    EXPECT_EQ(std::string(def.GetDisplayTemplate()).size(), 20u);
}

// The folder is declared before the path taken from it, because members are initialised in the
// order of their declaration.
class VN_DbFormatFiles : public testing::Test {
  protected:
    const TempFolder m_folder{"vn_dbformat"};
    const std::string m_dir = m_folder.Path();
};

TEST_F(VN_DbFormatFiles, LoadsBothFilesOfOneBaseName) {
    DbSchemaBuilder schema = TwoTables();
    schema.WriteFiles(m_dir + "/network");
    VN_DbFormat format;
    ASSERT_EQ(format.Load((m_dir + "/network.dbg").c_str()), vn_ret::Success);
    // The path passed in ends in .dbg, but the name kept after a load ends in .fmt, the field file
    // of the pair.
    EXPECT_EQ(std::string(format.GetBaseName()), m_dir + "/network.fmt");
    EXPECT_EQ(format.GetTableCount(), 2u);
    EXPECT_TRUE(format.IsLoaded());
}

TEST_F(VN_DbFormatFiles, FailuresReportTheirCodeAndClearTheState) {
    DbSchemaBuilder schema = TwoTables();
    schema.WriteFiles(m_dir + "/good");
    DbSchemaBuilder damaged = TwoTables();
    // Byte 6 belongs to the header word of the field file, so both files open and the refusal
    // comes from their content.
    damaged.FieldFile()[6] = 1;
    damaged.WriteFiles(m_dir + "/damaged");
    DbSchemaBuilder(1).WriteFiles(m_dir + "/lonely");
    std::filesystem::remove(m_dir + "/lonely.fmt");

    const struct {
        const char* what;
        const char* path;  // under the temporary folder; null for a null path
        vn_ret rc;
        // Both open failures leave the base name empty, whereas a null path or a refused content
        // leaves some name in place. An empty base name is therefore no general sign of a failed
        // load.
        bool baseNameEmpty;
    } cases[] = {
        {"null path", nullptr, vn_ret::Refused, false},
        {"no table file", "/missing.dbg", vn_ret::OpenFailed, true},
        {"no field file", "/lonely.dbg", vn_ret::OpenFailed, true},
        {"damaged field file", "/damaged.dbg", vn_ret::FormatMismatch, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        VN_DbFormat format;
        ASSERT_EQ(format.Load((m_dir + "/good.dbg").c_str()), vn_ret::Success);
        // The string has to live until the call below is done, since only its character pointer is
        // passed on.
        const std::string path = c.path ? m_dir + c.path : "";
        EXPECT_EQ(format.Load(c.path ? path.c_str() : nullptr), c.rc);
        EXPECT_FALSE(format.IsLoaded());
        EXPECT_EQ(format.GetTableCount(), 0u);
        EXPECT_EQ(std::string(format.GetBaseName()).empty(), c.baseNameEmpty);
    }
    VN_DbFormat format;
    // A name of 300 characters is reported like a file that cannot be opened, with no code of its
    // own.
    EXPECT_EQ(format.Load(std::string(300, 'a').c_str()), vn_ret::OpenFailed);
}
