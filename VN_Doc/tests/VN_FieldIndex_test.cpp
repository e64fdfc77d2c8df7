// Tests of the field indexes the query engine builds and searches through the document: where an index is
// found or built, what its keys are, and that a build that fails midway leaves nothing a search would use.
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TolvanCore/CZEB_ErrorStack.h"
#include "TolvanCore/CZEB_FaultFileSystem.h"
#include "VN_Doc/VN_Document.h"
#include "VN_Doc/VN_IndexFile.h"
#include "VN_Doc/VN_KeyValue.h"
#include "VN_Doc_testing/DocumentTestSet.h"
#include "VN_Doc_testing/HitTraceTestSet.h"
#include "kernel_testing/FileBytes.h"
#include "kernel_testing/TempFolder.h"

namespace {

using tolvan_testing::GrLine;
using tolvan_testing::HitTraceTestSet;
using tolvan_testing::NgfFields;
using tolvan_testing::PoleFields;
using tolvan_testing::ReadFileBytes;
using tolvan_testing::TempFolder;
using tolvan_testing::WriteFileBytes;

constexpr std::uint16_t kPole = HitTraceTestSet::kPole;
constexpr std::uint16_t kCable = HitTraceTestSet::kCable;

// A key value of field n of the pole table, with the operator.
template <typename Value, typename T>
Value PoleKey(const VN_DbFormat& format, std::int32_t n, T value, std::uint32_t op = VN_OpEqual) {
    // The field number and the record offset tell which index the key belongs to, and the value
    // and operator tell which entries match. Both parts are needed: a key without its field could
    // not be matched to an index.
    Value key(value);
    key.SetFieldNumber(n);
    key.SetFieldOffset(format.GetTable(kPole).GetField(static_cast<std::uint32_t>(n)).GetRecordOffset());
    key.SetOperator(op);
    return key;
}

// Makes a criterion with a single condition. The operator inside the value decides whether it
// selects equal keys, greater ones or every entry.
VN_IndexCriterion CriterionOf(const VN_KeyValue& value) {
    VN_ValueList values;
    values.Add(value);
    VN_IndexCriterion criterion;
    criterion.SetValues(values);
    return criterion;
}

// Search results come in key order and the record numbers in the order of adding, so both sides
// are sorted wherever only the set of records matters.
std::vector<std::uint32_t> Sorted(std::vector<std::uint32_t> v) {
    std::sort(v.begin(), v.end());
    return v;
}

// Records the key bytes of every entry met.
class KeyCollector : public VN_IndexCriterion {
  public:
    vn_ret VisitEntry(const VN_IndexEntry& entry) override {
        // The length is passed along, so NUL bytes inside or at the end of a key are kept and can
        // be compared.
        keys.emplace_back(reinterpret_cast<const char*>(entry.key), entry.keyLength);
        // Handing the entry on to the base class keeps the normal result list filled, so one
        // search yields both the keys and the records.
        return VN_IndexCriterion::VisitEntry(entry);
    }
    std::vector<std::string> keys;
};

// A set with two poles (and a cable) opened through a logging file system.
class FieldIndexTest : public ::testing::Test {
  protected:
    // Elements and records must be added before this call, since it writes the files and then
    // opens them. The format set here is the one used when a test passes null, and clearing the
    // log makes the later counts start after the open. A failed assertion leaves only this
    // function, not the test.
    void Open(HitTraceTestSet::Files files = {}) {
        ClearErrors();
        set.Write(files);
        ASSERT_EQ(doc.OpenFileSet(set.PathOf("grf").c_str(), VN_Document::kOpenDrawing), vn_ret::Success);
        doc.SetDbFormat(&format);
        fs.ClearCalls();
    }
    // The cable lies between the two poles, so a build that did not check the record type would
    // index it. The blanks after "Pine" are there for the test of trailing blanks, and only the
    // pine gets a tag list.
    void AddPoles() {
        const std::uint32_t tags = set.Records().AddStringList({"red", "blue"});
        pine = set.AddRecord(kPole, PoleFields("Pine   ", 12, 2.5, 1999, 1.5f, 'Y', tags));
        cable = set.AddRecord(kCable, NgfFields().Text(6, "LV").Bytes());
        oak = set.AddRecord(kPole, PoleFields("Oak", 7, 3.25, 2001, 2.5f, 'N'));
    }
    std::size_t Changes() const {
        // Sums every logged operation that could alter a file, and opens too, since a file opened
        // again would also mean that work was done. Reading is not counted.
        std::size_t n = 0;
        for (const CZEB_FileOp op :
             {CZEB_FileOp::Write, CZEB_FileOp::Truncate, CZEB_FileOp::Rename, CZEB_FileOp::Remove,
              CZEB_FileOp::CreateUnique, CZEB_FileOp::CreateUnnamed, CZEB_FileOp::LinkUnique,
              CZEB_FileOp::Sync, CZEB_FileOp::Open})
            n += fs.CountCalls(op);
        return n;
    }

    TempFolder temp{TempFolder::Tmpdir::Inside};  // the working copy's folder
    HitTraceTestSet set;
    // The file system and the format are declared before the document because it holds pointers to
    // both. Members are destroyed in reverse order, so they are still there while the document
    // closes.
    CZEB_FaultFileSystem fs;
    VN_DbFormat format = HitTraceTestSet::Format();
    VN_Document doc{&fs};
    std::uint32_t pine = 0;
    std::uint32_t oak = 0;
    std::uint32_t cable = 0;
};

// The index is created in the drawing's own file and left without entries. The build accepts it as
// it stands, which shows that it looks for an existing index before it reads any record, and that
// an index found is not filled again.
TEST_F(FieldIndexTest, AnIndexOfTheDrawingIsUsedWithoutTouchingAnyFile) {
    set.AddElement(GrLine({{1, 1}, {2, 2}}));
    AddPoles();
    HitTraceTestSet::Files files;
    // Runs while the set is being written, before the document opens the files, so the index is
    // already part of the drawing.
    files.fillIndex = [this](VN_IndexFile& index) {
        index.SetDbFormat(&format);
        VN_ValueList key;
        key.Add(PoleKey<VN_LongValue>(format, 2, 0));
        ASSERT_EQ(index.CreateIndex(kPole, key), vn_ret::Success);
    };
    Open(files);
    const std::vector<std::uint8_t> before = ReadFileBytes(set.PathOf("idx"));

    // The null format selects the document's own, set when it was opened.
    EXPECT_EQ(doc.BuildFieldIndex(nullptr, kPole, 2), vn_ret::Success);
    EXPECT_EQ(Changes(), 0u);
    EXPECT_FALSE(doc.GetIndexFile().IsModified());
    EXPECT_FALSE(doc.GetIndexWorkingCopy().IsModified());
    EXPECT_EQ(ReadFileBytes(set.PathOf("idx")), before);
    VN_ValueList key;
    key.Add(PoleKey<VN_LongValue>(format, 2, 0));
    std::uint32_t root = 0;
    // Nothing may be built a second time in the working copy when the drawing already has the
    // index.
    EXPECT_EQ(doc.GetIndexWorkingCopy().FindIndex(kPole, key, &root), vn_ret::NothingFound);
}

TEST_F(FieldIndexTest, ANewIndexLandsOnlyInTheWorkingCopy) {
    set.AddElement(GrLine({{1, 1}, {2, 2}}));
    AddPoles();
    Open();
    const std::vector<std::uint8_t> before = ReadFileBytes(set.PathOf("idx"));

    ASSERT_EQ(doc.BuildFieldIndex(nullptr, kPole, 2), vn_ret::Success);
    // The drawing's file keeps its bytes until a commit; a search finds the new index through the
    // working copy.
    EXPECT_EQ(ReadFileBytes(set.PathOf("idx")), before);
    EXPECT_FALSE(doc.GetIndexFile().IsModified());
    EXPECT_TRUE(doc.GetIndexWorkingCopy().IsModified());
    VN_ValueList key;
    key.Add(PoleKey<VN_LongValue>(format, 2, 0));
    std::uint32_t root = 0;
    EXPECT_EQ(doc.GetIndexFile().FindIndex(kPole, key, &root), vn_ret::NothingFound);
    // No pole has the value 0 in field 2, they hold 12 and 7, and still the index is found.
    // Finding an index goes by the key's field and kind, not by its value.
    EXPECT_EQ(doc.GetIndexWorkingCopy().FindIndex(kPole, key, &root), vn_ret::Success);

    // Built once: the second call finds it and changes nothing.
    fs.ClearCalls();
    const std::vector<std::uint8_t> copy = ReadFileBytes(doc.GetIndexWorkingCopy().GetFileName().GetString());
    EXPECT_EQ(doc.BuildFieldIndex(nullptr, kPole, 2), vn_ret::Success);
    EXPECT_EQ(Changes(), 0u);
}

// Builds an index for each kind of field and searches it through the same document, so the indexes
// of several fields stand side by side in one working copy. The second case on field 2 meets an
// index that is already built.
TEST_F(FieldIndexTest, EveryKeyKindFindsItsRecord) {
    set.AddElement(GrLine({{1, 1}, {2, 2}}));
    AddPoles();
    Open();
    struct Case {
        const char* name;
        std::int32_t field;
        std::unique_ptr<VN_KeyValue> value;
        std::vector<std::uint32_t> expected;
    };
    // Filled one by one because a case owns its key through a unique_ptr and cannot be copied out
    // of an initialiser list. The record numbers are read here, so the poles must have been added
    // before.
    std::vector<Case> cases;
    // The record holds "Oak" and the search asks for "oak", so upper and lower case compare as
    // equal.
    cases.push_back({"string, either case", 1, PoleKey<VN_StringValue>(format, 1, "oak").Clone(), {oak}});
    cases.push_back({"long", 2, PoleKey<VN_LongValue>(format, 2, 12).Clone(), {pine}});
    // Of the stored values 2.5 and 3.25 only the second is greater than 3.0.
    cases.push_back(
        {"double greater", 3, PoleKey<VN_DoubleValue>(format, 3, 3.0, VN_OpGreater).Clone(), {oak}});
    cases.push_back({"short", 5, PoleKey<VN_ShortValue>(format, 5, std::int16_t{2001}).Clone(), {oak}});
    cases.push_back({"float", 6, PoleKey<VN_FloatValue>(format, 6, 1.5f).Clone(), {pine}});
    cases.push_back({"Y/N flag", 7, PoleKey<VN_StringValue>(format, 7, "Y").Clone(), {pine}});
    // The two strings of the list are indexed as one text joined by a comma, so a search must give
    // the whole list in its order.
    cases.push_back(
        {"string list as one text", 4, PoleKey<VN_StringValue>(format, 4, "red,blue").Clone(), {pine}});
    // With this operator the value 0 plays no part; both poles are returned although neither holds
    // it.
    cases.push_back(
        {"every entry", 2, PoleKey<VN_LongValue>(format, 2, 0, VN_OpAll).Clone(), Sorted({pine, oak})});
    for (Case& k : cases) {
        SCOPED_TRACE(k.name);
        ASSERT_EQ(doc.BuildFieldIndex(nullptr, kPole, k.field), vn_ret::Success);
        VN_IndexCriterion criterion = CriterionOf(*k.value);
        ASSERT_EQ(doc.SearchFieldIndex(nullptr, kPole, criterion), vn_ret::Success);
        EXPECT_EQ(Sorted(criterion.GetResults()), k.expected);
    }
}

TEST_F(FieldIndexTest, TrailingBlanksAreNotIndexed) {
    set.AddElement(GrLine({{1, 1}, {2, 2}}));
    AddPoles();
    Open();
    ASSERT_EQ(doc.BuildFieldIndex(nullptr, kPole, 1), vn_ret::Success);
    KeyCollector all;
    VN_ValueList values;
    values.Add(PoleKey<VN_StringValue>(format, 1, "", VN_OpAll));
    all.SetValues(values);
    ASSERT_EQ(doc.SearchFieldIndex(nullptr, kPole, all), vn_ret::Success);
    // Descending key order; each key is the text and its NUL.
    const std::vector<std::string> expected = {std::string("Pine", 5), std::string("Oak", 4)};
    EXPECT_EQ(all.keys, expected);

    VN_IndexCriterion pineOnly = CriterionOf(PoleKey<VN_StringValue>(format, 1, "Pine"));
    ASSERT_EQ(doc.SearchFieldIndex(nullptr, kPole, pineOnly), vn_ret::Success);
    EXPECT_EQ(pineOnly.GetResults(), std::vector<std::uint32_t>{pine});
}

// Field number -1 selects the index of the record type itself in place of one field. The cable
// does not appear in it, and the higher record number comes first because keys are met in
// descending order.
TEST_F(FieldIndexTest, TheRecordTypeIndexHoldsEveryRecordOfTheTypeByNumber) {
    set.AddElement(GrLine({{1, 1}, {2, 2}}));
    AddPoles();
    Open();
    ASSERT_EQ(doc.BuildFieldIndex(nullptr, kPole, -1), vn_ret::Success);
    KeyCollector all;  // no values: every entry
    ASSERT_EQ(doc.SearchFieldIndex(nullptr, kPole, all), vn_ret::Success);
    EXPECT_EQ(all.GetResults(), (std::vector<std::uint32_t>{oak, pine}));
    ASSERT_EQ(all.keys.size(), 2u);
    EXPECT_EQ(all.keys[0].size(), 4u);  // a long holding the Ngr#
    std::uint32_t key = 0;
    // Copied out byte by byte, since a string's buffer need not be aligned for a 32-bit number.
    std::memcpy(&key, all.keys[0].data(), 4);
    EXPECT_EQ(key, oak);
}

TEST_F(FieldIndexTest, ARecordWhoseFieldCannotBeReadIsLeftOut) {
    set.AddElement(GrLine({{1, 1}, {2, 2}}));
    // The first pole's tag list points past the end of the file.
    const std::uint32_t broken = set.AddRecord(kPole, PoleFields("Broken", 1, 0.0, 0, 0.0f, 'N', 0x7FFFFF00));
    AddPoles();
    Open();
    // One unreadable field does not fail the build: the record is passed over and the others are
    // indexed. A search on this field will therefore not return it, even when it asks for every
    // entry.
    ASSERT_EQ(doc.BuildFieldIndex(nullptr, kPole, 4), vn_ret::Success);
    VN_IndexCriterion all;
    ASSERT_EQ(doc.SearchFieldIndex(nullptr, kPole, all), vn_ret::Success);
    EXPECT_EQ(Sorted(all.GetResults()), Sorted({pine, oak}));

    // Its other fields read: it is indexed by them.
    ASSERT_EQ(doc.BuildFieldIndex(nullptr, kPole, 2), vn_ret::Success);
    // Only the broken pole holds 1 in field 2; the others hold 12 and 7.
    VN_IndexCriterion byHeight = CriterionOf(PoleKey<VN_LongValue>(format, 2, 1));
    ASSERT_EQ(doc.SearchFieldIndex(nullptr, kPole, byHeight), vn_ret::Success);
    EXPECT_EQ(byHeight.GetResults(), std::vector<std::uint32_t>{broken});
}

TEST_F(FieldIndexTest, RefusalsAndMissingIndexes) {
    set.AddElement(GrLine({{1, 1}, {2, 2}}));
    AddPoles();
    Open();
    VN_DbFormat empty;
    struct Case {
        const char* name;
        const VN_DbFormat* format;
        // Takes away the document's own format, so that a null argument leaves no format to fall
        // back on.
        bool clearDefault;
        std::uint32_t type;
        std::int32_t field;
        vn_ret build;
        vn_ret search;  // with a criterion without values
    };
    // A search without values names no field, so the rows with a wrong field are refused by the
    // build but merely find nothing in the search. Cut to 16 bits, 0x1000C would turn into 12, so
    // the type must be checked before it is narrowed.
    const std::vector<Case> cases = {
        {"no format at all", nullptr, true, kPole, 1, vn_ret::Refused, vn_ret::Refused},
        {"no such record type", nullptr, false, 99, 1, vn_ret::Refused, vn_ret::Refused},
        {"a type beyond 16 bits", nullptr, false, 0x1000C, 1, vn_ret::Refused, vn_ret::Refused},
        {"no such field", nullptr, false, kPole, 10, vn_ret::Refused, vn_ret::NothingFound},
        {"field 0", nullptr, false, kPole, 0, vn_ret::Refused, vn_ret::NothingFound},
        {"a format without the type", &empty, false, kPole, 1, vn_ret::Refused, vn_ret::Refused},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Set anew for each row, so the missing format of the first row does not carry over to the
        // next.
        doc.SetDbFormat(k.clearDefault ? nullptr : &format);
        EXPECT_EQ(doc.BuildFieldIndex(k.format, k.type, k.field), k.build);
        VN_IndexCriterion criterion;
        EXPECT_EQ(doc.SearchFieldIndex(k.format, k.type, criterion), k.search);
    }
    doc.SetDbFormat(&format);
    // Type and field are both valid here, but no index was built. A search does not build one
    // itself; it reports that nothing was found.
    VN_IndexCriterion notBuilt = CriterionOf(PoleKey<VN_LongValue>(format, 2, 7));
    EXPECT_EQ(doc.SearchFieldIndex(nullptr, kPole, notBuilt), vn_ret::NothingFound);
}

TEST(FieldIndexWithoutWorkingCopyTest, TheReadOnlyIndexRefusesANewIndex) {
    TempFolder temp{TempFolder::Tmpdir::Inside};
    HitTraceTestSet set;
    set.AddElement(GrLine({{1, 1}, {2, 2}}));
    set.AddPole("P");
    set.Write();
    CZEB_FaultFileSystem fs;
    // The fault is in place before the open. The open still succeeds, so a document has to work
    // with its index alone when the copy cannot be made.
    fs.Fail(CZEB_FileOp::CreateUnique, ENOSPC);  // no temporary file: no working copy
    VN_DbFormat format = HitTraceTestSet::Format();
    VN_Document doc(&fs);
    ClearErrors();
    ASSERT_EQ(doc.OpenFileSet(set.PathOf("grf").c_str(), VN_Document::kOpenDrawing), vn_ret::Success);
    ASSERT_FALSE(doc.GetIndexWorkingCopy().IsOpen());
    const std::vector<std::uint8_t> before = ReadFileBytes(set.PathOf("idx"));
    // The format is passed directly because this document was given none of its own. Only the
    // refusal is checked and not its code; what matters is that the index on disk keeps its bytes.
    EXPECT_NE(doc.BuildFieldIndex(&format, kPole, 2), vn_ret::Success);
    EXPECT_EQ(ReadFileBytes(set.PathOf("idx")), before);
}

// ---- A build that fails midway ------------------------------------------------------------------------

TEST_F(FieldIndexTest, AFaultMidBuildLeavesNoIndexASearchWouldUse) {
    set.AddElement(GrLine({{1, 1}, {2, 2}}));
    // Enough records that the working copy must grow (and be mapped anew) while the index fills.
    std::vector<std::uint32_t> poles;
    // The numbers make every name different, so there are as many keys as poles. They are added in
    // rising order, which lets the list be compared with sorted results at the end.
    for (int i = 0; i < 8000; ++i)
        poles.push_back(set.AddPole("P" + std::to_string(i), i));
    Open();

    struct Case {
        const char* name;
        int times;  // failures of the working copy's size changes after the first
    };
    // -1: every later size change fails too, so the working copy cannot be mapped again at all.
    for (const Case k : {Case{"one failure", 1}, Case{"the disk stays full", -1}}) {
        SCOPED_TRACE(k.name);
        // The first size change maps the working copy; a later one grows it in the middle of the build.
        fs.Fail(CZEB_FileOp::Truncate, ENOSPC, "/ZEB", 1, k.times);
        EXPECT_NE(doc.BuildFieldIndex(nullptr, kPole, 1), vn_ret::Success);
        fs.ClearFaults();
        // Shows that the build failed because of the fault and not for some other reason. The
        // count is still there after the faults have been cleared.
        EXPECT_GT(fs.CountFailures(), 0u);
        // Keys were inserted before the fault: the working copy had grown past its first mapping.
        EXPECT_GT(doc.GetIndexWorkingCopy().GetLength(), 100 * VN_IndexFile::kBlockSize);

        VN_IndexCriterion all = CriterionOf(PoleKey<VN_StringValue>(format, 1, "", VN_OpAll));
        // The working copy still has the length it grew to, yet the search must behave as if no
        // index had been built, since a partial one would silently miss records.
        EXPECT_EQ(doc.SearchFieldIndex(nullptr, kPole, all), vn_ret::NothingFound);
        EXPECT_TRUE(all.GetResults().empty());
        // When even the drop failed, the half-built index keeps the commit back.
        if (k.times < 0) {
            // Committing now would carry the incomplete index into the drawing, so the commit is
            // refused until a build has completed.
            EXPECT_EQ(doc.CommitIndex(), vn_ret::WriteFailed);
        }

        // Built again once the disk has room: complete.
        ASSERT_EQ(doc.BuildFieldIndex(nullptr, kPole, 1), vn_ret::Success);
        VN_IndexCriterion again = CriterionOf(PoleKey<VN_StringValue>(format, 1, "", VN_OpAll));
        ASSERT_EQ(doc.SearchFieldIndex(nullptr, kPole, again), vn_ret::Success);
        // All 8000 records must be there exactly once; keys left over from the failed build would
        // show up as extra results.
        EXPECT_EQ(Sorted(again.GetResults()), poles);
        if (k.times < 0) {
            // The completed build lifts the hold, and the same commit now goes through.
            EXPECT_EQ(doc.CommitIndex(), vn_ret::Success);
        }

        // Start the next case from an empty working copy.
        ASSERT_EQ(doc.GetIndexWorkingCopy().Close(), 1);
        const std::string copy = doc.GetIndexWorkingCopy().GetFileName().GetString();
        WriteFileBytes(copy, "");
        // Opened again under the same name and for writing, so the document goes on with this file
        // as its working copy and the next build starts without the index made above.
        ASSERT_EQ(doc.GetIndexWorkingCopy().Open(copy.c_str(),
                                                 CZEB_MappedFile::kRead | CZEB_MappedFile::kWrite, 128 * 512),
                  vn_ret::Success);
        fs.ClearCalls();
    }
}

}  // namespace
