// Golden bytes of the records database schema: a table file (".idx") and a field file (".fmt") written
// out in hex at the offsets of docs/schema-format.md and loaded through VN_DbFormat.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VN_Doc/VN_DbFormat.h"
#include "VN_Doc_testing/GoldenBytes.h"
#include "kernel_testing/TempFolder.h"

namespace {

using tolvan_testing::GoldenFile;
using tolvan_testing::GoldenRun;
using tolvan_testing::SameBytes;

constexpr std::uint8_t EE = 0xEE;  // a byte the loader does not read

// Three table entries: one that defines no table, "Pole" from field entry 0 and a name that fills its
// 30 bytes from field entry 3.
std::vector<std::uint8_t> GoldenTableFile() {
    const std::vector<GoldenRun> runs = {
        {0, {0x4D, 0x00, 0x00, 0x00}},  // u32 format id 77
        {4, {EE, EE}},                  // not read
        {6, {0x40, 0x40}},              // u16 0x4040
        {8, {EE, EE, EE, EE}},          // not read
        // Entry 0 at 32: offset -1, no table.
        {32, {0xFF, 0xFF, 0xFF, 0xFF}},                    // i32 first field entry
        {36, {EE, EE}},                                    // not read
        {38, {0x75, 0x6E, 0x75, 0x73, 0x65, 0x64, 0x00}},  // name "unused"
        // Entry 1 at 68.
        {68, {0x20, 0x00, 0x00, 0x00}},        // field entry at 32: entry 0
        {74, {0x50, 0x6F, 0x6C, 0x65, 0x00}},  // name "Pole"
        // Entry 2 at 104.
        {104, {0x3A, 0x01, 0x00, 0x00}},  // field entry at 314: entry 3
        // The name "Underground cables in ducts 12": all 30 bytes, no NUL.
        {110, {0x55, 0x6E, 0x64, 0x65, 0x72, 0x67, 0x72, 0x6F, 0x75, 0x6E, 0x64, 0x20, 0x63, 0x61, 0x62,
               0x6C, 0x65, 0x73, 0x20, 0x69, 0x6E, 0x20, 0x64, 0x75, 0x63, 0x74, 0x73, 0x20, 0x31, 0x32}},
    };
    return GoldenFile(32 + 3 * 36, runs);
}

// Field entries 0 to 2 of table 12 (a string, a link field, a long), 3 and 4 of table 20 (a double, a
// Y/N flag). Entry 0 carries bytes the loader keeps without reading them.
std::vector<std::uint8_t> GoldenFieldFile() {
    const std::vector<GoldenRun> runs = {
        {0, {0x4D, 0x00, 0x00, 0x00}},  // u32 format id 77
        {4, {EE, EE}},                  // not read
        {6, {0x00, 0x00}},              // u16 0, the other accepted word
        // Entry 0 at 32.
        {32, {0x0C, 0x00}},  // u16 table id 12
        {34, {0x0A}},        // u8 length 10
        {35, {EE}},          // not read
        {36, {0xEF, 0xBE}},  // u16 record offset, replaced
        {38,
         {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C,  // carried
          0x0D, 0x0E, 0x0F, 0x10}},                                                //
        {54, {0x01}},                                                              // u8 type 1: string
        {55, {0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19}},              // carried
        {64, {0x4E, 0x61, 0x6D, 0x65, 0x00}},                                      // name "Name"
        {116, {0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2A}},       // carried
        // Entry 1 at 126: a link field of type code 129.
        {126, {0x0C, 0x00, 0xFF}},                                            // table 12, length 255
        {148, {0x81}},                                                        // type code 129
        {158, {0x4C, 0x69, 0x6E, 0x65, 0x20, 0x6C, 0x69, 0x6E, 0x6B, 0x00}},  // name "Line link"
        // Entry 2 at 220.
        {220, {0x0C, 0x00, 0x04}},                          // table 12, length 4
        {242, {0x02}},                                      // type 2: long
        {252, {0x48, 0x65, 0x69, 0x67, 0x68, 0x74, 0x00}},  // name "Height"
        {283, {0x39, 0x20, 0x6D, 0x00}},                    // template "9 m"
        // Entry 3 at 314.
        {314, {0x14, 0x00, 0x08}},                          // table 20, length 8
        {336, {0x03}},                                      // type 3: double
        {346, {0x4C, 0x65, 0x6E, 0x67, 0x74, 0x68, 0x00}},  // name "Length"
        // Entry 4 at 408.
        {408, {0x14, 0x00, 0x01}},              // table 20, length 1
        {430, {0x07}},                          // type 7: Y/N flag
        {440, {0x4C, 0x69, 0x76, 0x65, 0x00}},  // name "Live"
    };
    return GoldenFile(32 + 5 * 94, runs);
}

struct FieldCase {
    std::uint16_t table;
    std::uint32_t number;
    const char* name;
    std::uint8_t type;
    std::int32_t offset;
    std::int32_t length;
    const char* displayTemplate;
};

TEST(DbFormatGolden, LoadsTablesAndFieldsFromTheirOffsets) {
    tolvan_testing::TempFolder dir;
    dir.Write("golden.idx", GoldenTableFile());
    dir.Write("golden.fmt", GoldenFieldFile());
    VN_DbFormat format;
    ASSERT_EQ(format.Load(dir.Path("golden.fmt").c_str()), vn_ret::Success);

    EXPECT_EQ(format.GetId(), 77u);
    EXPECT_EQ(format.GetTableCount(), 2u);
    EXPECT_STREQ(format.GetTable(12).GetName(), "Pole");
    EXPECT_STREQ(format.GetTable(20).GetName(), "Underground cables in ducts 1");  // 29 characters kept
    EXPECT_EQ(format.GetTable(12).GetFieldCount(), 2u);
    EXPECT_EQ(format.GetTable(20).GetFieldCount(), 2u);

    // The running offset grows by each field's room; the link field takes none.
    const FieldCase cases[] = {
        {12, 1, "Name", 1, 0, 10, ""},
        {12, 2, "Height", 2, 10, 4, "9 m"},
        {20, 1, "Length", 3, 0, 8, ""},
        {20, 2, "Live", 7, 8, 1, ""},
    };
    for (const FieldCase& c : cases) {
        const VN_DbTable& table = format.GetTable(c.table);
        const VN_FieldDef& def = table.GetField(c.number);
        EXPECT_STREQ(def.GetName(), c.name) << c.table << "/" << c.number;
        EXPECT_EQ(def.GetType(), c.type) << c.name;
        EXPECT_EQ(def.GetTableId(), c.table) << c.name;
        EXPECT_EQ(table.GetFieldOffset(c.number), c.offset) << c.name;
        EXPECT_EQ(table.GetFieldLength(c.number), c.length) << c.name;
        EXPECT_STREQ(def.GetDisplayTemplate(), c.displayTemplate) << c.name;
    }
    const VN_FieldDef& link = format.GetTable(12).GetLinkField(129);
    EXPECT_TRUE(link.IsLinkField());
    EXPECT_STREQ(link.GetName(), "Line link");

    // Entry 0 is kept byte for byte, with the record offset computed at load (0) in place of 0xBEEF.
    const std::vector<std::uint8_t> fields = GoldenFieldFile();
    std::vector<std::uint8_t> entry(fields.begin() + 32, fields.begin() + 32 + 94);
    entry[4] = 0x00;
    entry[5] = 0x00;
    const VN_FieldDef::Bytes& kept = format.GetTable(12).GetField(1).GetBytes();
    EXPECT_TRUE(SameBytes(kept, entry));
}

}  // namespace
