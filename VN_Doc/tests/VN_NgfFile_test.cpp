// Tests of the non-graphic record file: opening, the format id, records read by part mask, field
// decoding, the two walks and damaged files.
#include "VN_Doc/VN_NgfFile.h"

#include <gtest/gtest.h>

#include "VN_Doc/VN_DbFormat.h"
#include "VN_Doc_testing/DbSchemaBuilder.h"
#include "VN_Doc_testing/GrTestFiles.h"
#include "VN_Doc_testing/NgfTestFiles.h"
#include "kernel/MemoryProfile.h"
#include "kernel/Profile.h"
#include "kernel_testing/FileBytes.h"
#include "kernel_testing/TempFolder.h"

namespace {

using tolvan_testing::DbSchemaBuilder;
using tolvan_testing::NgfFields;
using tolvan_testing::NgfPoleFile;
using tolvan_testing::NgfPoleFormat;
using tolvan_testing::NgfTestFile;
using tolvan_testing::ReadFileBytes;
using tolvan_testing::TempFolder;
using tolvan_testing::WriteFileBytes;

namespace L = VN_NgfLayout;
using F = CZEB_File_w32;

// ---- Opening ------------------------------------------------------------------------------------------

TEST(NgfFileOpen, ANewEmptyFileOpenedForWritingGetsTheHeaderAndOpensValid) {
    TempFolder dir;
    WriteFileBytes(dir.Path("a.ngf"), "");
    VN_NgfFile ngf;
    // An empty file is accepted only because the write mode lets Open put the header in first;
    // without that, 0 bytes would fall under the 25-byte minimum that the next test checks.
    ASSERT_EQ(ngf.Open(dir.Path("a.ngf").c_str(), F::kModeWrite | F::kModeOpenExisting), vn_ret::Success);
    EXPECT_EQ(ngf.GetDbFormatId(), 0u);
    EXPECT_EQ(ngf.GetSize(), 25u);
    ngf.Close();
    // Offset 4 holds a little-endian u32 10, offset 12 a u16 9 and offset 21 two bytes 0x40. The
    // format id at 15 to 18 is still 0, which is what GetDbFormatId returned above.
    const std::vector<std::uint8_t> expected = {0x00, 0x00, 0x00, 0x00, 0x0A, 0x00, 0x00, 0x00, 0x00,
                                                0x00, 0x00, 0x00, 0x09, 0x00, 0x00, 0x00, 0x00, 0x00,
                                                0x00, 0x00, 0x00, 0x40, 0x40, 0x00, 0x00};
    EXPECT_EQ(ReadFileBytes(dir.Path("a.ngf")), expected);
}

// A 24-byte file is too short for the header. At 25 and 40 bytes the file opens whatever stands at
// 25 (0 and 7 here), but at 41 and 100 bytes the u32 there must be 25, because a record starts
// with its own offset and the first one follows the header directly.
TEST(NgfFileOpen, ChecksTheSizeAndTheFirstRecord) {
    const struct {
        std::uint32_t size;
        std::uint32_t at25;
        vn_ret expected;
    } cases[] = {
        {24, 25, vn_ret::InvalidNgfFile}, {25, 0, vn_ret::Success},  {40, 7, vn_ret::Success},
        {41, 7, vn_ret::InvalidNgfFile},  {41, 25, vn_ret::Success}, {100, 26, vn_ret::InvalidNgfFile},
    };
    TempFolder dir;
    for (const auto& c : cases) {
        NgfTestFile file(9);
        // The value goes in before the file is cut, so at sizes 24 and 25 it is lost again and
        // only the length decides.
        file.PutU32(25, c.at25);
        file.Truncate(c.size);
        WriteFileBytes(dir.Path("a.ngf"), file.Bytes());
        // The error stack is shared by all cases, and the check below expects exactly one record,
        // so errors of an earlier case must be gone before Open runs.
        ClearErrors();
        VN_NgfFile ngf;
        EXPECT_EQ(ngf.Open(dir.Path("a.ngf").c_str(), F::kModeRead), c.expected) << c.size << " " << c.at25;
        EXPECT_EQ(ngf.IsLoaded(), c.expected == vn_ret::Success);
        if (c.expected == vn_ret::Success) {
            EXPECT_EQ(ngf.GetDbFormatId(), 9u);
            EXPECT_EQ(GetErrorCount(), 0u);
        } else {
            // A refused file leaves one error that carries its path, so a message can name the
            // file.
            const auto records = theErrorStack.Snapshot();
            ASSERT_EQ(records.size(), 1u);
            EXPECT_EQ(records[0].GetId(), VN_ErrorId::InvalidNgfFile);
            EXPECT_EQ(std::string(records[0].GetData()), dir.Path("a.ngf"));
        }
    }
    // A file that cannot be opened at all is told apart from one with bad contents: OpenFailed,
    // not InvalidNgfFile.
    VN_NgfFile ngf;
    EXPECT_EQ(ngf.Open(dir.Path("missing.ngf").c_str(), F::kModeRead), vn_ret::OpenFailed);
    ClearErrors();
}

// The id lives in two places, the four bytes at offset 15 and the copy kept in the object. They
// have to change together: a write that fails must leave the kept id as it was.
TEST(NgfFileOpen, WritingTheFormatIdUpdatesTheFileAndTheKeptId) {
    TempFolder dir;
    NgfPoleFile pole;
    WriteFileBytes(dir.Path("a.ngf"), pole.file.Bytes());
    VN_NgfFile ngf;
    EXPECT_EQ(ngf.WriteDbFormatId(5), vn_ret::NotOpen);
    ASSERT_EQ(ngf.Open(dir.Path("a.ngf").c_str(), F::kModeRead | F::kModeWrite), vn_ret::Success);
    EXPECT_EQ(ngf.GetDbFormatId(), 77u);
    // Four different bytes make the byte order visible: 0x01020304 must be stored as 04 03 02 01.
    EXPECT_EQ(ngf.WriteDbFormatId(0x01020304), vn_ret::Success);
    EXPECT_EQ(ngf.GetDbFormatId(), 0x01020304u);
    ngf.Close();
    const std::vector<std::uint8_t> bytes = ReadFileBytes(dir.Path("a.ngf"));
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 15, bytes.begin() + 19),
              (std::vector<std::uint8_t>{0x04, 0x03, 0x02, 0x01}));
    // The id is overwritten in place. Record numbers are file offsets, so a header that grew would
    // make every stored number wrong.
    EXPECT_EQ(bytes.size(), pole.file.Size());

    ASSERT_EQ(ngf.Open(dir.Path("a.ngf").c_str(), F::kModeRead), vn_ret::Success);
    EXPECT_EQ(ngf.GetDbFormatId(), 0x01020304u);
    EXPECT_EQ(ngf.WriteDbFormatId(1), vn_ret::WriteFailed);  // opened without write access
    EXPECT_EQ(ngf.GetDbFormatId(), 0x01020304u);
    ClearErrors();
}

// Byte 0x82 is an e with acute accent in the common OEM code pages and 0xE9 is the same letter in
// Windows ANSI. The file keeps the OEM bytes in both passes; the setting only changes what the
// reader hands out, for plain text fields and list items alike.
TEST(NgfFileOpen, TheAnsiFontsSettingTurnsOemTextsIntoAnsi) {
    DbSchemaBuilder schema(1);
    schema.Table("T", 3).Field(1, 8, "Name").Field(4, 4, "List");
    VN_DbFormat format;
    ASSERT_EQ(format.LoadFromBytes(schema.TableFile(), schema.FieldFile()), vn_ret::Success);
    NgfTestFile file;
    // List(0) is a placeholder, because the list block is added after the record and its offset is
    // not known yet.
    const std::uint32_t r = file.AddRecord({3, NgfFields().Text(8, "Caf\x82").List(0).Bytes()});
    // The list offset sits at r + 39: 31 bytes of record header, as this record has no 18-byte
    // block, then the 8 bytes of Name.
    file.PutU32(r + 31 + 8, file.AddStringList({"\x82t\x82"}));
    TempFolder dir;
    WriteFileBytes(dir.Path("a.ngf"), file.Bytes());

    auto profile = std::make_shared<kernel::MemoryProfile>();
    // The application profile is global to the process, so the previous one is kept and put back
    // at the end for the tests that follow.
    const std::shared_ptr<kernel::Profile> previous = kernel::ApplicationProfile();
    kernel::SetApplicationProfile(profile);
    for (const int setting : {0, 1}) {
        // The setting has to be stored before Open, and each pass uses a new VN_NgfFile so that
        // nothing is carried over from the other setting.
        profile->WriteInt("Tolvan", "ANSIFonts", setting);
        VN_NgfFile ngf;
        ASSERT_EQ(ngf.Open(dir.Path("a.ngf").c_str(), F::kModeRead), vn_ret::Success);
        EXPECT_EQ(ngf.GetAnsiTexts(), setting == 1);
        VN_NgrRecord record;
        ASSERT_EQ(ngf.ReadRecord(r, record, &format, VN_NgfFile::kPartFields), vn_ret::Success);
        VN_Field name;
        ASSERT_EQ(record.GetField(1, name), vn_ret::Success);
        EXPECT_STREQ(name.GetText(), setting == 1 ? "Caf\xE9" : "Caf\x82");  // trailing blanks removed
        VN_Field list;
        ASSERT_EQ(record.GetField(2, list), vn_ret::Success);
        std::vector<CZEB_String> items;
        EXPECT_EQ(list.GetStringList(items), vn_ret::Success);
        ASSERT_EQ(items.size(), 1u);
        EXPECT_STREQ(items[0], setting == 1 ? "\xE9t\xE9" : "\x82t\x82");
    }
    kernel::SetApplicationProfile(previous);
}

// ---- Records by part mask -----------------------------------------------------------------------------

TEST(NgfFileRead, EachPartMaskFillsItsParts) {
    NgfPoleFile pole;
    const VN_DbFormat format = NgfPoleFormat();
    VN_NgfFile ngf;
    ASSERT_EQ(ngf.OpenBytes(pole.file.Bytes()), vn_ret::Success);
    // The bits choose: 0x01 the block header, 0x02 the offsets of the other blocks, 0x04 the
    // 18-byte block, 0x08 parents, 0x10 children, 0x20 links, 0x80 fields. The parts column is
    // what the record reports as filled, so 0xFF comes back as 0xBF.
    const struct {
        std::uint32_t mask;
        std::uint32_t parts;
        std::uint32_t fields;
        std::uint32_t parents;
        std::uint32_t children;
        std::uint32_t links;
    } cases[] = {
        {0x01, 0x01, 0, 0, 0, 0}, {0x02, 0x02, 0, 0, 0, 0}, {0x04, 0x04, 0, 0, 0, 0},
        {0x08, 0x08, 0, 1, 0, 0}, {0x0A, 0x0A, 0, 1, 0, 0}, {0x10, 0x10, 0, 0, 1, 0},
        {0x12, 0x12, 0, 0, 1, 0}, {0x20, 0x20, 0, 0, 0, 4}, {0x22, 0x22, 0, 0, 0, 4},
        {0x80, 0x80, 9, 0, 0, 0}, {0xFF, 0xBF, 9, 1, 1, 4},  // 0x40 names no part
    };
    for (const auto& c : cases) {
        VN_NgrRecord record;
        ASSERT_EQ(ngf.ReadRecord(pole.pole, record, &format, c.mask), vn_ret::Success) << c.mask;
        EXPECT_EQ(record.GetPartMask(), c.parts) << c.mask;
        EXPECT_EQ(record.GetFieldCount(), c.fields) << c.mask;
        EXPECT_EQ(record.GetParentCount(), c.parents) << c.mask;
        EXPECT_EQ(record.GetChildCount(), c.children) << c.mask;
        EXPECT_EQ(record.GetGraphicCount(), c.links) << c.mask;
        // A part that was not asked for keeps its zero value, so a caller must look at the part
        // mask before it takes a 0 for data.
        EXPECT_EQ(record.GetNgrNumber(), (c.mask & 0x01) != 0 ? pole.pole : 0u);
        EXPECT_EQ(record.GetExtraBytes()[17], (c.mask & 0x04) != 0 ? 0xB1 : 0x00);
        // Mask 0x20 still yields the four links although their block is found through this offset.
        // The reader follows the offset internally but shows it only when 0x02 was asked for.
        EXPECT_EQ(record.GetLinkBlockOffset() != 0, (c.mask & 0x02) != 0);
        EXPECT_EQ(record.GetName() == "Pole", (c.mask & 0x80) != 0);
    }
    VN_NgrRecord record;
    // A null format is no error here: the call succeeds and only the part mask tells that the
    // fields were left out.
    ASSERT_EQ(ngf.ReadRecord(pole.pole, record, nullptr, 0x80), vn_ret::Success);
    EXPECT_EQ(record.GetPartMask(), 0u);  // fields need a format
}

TEST(NgfFileRead, DecodesEveryKindOfField) {
    NgfPoleFile pole;
    const VN_DbFormat format = NgfPoleFormat();
    VN_NgfFile ngf;
    ASSERT_EQ(ngf.OpenBytes(pole.file.Bytes()), vn_ret::Success);
    VN_NgrRecord record;
    ASSERT_EQ(ngf.ReadRecord(pole.pole, record, &format, VN_NgfFile::kPartAll), vn_ret::Success);
    // The text form of each field in schema order: floating-point values get two decimals, list
    // items are joined with commas, and a point list is written as a flat run of x and y, so two
    // points give four numbers. The last field also shows its unit.
    const char* const texts[] = {
        "Pole 1", "-7", "2.50", "red,Blue sky,", "5,-6", "10.00,20.00,-30.00,40.00", "Y", "-3", "1.50 kN"};
    for (std::uint32_t n = 1; n <= 9; ++n) {
        VN_Field field;
        ASSERT_EQ(record.GetField(n, field), vn_ret::Success);
        // Code and position agree in this schema only because its codes run from 1 to 9 in order;
        // GetField itself goes by the position, counted from 1.
        EXPECT_EQ(field.GetCode(), n);
        EXPECT_EQ(field.GetIndex(), n);
        EXPECT_STREQ(field.GetText(), texts[n - 1]) << n;
    }
    // The same values one by one, at their schema offsets.
    for (std::uint32_t n = 1; n <= 9; ++n) {
        VN_Field field;
        // GetFieldValue takes the value straight from the file without a VN_NgrRecord, so it has
        // to arrive at the same offsets and the same decoding as ReadRecord.
        ASSERT_EQ(ngf.GetFieldValue(pole.pole, n, &format, field), vn_ret::Success);
        EXPECT_STREQ(field.GetText(), texts[n - 1]) << n;
    }
    VN_Field field;
    EXPECT_EQ(ngf.GetFieldValue(pole.customer, 1, &format, field), vn_ret::Failed);  // type 30 unknown
    // Unlike ReadRecord, which leaves the fields out, a request for a single field fails when
    // there is no format to find it with.
    EXPECT_EQ(ngf.GetFieldValue(pole.pole, 1, nullptr, field), vn_ret::Failed);

    EXPECT_EQ(record.GetParent(0), pole.transformer);
    // An id block stores only record numbers, so the type comes from the header of the record the
    // number points at.
    EXPECT_EQ(record.GetParentType(0), 20u);
    EXPECT_EQ(record.GetChild(0), pole.customer);
    EXPECT_EQ(record.GetChildType(0), 30u);
    // Parents, children and links are counted from 0, unlike fields. An index past the end gives
    // 0, which can never be a record because the file header lies there.
    EXPECT_EQ(record.GetParent(1), 0u);
    std::int32_t type = 0;
    EXPECT_EQ(record.GetGraphic(1, &type), 2000u);
    EXPECT_EQ(type, 133);
    EXPECT_EQ(record.GetGraphic(4, &type), 0u);
    std::vector<std::uint32_t> ids;
    record.GetGraphicIds(ids);
    EXPECT_EQ(ids, (std::vector<std::uint32_t>{1000, 2000, 3000, 4000}));
}

// A record number is a file offset and counts only if a record really starts there. The list tries
// the file header, the byte after a record's start, a place between two records, the end of the
// file, and a value where adding a header length in 32 bits would wrap.
TEST(NgfFileRead, ANumberThatHoldsNoRecordIsRefusedAndReported) {
    NgfPoleFile pole;
    VN_NgfFile ngf;
    VN_NgrRecord record;
    EXPECT_EQ(ngf.ReadRecord(25, record, nullptr, 1), vn_ret::NotOpen);
    ASSERT_EQ(ngf.OpenBytes(pole.file.Bytes()), vn_ret::Success);
    ASSERT_EQ(ngf.ReadRecord(pole.pole, record, nullptr, 1), vn_ret::Success);
    for (const std::uint32_t ngr : {0u, 24u, 26u, pole.transformer - 19, pole.file.Size(), 0xFFFFFFFFu}) {
        ClearErrors();
        // The copy starts out filled, so a read that cleared or half filled its target before
        // failing would show up below.
        VN_NgrRecord other = record;
        EXPECT_EQ(ngf.ReadRecord(ngr, other, nullptr, 0xFF), vn_ret::NoSuchRecord) << ngr;
        EXPECT_EQ(other.GetNgrNumber(), pole.pole);  // untouched by the failure
        const auto records = theErrorStack.Snapshot();
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].GetId(), VN_ErrorId::InvalidNgrNumber);
        EXPECT_STREQ(records[0].GetData(), "");
    }
    ClearErrors();
}

// ---- Walks --------------------------------------------------------------------------------------------

TEST(NgfFileWalk, NextFindsTheRecordStartThenSkipsTheBlocksBetweenRecords) {
    NgfPoleFile pole;
    VN_NgfFile ngf;
    ASSERT_EQ(ngf.OpenBytes(pole.file.Bytes()), vn_ret::Success);
    // Any position may be passed in. Below 25 the walk starts at the first record, and a position
    // inside a record or block leads to the next record after it. The end of the file is a normal
    // stop, while one byte further is NoSuchRecord. When no record is found, the position stays as
    // it was.
    const struct {
        std::uint32_t from;
        vn_ret rc;
        std::uint32_t to;
    } cases[] = {
        {0, vn_ret::Success, pole.pole},
        {24, vn_ret::Success, pole.pole},
        {25, vn_ret::Success, pole.transformer},
        {40, vn_ret::Success, pole.transformer},
        {pole.transformer - 1, vn_ret::Success, pole.transformer},  // inside the child id block
        {pole.transformer, vn_ret::Success, pole.customer},
        {pole.customer + 3, vn_ret::NoFurtherRecord, pole.customer + 3},
        {pole.file.Size(), vn_ret::NoFurtherRecord, pole.file.Size()},
        {pole.file.Size() + 1, vn_ret::NoSuchRecord, pole.file.Size() + 1},
    };
    for (const auto& c : cases) {
        std::uint32_t at = c.from;
        std::uint32_t type = 0;
        EXPECT_EQ(ngf.NextRecord(at, &type), c.rc) << c.from;
        EXPECT_EQ(at, c.to) << c.from;
        if (c.rc == vn_ret::Success) {
            EXPECT_EQ(type, c.to == pole.pole ? 12u : c.to == pole.transformer ? 20u : 30u);
        }
    }
}

TEST(NgfFileWalk, PreviousStepsBackOverBlocksAndStopsAtTheFirstRecord) {
    NgfPoleFile pole;
    VN_NgfFile ngf;
    ASSERT_EQ(ngf.OpenBytes(pole.file.Bytes()), vn_ret::Success);
    // From inside a record the answer is that record's own start: pole + 40 gives pole, but pole
    // itself has nothing before it. Unlike NextRecord, a start beyond the end is allowed, which
    // gives callers a way to begin at the last record.
    const struct {
        std::uint32_t from;
        vn_ret rc;
        std::uint32_t to;
    } cases[] = {
        {0xFFFFFFFF, vn_ret::Success, pole.customer},  // from beyond the end: the last record
        {pole.customer, vn_ret::Success, pole.transformer},
        {pole.transformer, vn_ret::Success, pole.pole},
        {pole.pole + 40, vn_ret::Success, pole.pole},
        {pole.pole, vn_ret::NoFurtherRecord, pole.pole},
        {10, vn_ret::NoFurtherRecord, 10},
        {30, vn_ret::Success, pole.pole},
    };
    for (const auto& c : cases) {
        std::uint32_t at = c.from;
        EXPECT_EQ(ngf.PreviousRecord(at), c.rc) << c.from;
        EXPECT_EQ(at, c.to) << c.from;
    }
}

// The walk gets from block to block by the size that belongs to each kind. With a kind it does not
// know, or a block whose own offset is not its place, it cannot tell where the next one starts. It
// then returns Failed, not NoFurtherRecord, so damage is not mistaken for the end.
TEST(NgfFileWalk, AnUnknownBlockKindOrAMisplacedBlockEndsTheWalk) {
    NgfTestFile file;
    const std::uint32_t a = file.AddRecord({1, {1, 2, 3, 4}});
    const std::uint32_t list = file.AddLongList({1});
    file.AddRecord({1, {}});
    // Each damage goes into its own copy, so either one alone must stop the walk before the second
    // record.
    NgfTestFile unknown = file;
    unknown.PutU16(list + 12, 0x0008);  // kind 8
    NgfTestFile misplaced = file;
    misplaced.PutU32(list, list + 1);
    for (NgfTestFile* damaged : {&unknown, &misplaced}) {
        VN_NgfFile ngf;
        ASSERT_EQ(ngf.OpenBytes(damaged->Bytes()), vn_ret::Success);
        std::uint32_t at = a;
        EXPECT_EQ(ngf.NextRecord(at), vn_ret::Failed);
        EXPECT_EQ(at, a);
    }
}

// ---- Damaged files ------------------------------------------------------------------------------------

struct DamageCase {
    // Also used as the test's name suffix, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    // Changes the intact file in place. It may also point pole at another record, which is then
    // the one the test reads.
    void (*damage)(NgfPoleFile&);
    vn_ret expected;
};

// Every case builds its own NgfPoleFile inside the test body, so damages do not add up.
class NgfDamageTest : public ::testing::TestWithParam<DamageCase> {};

TEST_P(NgfDamageTest, ReadsStayInsideTheFile) {
    NgfPoleFile pole;
    GetParam().damage(pole);
    const VN_DbFormat format = NgfPoleFormat();
    VN_NgfFile ngf;
    // Opening must still succeed: the cases leave the first record's own offset intact, and the
    // damage is met only when the record is read.
    ASSERT_EQ(ngf.OpenBytes(pole.file.Bytes()), vn_ret::Success);
    VN_NgrRecord record;
    EXPECT_EQ(ngf.ReadRecord(pole.pole, record, &format, VN_NgfFile::kPartAll), GetParam().expected);
    // Walking and reading every record never leaves the file either.
    std::uint32_t at = 0;
    // The bound of 100 ends the test even if a damaged block made the walk stop advancing.
    for (int guard = 0; guard < 100 && ngf.NextRecord(at) == vn_ret::Success; ++guard)
        (void)ngf.ReadRecord(at, record, &format,
                             VN_NgfFile::kPartAll);  // damaged: any code; ASan checks the reads
    ClearErrors();
}

// Kind of damage decides the result. A list, link or id block that reaches past the file fails the
// whole read with MapFailed, but an oversized payload of the record itself is cut at the file's
// end. The first case hits the Tags offset, after Name (10 bytes), Height (4) and Weight (8). In
// the second, 21 header bytes + 0xFFFFFFF0 would be 5 in 32 bits and seem to fit.
INSTANTIATE_TEST_SUITE_P(
    Files, NgfDamageTest,
    ::testing::Values(
        DamageCase{"ListOffsetPastTheEnd",
                   [](NgfPoleFile& p) { p.file.PutU32(NgfPoleFile::kPoleArea + 22, 0x7FFFFFF0); },
                   vn_ret::MapFailed},
        DamageCase{"ListPayloadPastTheEnd",
                   [](NgfPoleFile& p) { p.file.PutU32(NgfPoleFile::kFirstList + 4, 0xFFFFFFF0); },
                   vn_ret::MapFailed},
        DamageCase{"ListCountAboveItsItems",
                   [](NgfPoleFile& p) {
                       // The item count is at +19 of a list block. The payload length is unchanged
                       // and limits the reading, so the count alone cannot lead out of the block.
                       p.file.PutU16(NgfPoleFile::kFirstList + 19, 60000);  // the texts end inside the block
                   },
                   vn_ret::Success},
        DamageCase{"LinkBlockPastTheEnd",
                   [](NgfPoleFile& p) { p.file.SetRecordBlocks(p.pole, 0, 0, p.file.Size() - 5); },
                   vn_ret::MapFailed},
        DamageCase{"ParentPayloadWraps",
                   [](NgfPoleFile& p) {
                       NgfTestFile& f = p.file;
                       const std::uint32_t parents = f.AddIds(L::kKindParents, {25});
                       // The items start at +19, and 19 + 0xFFFFFFFF is 18 in 32 bits, so a
                       // wrapped sum would pass as a tiny block.
                       f.PutU32(parents + 4, 0xFFFFFFFF);
                       // An offset of 0 means no such block, so only the parent block can cause
                       // the failure.
                       f.SetRecordBlocks(p.pole, parents, 0, 0);
                   },
                   vn_ret::MapFailed},
        DamageCase{
            "RecordPayloadNear4GiB",
            [](NgfPoleFile& p) { p.file.PutU32(p.pole + 4, 0xFFFFFFF0); },  // fields read to the file's end
            vn_ret::Success},
        DamageCase{"ExtraBlockCutOff",
                   [](NgfPoleFile& p) {
                       // Bit 0 of the flags at +13 announces the 18-byte block at +15. The cut at
                       // +20 leaves just 5 of its bytes.
                       p.file.PutU16(p.customer + 13, 1);
                       p.file.Truncate(p.customer + 20);
                       // The customer is the last record, so the cut harms no other, and the test
                       // must read this one.
                       p.pole = p.customer;
                   },
                   vn_ret::MapFailed}),
    [](const auto& tp) { return std::string(tp.param.name); });

TEST(NgfFileDamage, FieldsPastTheRecordReadWithoutAValue) {
    const VN_DbFormat format = NgfPoleFormat();
    NgfTestFile file;
    // These fields take 10 + 4 = 14 bytes, so Weight, at offset 14, begins exactly where the
    // payload ends.
    const std::uint32_t r = file.AddRecord({12, NgfFields().Text(10, "Short").Long(99).Bytes()});
    file.AddRecord({12, NgfFields().Text(10, "Next").Long(1).Double(3.0).Bytes()});
    VN_NgfFile ngf;
    ASSERT_EQ(ngf.OpenBytes(file.Bytes()), vn_ret::Success);
    VN_NgrRecord record;
    ASSERT_EQ(ngf.ReadRecord(r, record, &format, VN_NgfFile::kPartFields), vn_ret::Success);
    // The count comes from the schema, not from the payload, so callers still see all nine fields
    // of a short record.
    ASSERT_EQ(record.GetFieldCount(), 9u);
    VN_Field weight;
    EXPECT_EQ(record.GetField(3, weight), vn_ret::Success);
    EXPECT_STREQ(weight.GetText(), "0.00");  // not the next record's bytes
    VN_Field flag;
    EXPECT_EQ(record.GetField(7, flag), vn_ret::Success);
    EXPECT_STREQ(flag.GetText(), " ");  // neither Y nor N
}

TEST(NgfFileDamage, TheWalkStepsOverAPayloadNear4GiBWithoutWrapping) {
    NgfTestFile file;
    const std::uint32_t r = file.AddRecord({1, {}});
    file.AddRecord({1, {}});
    // 31 + 0xFFFFFFE1 is 0x100000000, whose low 32 bits are 0. A sum kept in 32 bits would
    // therefore not move the walk forward, while a wider one puts the block's end far beyond the
    // file.
    file.PutU32(r + 4, 0xFFFFFFFF - 30);  // r + 31 + payload wraps in 32 bits to just after r
    VN_NgfFile ngf;
    ASSERT_EQ(ngf.OpenBytes(file.Bytes()), vn_ret::Success);
    std::uint32_t at = r;
    // The second record is not reached, since the first claims all the space after it; this counts
    // as the end of the walk, not as Failed.
    EXPECT_EQ(ngf.NextRecord(at), vn_ret::NoFurtherRecord);
    EXPECT_EQ(at, r);
}

}  // namespace
