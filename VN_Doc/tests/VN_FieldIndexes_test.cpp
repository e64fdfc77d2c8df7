// Tests of a document's field and polygon indexes over its index files alone: where an index lands, where
// it is found, the fence names, and a half-built index that holds back only its own file.
#include <algorithm>
#include <cerrno>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "TolvanCore/CZEB_ErrorStack.h"
#include "TolvanCore/CZEB_FaultFileSystem.h"
#include "TolvanCore/CZEB_MappedFile.h"
#include "VN_Doc/VN_Document.h"
#include "VN_Doc/VN_FieldIndexes.h"
#include "VN_Doc/VN_KeyValue.h"
#include "VN_Doc_testing/HitTraceTestSet.h"

namespace {

using tolvan_testing::GrFence;
using tolvan_testing::GrLine;
using tolvan_testing::HitTraceTestSet;
using tolvan_testing::TempFolder;

constexpr std::uint16_t kPole = HitTraceTestSet::kPole;
constexpr std::uint32_t kReadWrite = CZEB_MappedFile::kRead | CZEB_MappedFile::kWrite;

// Every record of the type index.
VN_IndexCriterion EveryRecord() {
    VN_IndexCriterion criterion;
    criterion.SetValues(VN_ValueList{});
    return criterion;
}

std::vector<std::uint32_t> Sorted(std::vector<std::uint32_t> v) {
    std::sort(v.begin(), v.end());
    return v;
}

// Poles in a set, its record file, its (writable) index and a working copy in a folder of its own.
class FieldIndexesTest : public ::testing::Test {
  protected:
    void Open(bool withWorkingCopy = true) {
        ClearErrors();
        set.Write();
        ASSERT_EQ(records.Open(set.PathOf("ngf").c_str(), VN_Document::kOpenDrawing), vn_ret::Success);
        ASSERT_EQ(graphics.Open(set.PathOf("grf").c_str(), VN_Document::kOpenDrawing), vn_ret::Success);
        ASSERT_EQ(index.Open(set.PathOf("idx").c_str(), kReadWrite, 0), vn_ret::Success);
        index.SetDbFormat(&format);
        if (withWorkingCopy) {
            ASSERT_EQ(
                workingCopy.Open(folder.Write("ZEBcopy", std::string_view{}).c_str(), kReadWrite, 128 * 512),
                vn_ret::Success);
            workingCopy.SetDbFormat(&format);
        }
    }
    std::vector<std::uint32_t> Found(VN_FieldIndexes& indexes) {
        VN_IndexCriterion all = EveryRecord();
        if (indexes.Search(kPole, all) != vn_ret::Success) return {};
        return Sorted(all.GetResults());
    }
    static bool HasTypeIndex(VN_IndexFile& file) {
        std::uint32_t root = 0;
        return file.FindIndex(kPole, VN_ValueList{}, &root) == vn_ret::Success;
    }

    TempFolder folder;
    HitTraceTestSet set;
    const VN_DbFormat format = HitTraceTestSet::Format();
    CZEB_FaultFileSystem fs;
    VN_NgfFile records;
    VN_GraphicsFile graphics;
    VN_IndexFile index;
    VN_IndexFile workingCopy{&fs};
};

TEST_F(FieldIndexesTest, ANewIndexLandsInTheWorkingCopyElseInTheIndex) {
    set.AddElement(GrLine({{1, 1}, {2, 2}}));
    const std::vector<std::uint32_t> poles = {set.AddPole("A"), set.AddPole("B")};
    set.AddRecord(HitTraceTestSet::kCable);
    for (const bool withWorkingCopy : {true, false}) {
        SCOPED_TRACE(withWorkingCopy ? "with a working copy" : "without one");
        Open(withWorkingCopy);
        VN_FieldIndexes indexes(index, workingCopy, records, graphics);
        ASSERT_EQ(indexes.Build(format, kPole, -1), vn_ret::Success);
        EXPECT_EQ(HasTypeIndex(index), !withWorkingCopy);
        if (withWorkingCopy) {
            EXPECT_TRUE(HasTypeIndex(workingCopy));
        }
        EXPECT_EQ(Found(indexes), poles);
        // Found where it is: a second build adds nothing.
        const std::uint32_t length = (withWorkingCopy ? workingCopy : index).GetLength();
        ASSERT_EQ(indexes.Build(format, kPole, -1), vn_ret::Success);
        EXPECT_EQ((withWorkingCopy ? workingCopy : index).GetLength(), length);
        ASSERT_EQ(index.Close(), 1);
        if (withWorkingCopy) {
            ASSERT_EQ(workingCopy.Close(), 1);
        }
        records.Close();
        graphics.Close();
    }
}

TEST_F(FieldIndexesTest, FenceNamesAreListedWithTheirElements) {
    const std::uint32_t north = set.AddElement(GrFence({{0, 0}, {9, 0}, {9, 9}, {0, 0}}, "North"));
    set.AddElement(GrLine({{1, 1}, {2, 2}}));
    const std::uint32_t south = set.AddElement(GrFence({{0, 0}, {5, 0}, {5, 5}, {0, 0}}, "South"));
    Open();
    VN_FieldIndexes indexes(index, workingCopy, records, graphics);
    std::vector<VN_Field> names;
    EXPECT_NE(indexes.ListPolygons(names), vn_ret::Success);  // no name index yet
    for (int build = 0; build < 2; ++build) {  // a rebuild replaces the names, it does not add to them
        ASSERT_EQ(indexes.BuildPolygons(), vn_ret::Success);
        names.clear();
        ASSERT_EQ(indexes.ListPolygons(names), vn_ret::Success);
        std::vector<std::pair<std::string, std::uint32_t>> listed;
        for (VN_Field& name : names)
            listed.emplace_back(name.GetText().GetString(), name.GetIndex());
        std::sort(listed.begin(), listed.end());
        EXPECT_EQ(listed,
                  (std::vector<std::pair<std::string, std::uint32_t>>{{"North", north}, {"South", south}}));
    }
}

TEST_F(FieldIndexesTest, AHalfBuiltIndexHoldsBackOnlyItsOwnFileUntilItIsBuiltAgain) {
    set.AddElement(GrLine({{1, 1}, {2, 2}}));
    std::vector<std::uint32_t> poles;
    for (int i = 0; i < 8000; ++i)  // enough that the working copy grows while the index fills
        poles.push_back(set.AddPole("P" + std::to_string(i), i));
    Open();
    VN_FieldIndexes indexes(index, workingCopy, records, graphics);
    // The first size change maps the working copy; every later one fails: the build and its drop fail.
    fs.Fail(CZEB_FileOp::Truncate, ENOSPC, "/ZEB", 1, -1);
    EXPECT_NE(indexes.Build(format, kPole, -1), vn_ret::Success);
    fs.ClearFaults();
    EXPECT_TRUE(indexes.HoldsHalfBuilt(workingCopy));
    EXPECT_FALSE(indexes.HoldsHalfBuilt(index));
    EXPECT_TRUE(Found(indexes).empty());  // never searched

    ASSERT_EQ(indexes.Build(format, kPole, -1), vn_ret::Success);
    EXPECT_FALSE(indexes.HoldsHalfBuilt(workingCopy));
    EXPECT_EQ(Found(indexes), poles);
}

}  // namespace
