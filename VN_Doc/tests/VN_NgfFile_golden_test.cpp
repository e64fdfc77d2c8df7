// Golden bytes of the non-graphic record file (".ngf"): a header and two records with their list, link
// and id blocks written out in hex at the offsets of docs/ngf-format.md, read through VN_NgfFile into
// VN_NgrRecord and VN_Field, and the header bytes its writers produce.
#include <gtest/gtest.h>

#include <vector>

#include "VN_Doc/VN_DbFormat.h"
#include "VN_Doc/VN_NgfFile.h"
#include "VN_Doc_testing/DbSchemaBuilder.h"
#include "VN_Doc_testing/GoldenBytes.h"
#include "kernel_testing/TempFolder.h"

namespace {

using tolvan_testing::DbSchemaBuilder;
using tolvan_testing::GoldenFile;
using tolvan_testing::GoldenRun;
using tolvan_testing::SameBytes;

using F = CZEB_File_w32;

constexpr std::uint8_t EE = 0xEE;  // a byte the reader does not read

// The 25-byte header of a new file, with the format id at 15.
std::vector<GoldenRun> HeaderRuns(std::uint8_t formatId) {
    return {
        {0, {0x00, 0x00, 0x00, 0x00}},       // u32 0
        {4, {0x0A, 0x00, 0x00, 0x00}},       // u32 10
        {12, {0x09, 0x00}},                  // u16 9
        {15, {formatId, 0x00, 0x00, 0x00}},  // u32 database format id
        {21, {0x40, 0x40}},
    };
}

// Record 25 of table 12 with the 18-byte block, two lists, three link slots, a parent and a child: record
// 273 of table 20.
std::vector<std::uint8_t> GoldenRecords() {
    std::vector<GoldenRun> runs = HeaderRuns(77);
    const std::vector<GoldenRun> blocks = {
        // Record 25: the block header.
        {25, {0x19, 0x00, 0x00, 0x00}},  // u32 own offset 25
        {29, {0x27, 0x00, 0x00, 0x00}},  // u32 payload 39
        {33, {0x0C, 0x00, 0x00, 0x00}},  // u32 record type 12
        {37, {0x01}},                    // u8 kind 1: record
        {38, {0x01, 0x03}},              // u16 flags: bit 0 the 18-byte block, bits 8-11 the number 3
        // The 18-byte block at 40.
        {40,
         {0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8, 0xA9, 0xAA, 0xAB, 0xAC, 0xAD, 0xAE, 0xAF, 0xB0,
          0xB1, 0xB2}},
        // The 16-byte block at 58.
        {58, {0xDF, 0x00, 0x00, 0x00}},  // u32 parent block 223
        {62, {0xFA, 0x00, 0x00, 0x00}},  // u32 child block 250
        {66, {0xB0, 0x00, 0x00, 0x00}},  // u32 link block 176
        {70, {EE, EE, EE, EE}},          // not read
        // The field area at 74, at the schema's record offsets.
        {74, {0x50, 0x4F, 0x4C, 0x45, 0x20, 0x31, 0x20, 0x20}},  // +0 Name "POLE 1", blank-padded
        {82, {0xF4, 0xFF, 0xFF, 0xFF}},                          // +8 Height i32 -12
        {86, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04, 0x40}},  // +12 Weight f64 2.5
        {94, {0x71, 0x00, 0x00, 0x00}},                          // +20 Tags: the list block at 113
        {98, {0x79}},                                            // +24 Ok 'y'
        {99, {0xFE, 0xFF}},                                      // +25 Count i16 -2
        {101, {0x00, 0x00, 0x00, 0x3F}},                         // +27 Ratio f32 0.5
        {105, {0x8B, 0x00, 0x00, 0x00}},                         // +31 Points: the list block at 139
        {109, {0x00, 0x00, 0x00, 0x00}},                         // +35 Ids: 0, an empty list
        // String list block at 113.
        {113, {0x71, 0x00, 0x00, 0x00}},        // own offset
        {117, {0x05, 0x00, 0x00, 0x00}},        // payload 5
        {125, {0x04}},                          // kind 4: list
        {128, {EE, EE, EE, EE}},                // not read
        {132, {0x02, 0x00}},                    // u16 item count 2
        {134, {0x41, 0x42, 0x00, 0x43, 0x00}},  // "AB", "C"
        // Point list block at 139.
        {139, {0x8B, 0x00, 0x00, 0x00}},  // own offset
        {143, {0x10, 0x00, 0x00, 0x00}},  // payload 16
        {151, {0x04}},                    // kind 4: list
        {158, {0x02, 0x00}},              // item count 2
        {160,
         {0x0A, 0x00, 0x00, 0x00, 0x14, 0x00, 0x00, 0x00,    // (10, 20)
          0xE2, 0xFF, 0xFF, 0xFF, 0x28, 0x00, 0x00, 0x00}},  // (-30, 40)
        // Link block at 176.
        {176, {0xB0, 0x00, 0x00, 0x00}},                                  // own offset
        {180, {0x12, 0x00, 0x00, 0x00}},                                  // payload 18: three items
        {188, {0x02}},                                                    // kind 2: links
        {191, {EE, EE, EE, EE, EE, EE, EE, EE, EE, EE, EE, EE, EE, EE}},  // not read
        {205, {0x80, 0x00, 0x00, 0x10, 0x00, 0x00}},                      // type 128, Gr# 0x1000
        {211, {0x00, 0x00, 0xE7, 0x03, 0x00, 0x00}},                      // type 0: an empty slot
        {217, {0x85, 0x00, 0x00, 0x20, 0x00, 0x00}},                      // type 133, Gr# 0x2000
        // Parent id block at 223.
        {223, {0xDF, 0x00, 0x00, 0x00}},                          // own offset
        {227, {0x08, 0x00, 0x00, 0x00}},                          // payload 8: two items
        {235, {0x10}},                                            // kind 16: parents
        {238, {EE, EE, EE, EE}},                                  // not read
        {242, {0x11, 0x01, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}},  // Ngr# 273, an empty slot
        // Child id block at 250.
        {250, {0xFA, 0x00, 0x00, 0x00}},  // own offset
        {254, {0x04, 0x00, 0x00, 0x00}},  // payload 4
        {262, {0x20}},                    // kind 32: children
        {265, {EE, EE, EE, EE}},          // not read
        {269, {0x11, 0x01, 0x00, 0x00}},  // Ngr# 273
        // Record 273 of table 20, no 18-byte block and no other blocks.
        {273, {0x11, 0x01, 0x00, 0x00}},  // own offset
        {277, {0x04, 0x00, 0x00, 0x00}},  // payload 4
        {281, {0x14, 0x00, 0x00, 0x00}},  // record type 20
        {285, {0x01}},                    // kind 1
        {304, {0x43, 0x55, 0x20, 0x20}},  // field area at 273 + 31: Kind "CU"
    };
    runs.insert(runs.end(), blocks.begin(), blocks.end());
    return GoldenFile(308, runs);
}

VN_DbFormat PoleSchema() {
    DbSchemaBuilder schema(77);
    schema.Table("Pole", 12)
        .Field(1, 8, "Name")
        .Field(2, 4, "Height")
        .Field(3, 8, "Weight")
        .Field(4, 4, "Tags")
        .Field(7, 1, "Ok")
        .Field(8, 2, "Count")
        .Field(9, 4, "Ratio")
        .Field(6, 4, "Points")
        .Field(5, 4, "Ids");
    schema.Table("Cable", 20).Field(1, 4, "Kind");
    VN_DbFormat format;
    EXPECT_EQ(format.LoadFromBytes(schema.TableFile(), schema.FieldFile()), vn_ret::Success);
    return format;
}

VN_Field FieldOf(const VN_NgrRecord& record, std::uint32_t n) {
    VN_Field field;
    EXPECT_EQ(record.GetField(n, field), vn_ret::Success) << n;
    return field;
}

TEST(NgfFileGolden, ReadsRecordsAndTheirBlocksAtTheirOffsets) {
    const VN_DbFormat format = PoleSchema();
    tolvan_testing::TempFolder dir;
    dir.Write("golden.ngf", GoldenRecords());
    VN_NgfFile ngf;
    ASSERT_EQ(ngf.Open(dir.Path("golden.ngf").c_str(), F::kModeRead), vn_ret::Success);
    EXPECT_EQ(ngf.GetDbFormatId(), 77u);

    VN_NgrRecord r;
    ASSERT_EQ(ngf.ReadRecord(25, r, &format, VN_NgfFile::kPartAll), vn_ret::Success);
    EXPECT_EQ(r.GetNgrNumber(), 25u);
    EXPECT_EQ(r.GetPayloadLength(), 39u);
    EXPECT_EQ(r.GetRecordType(), 12u);
    EXPECT_EQ(r.GetKind(), 1);
    EXPECT_EQ(r.GetFlags(), 0x0301);
    EXPECT_TRUE(r.HasExtraBlock());
    EXPECT_EQ(r.GetShownNumber(), 3u);
    EXPECT_EQ(r.GetExtraBytes().front(), 0xA1);
    EXPECT_EQ(r.GetExtraBytes().back(), 0xB2);
    EXPECT_EQ(r.GetParentBlockOffset(), 223u);
    EXPECT_EQ(r.GetChildBlockOffset(), 250u);
    EXPECT_EQ(r.GetLinkBlockOffset(), 176u);
    EXPECT_STREQ(r.GetName(), "Pole");
    EXPECT_EQ(r.GetParents(), (std::vector<std::uint32_t>{273, 20}));
    EXPECT_EQ(r.GetChildren(), (std::vector<std::uint32_t>{273, 20}));
    EXPECT_EQ(r.GetLinks(), (std::vector<VN_NgrLink>{{128, 0x1000}, {133, 0x2000}}));

    ASSERT_EQ(r.GetFieldCount(), 9u);
    EXPECT_STREQ(FieldOf(r, 1).GetText(), "POLE 1");
    std::int32_t height = 0;
    EXPECT_EQ(FieldOf(r, 2).GetLong(height), vn_ret::Success);
    EXPECT_EQ(height, -12);
    double weight = 0;
    EXPECT_EQ(FieldOf(r, 3).GetDouble(weight), vn_ret::Success);
    EXPECT_EQ(weight, 2.5);
    std::vector<CZEB_String> tags;
    EXPECT_EQ(FieldOf(r, 4).GetStringList(tags), vn_ret::Success);
    ASSERT_EQ(tags.size(), 2u);
    EXPECT_STREQ(tags[0], "AB");
    EXPECT_STREQ(tags[1], "C");
    char ok = 0;
    EXPECT_EQ(FieldOf(r, 5).GetFlag(ok), vn_ret::Success);
    EXPECT_EQ(ok, 'Y');
    std::int16_t count = 0;
    EXPECT_EQ(FieldOf(r, 6).GetShort(count), vn_ret::Success);
    EXPECT_EQ(count, -2);
    float ratio = 0;
    EXPECT_EQ(FieldOf(r, 7).GetFloat(ratio), vn_ret::Success);
    EXPECT_EQ(ratio, 0.5f);
    std::vector<double> points;
    EXPECT_EQ(FieldOf(r, 8).GetPointList(points), vn_ret::Success);
    EXPECT_EQ(points, (std::vector<double>{10, 20, -30, 40}));
    std::vector<std::int32_t> ids;
    EXPECT_EQ(FieldOf(r, 9).GetLongList(ids), vn_ret::Success);
    EXPECT_TRUE(ids.empty());

    // The record as attribute fields: Ngr#, type, 18-byte block, shown number, parent and its list, child
    // and its list, the two links and their list, then the nine database fields.
    std::vector<VN_Field> fields;
    ASSERT_EQ(r.GetFields(fields, &format), vn_ret::Success);
    std::vector<std::uint32_t> codes;
    for (const VN_Field& f : fields)
        codes.push_back(f.GetCode());
    EXPECT_EQ(codes, (std::vector<std::uint32_t>{10, 11, 12, 13, 14, 15, 16, 17, 18, 18,
                                                 19, 1,  2,  3,  4,  7,  8,  9,  6,  5}));
    std::int32_t number = 0;
    EXPECT_EQ(fields[3].GetLong(number), vn_ret::Success);
    EXPECT_EQ(number, 3);
    std::vector<std::int32_t> links;
    EXPECT_EQ(fields[10].GetLongList(links), vn_ret::Success);
    EXPECT_EQ(links, (std::vector<std::int32_t>{0x1000, 128, 0x2000, 133}));

    VN_Field kind;
    ASSERT_EQ(ngf.GetFieldValue(273, 1, &format, kind), vn_ret::Success);
    EXPECT_STREQ(kind.GetText(), "CU");

    // The walk steps over the list, link and id blocks by their kinds' sizes.
    std::uint32_t ngr = 25;
    std::uint32_t type = 0;
    EXPECT_EQ(ngf.NextRecord(ngr, &type), vn_ret::Success);
    EXPECT_EQ(ngr, 273u);
    EXPECT_EQ(type, 20u);
    EXPECT_EQ(ngf.NextRecord(ngr), vn_ret::NoFurtherRecord);
    ngr = 273;
    EXPECT_EQ(ngf.PreviousRecord(ngr, &type), vn_ret::Success);
    EXPECT_EQ(ngr, 25u);
    EXPECT_EQ(type, 12u);
}

TEST(NgfFileGolden, TheWritersProduceTheHeaderBytes) {
    tolvan_testing::TempFolder dir;
    dir.Write("new.ngf", "");
    VN_NgfFile ngf;
    ASSERT_EQ(ngf.Open(dir.Path("new.ngf").c_str(), F::kModeWrite | F::kModeOpenExisting), vn_ret::Success);
    EXPECT_TRUE(SameBytes(dir.Read("new.ngf"), GoldenFile(25, HeaderRuns(0))));
    ASSERT_EQ(ngf.WriteDbFormatId(77), vn_ret::Success);
    ngf.Close();
    EXPECT_TRUE(SameBytes(dir.Read("new.ngf"), GoldenFile(25, HeaderRuns(77))));
}

}  // namespace
