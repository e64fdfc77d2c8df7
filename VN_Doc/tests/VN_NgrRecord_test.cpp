// Tests of the non-graphic record's attribute fields: the computed codes 10 to 19 and their labels,
// followed by the database fields.
#include "VN_Doc/VN_NgrRecord.h"

#include <string>

#include <gtest/gtest.h>

#include "VN_Doc/VN_DbFormat.h"
#include "VN_Doc/VN_NgfFile.h"
#include "VN_Doc_testing/NgfTestFiles.h"

namespace {

using tolvan_testing::NgfPoleFile;
using tolvan_testing::NgfPoleFormat;

// Each test gets a new file with one pole record, its schema and an open VN_NgfFile. The mask
// given to Read picks the parts of the record that are loaded, and the tests then check which
// attribute codes those parts yield. m_data is declared before m_ngf, so the bytes are destroyed
// after the file object that was opened on them.
class NgrRecordTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_EQ(m_ngf.OpenBytes(m_data.file.Bytes()), vn_ret::Success); }

    VN_NgrRecord Read(std::uint32_t mask, const VN_DbFormat* format) {
        VN_NgrRecord record;
        // EXPECT, because gtest's ASSERT macros only compile in functions returning void; after a
        // failed read the test goes on with the record as it stands.
        EXPECT_EQ(m_ngf.ReadRecord(m_data.pole, record, format, mask), vn_ret::Success);
        return record;
    }
    // Order and repeats are kept, so one comparison checks both the sequence of codes and how
    // often a code comes.
    static std::vector<std::uint32_t> Codes(const std::vector<VN_Field>& fields) {
        std::vector<std::uint32_t> codes;
        for (const VN_Field& f : fields)
            codes.push_back(f.GetCode());
        return codes;
    }

    NgfPoleFile m_data;
    VN_DbFormat m_format = NgfPoleFormat();
    VN_NgfFile m_ngf;
};

TEST_F(NgrRecordTest, TheHeaderAloneGivesTheFourHeaderFields) {
    const VN_NgrRecord record = Read(VN_NgfFile::kPartHeader, &m_format);
    std::vector<VN_Field> fields;
    ASSERT_EQ(record.GetFields(fields, &m_format), vn_ret::Success);
    ASSERT_EQ(Codes(fields), (std::vector<std::uint32_t>{10, 11, 12, 13}));
    EXPECT_STREQ(fields[0].GetText(), "25");
    EXPECT_STREQ(fields[1].GetText(), "[12]");  // no name: the fields were not read
    EXPECT_STREQ(fields[2].GetText(), "Y");     // the 18-byte block is present
    EXPECT_STREQ(fields[3].GetText(), "3");     // flag bits 8 to 11
    for (const VN_Field& f : fields)
        EXPECT_EQ(f.GetIndex(), 0u);
}

TEST_F(NgrRecordTest, EverythingGivesConnectionsLinksAndThenTheDatabaseFields) {
    const VN_NgrRecord record = Read(VN_NgfFile::kPartAll, &m_format);
    std::vector<VN_Field> fields;
    ASSERT_EQ(record.GetFields(fields, &m_format), vn_ret::Success);
    // Thirteen computed fields come first (10 to 17 once each, 18 four times, 19 once), then the
    // nine database fields, 22 in all. The first database field is therefore at position 13.
    EXPECT_EQ(Codes(fields), (std::vector<std::uint32_t>{10, 11, 12, 13, 14, 15, 16, 17, 18, 18, 18,
                                                         18, 19, 1,  2,  3,  4,  5,  6,  7,  8,  9}));
    const struct {
        std::size_t index;
        std::string text;
    } shown[] = {
        {1, "[12] Pole"},
        {4, "[20] Transformer"},  // the parent's type and its name
        {5, std::to_string(m_data.transformer)},
        {6, "[30]"},  // the child's type is not in the schema
        {8, "Line"},
        {9, "Stub Box"},
        {10, "[140] Duct"},  // the record table's link field of that type code
        {13, "Pole 1"},
    };
    for (const auto& s : shown)
        EXPECT_EQ(std::string(fields[s.index].GetText()), s.text) << s.index;
    EXPECT_STREQ(fields[11].GetText(), "4000");  // type 150 has no name: the Gr# itself
    std::vector<std::int32_t> links;
    EXPECT_EQ(fields[12].GetLongList(links), vn_ret::Success);
    // Each link is a pair of Gr# and type code, so four links give eight values. The pair 3000,
    // 140 is the one labelled "[140] Duct" above.
    EXPECT_EQ(links, (std::vector<std::int32_t>{1000, 128, 2000, 133, 3000, 140, 4000, 150}));
}

// The record is read with the format, but GetFields gets none. The third link must then fall back
// to its own Gr#, 3000, and not repeat "Stub Box" from the second.
TEST_F(NgrRecordTest, WithoutAFormatNoLinkTakesTheLabelOfTheLinkBeforeIt) {
    const VN_NgrRecord record = Read(VN_NgfFile::kPartAll, &m_format);
    std::vector<VN_Field> fields;
    ASSERT_EQ(record.GetFields(fields, nullptr), vn_ret::Success);
    ASSERT_EQ(fields.size(), 22u);
    EXPECT_STREQ(fields[9].GetText(), "Stub Box");
    EXPECT_STREQ(fields[10].GetText(), "3000");
    EXPECT_STREQ(fields[11].GetText(), "4000");
    EXPECT_STREQ(fields[4].GetText(), std::to_string(m_data.transformer).c_str());  // no type label
}

TEST_F(NgrRecordTest, TheBlockOfOffsetsAloneGivesEmptyConnectionLists) {
    const VN_NgrRecord record = Read(VN_NgfFile::kPartHeader | VN_NgfFile::kPartBlockLinks, &m_format);
    std::vector<VN_Field> fields;
    ASSERT_EQ(record.GetFields(fields, &m_format), vn_ret::Success);
    // Codes 14, 16 and 18 come once per entry and vanish when no entries were read, while the list
    // codes 15, 17 and 19 stay, with empty lists.
    ASSERT_EQ(Codes(fields), (std::vector<std::uint32_t>{10, 11, 12, 13, 15, 17, 19}));
    for (std::size_t i = 4; i < 7; ++i) {
        std::vector<std::int32_t> list;
        EXPECT_EQ(fields[i].GetLongList(list), vn_ret::Success);
        EXPECT_TRUE(list.empty());
    }
}

TEST_F(NgrRecordTest, WithoutTheHeaderTheFieldsAreRefused) {
    const VN_NgrRecord record = Read(VN_NgfFile::kPartFields, &m_format);
    // Cleared after the read, so that the single record expected below can only come from
    // GetFields. The error stack outlives the test, hence the second clear at the end.
    ClearErrors();
    std::vector<VN_Field> fields;
    EXPECT_EQ(record.GetFields(fields, &m_format), vn_ret::NoSuchRecord);
    EXPECT_TRUE(fields.empty());
    const auto records = theErrorStack.Snapshot();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].GetId(), VN_ErrorId::InvalidNgrNumber);
    EXPECT_STREQ(records[0].GetModule(), "ngr");
    ClearErrors();
}

TEST_F(NgrRecordTest, AccessorsStayInsideTheirVectors) {
    VN_NgrRecord record = Read(VN_NgfFile::kPartAll, &m_format);
    VN_Field field;
    // GetField counts from 1: with nine fields, 0 and 10 lie just outside.
    EXPECT_EQ(record.GetField(0, field), vn_ret::NothingFound);
    EXPECT_EQ(record.GetField(10, field), vn_ret::NothingFound);
    ASSERT_EQ(record.GetField(1, field), vn_ret::Success);
    EXPECT_STREQ(field.GetText(), "Pole 1");
    EXPECT_EQ(record.GetParent(0), m_data.transformer);
    // GetParent counts parents from 0, while GetParents returns flat pairs of Gr# and type. Index
    // 1 is thus a missing second parent and gives 0, not the type 20.
    EXPECT_EQ(record.GetParent(1), 0u);
    EXPECT_EQ(record.GetChild(7), 0u);
    EXPECT_EQ(record.GetParents(), (std::vector<std::uint32_t>{m_data.transformer, 20}));

    VN_NgrRecord copy;
    record.CopyTo(copy);
    EXPECT_EQ(copy.GetFieldCount(), 9u);
    EXPECT_EQ(copy.GetLinks(), record.GetLinks());
    EXPECT_EQ(copy.GetName(), "Pole");
    // Overwriting the source shows that the copy shares nothing with it.
    record = VN_NgrRecord();
    EXPECT_EQ(copy.GetGraphicCount(), 4u);  // copies are deep
}

}  // namespace
