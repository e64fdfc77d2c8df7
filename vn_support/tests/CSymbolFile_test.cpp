// Symbol libraries: the index's skip rules, and the graphics file recorded group by group into symbols.
#include "vn_support/CSymbolFile.h"

#include <gtest/gtest.h>

#include "TolvanCore/CZEB_ErrorStack.h"
#include "VN_Doc_testing/GrTestFiles.h"
#include "kernel_testing/TempFolder.h"
#include "vn_device_testing/DeviceFixtures.h"
#include "vn_device_testing/TestDevices.h"
#include "vn_support_testing/SupportBuilders.h"

namespace {

using tolvan_testing::GrRecordFile;
using tolvan_testing::IndexEntry;
using tolvan_testing::RecordingDevice;
using tolvan_testing::ShapePoints;
using tolvan_testing::SymbolIndexBytes;
using tolvan_testing::SymbolLine;
using tolvan_testing::SymbolPlacement;
using tolvan_testing::TempFolder;

using Polylines = std::vector<std::vector<CPoint>>;

// The error stack is global, so it is cleared before and after each test; a test that counts its
// records then sees its own. The folder is a member and is new for each test, because the
// framework builds a new fixture object every time.
class SymbolFile : public ::testing::Test {
  protected:
    void SetUp() override { ClearErrors(); }
    void TearDown() override { ClearErrors(); }

    // Writes "<name>.idx" and, when grf is given, "<name>.grf"; returns the path the configuration names.
    std::string Library(const std::vector<IndexEntry>& entries, const GrRecordFile* grf,
                        const char* name = "sym") {
        // Index and graphics file share a base name. The returned path is that of the graphics
        // file even when it was not written.
        dir.Write(std::string(name) + ".idx", SymbolIndexBytes(entries));
        if (grf != nullptr) dir.Write(std::string(name) + ".grf", grf->Bytes());
        return dir.Path(std::string(name) + ".grf");
    }

    TempFolder dir{"vn_support"};
};

// Open is given the ".grf" name and looks for the ".idx" beside it. 79 bytes are one short of a
// record, and the error record must carry the path of the index, not the path that was passed in.
TEST_F(SymbolFile, IndexWhoseSizeIsNoMultipleOf80IsRefused) {
    const std::string path = dir.Write("bad.idx", std::vector<uint8_t>(79, 0));
    CSymbolFile file;
    EXPECT_EQ(file.Open(dir.Path("bad.grf").c_str()), vn_ret::SupportFileSize);
    const auto records = theErrorStack.Snapshot();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].GetId(), CZEB_ErrorId{36});
    EXPECT_STREQ(records[0].GetData(), path.c_str());
    EXPECT_STREQ(records[0].GetModule(), "vn_support\\Vn_sym");
    EXPECT_TRUE(file.GetTable().empty());
}

TEST_F(SymbolFile, OpenFailures) {
    CSymbolFile file;
    EXPECT_EQ(file.Open(nullptr), vn_ret::Refused);
    EXPECT_EQ(file.Open(dir.Path("none.grf").c_str()), vn_ret::OpenFailed);
    RecordingDevice device;
    EXPECT_EQ(file.Define(&device), vn_ret::NotOpen);
    // The file is not open here either, but a null device is checked first and gives Refused
    // instead of NotOpen.
    EXPECT_EQ(file.Define(nullptr), vn_ret::Refused);
}

struct SkipCase {
    const char* what;
    IndexEntry entry;
    bool loaded;
    const char* name;  // the symbol's name when loaded
};

class IndexSkipRules : public ::testing::TestWithParam<SkipCase> {};

// A skipped entry is no error: LoadIndex still succeeds, and the size of the table tells whether
// the entry was taken.
TEST_P(IndexSkipRules, DecideWhichEntriesLoad) {
    const SkipCase& c = GetParam();
    CSymbolFile file;
    ASSERT_EQ(file.LoadIndex(SymbolIndexBytes({c.entry})), vn_ret::Success);
    ASSERT_EQ(file.GetTable().size(), c.loaded ? 1u : 0u) << c.what;
    if (c.loaded) {
        EXPECT_EQ(file.GetTable().begin()->second.Name(), c.name) << c.what;
    }
}

// The initializers give number, name, origin x and, in one case, origin y; a y of 9 does not save
// an entry whose x is 0. "(deleted)" is looked for in the text up to the NUL, before the name is
// cut at a blank: "POLE (DELETED)" would otherwise load as "POLE". The 12 characters behind "AB"
// and its NUL keep the mark in the file, but out of that search.
INSTANTIATE_TEST_SUITE_P(
    Cases, IndexSkipRules,
    ::testing::Values(
        SkipCase{"plain entry", {7, "POLE", 5}, true, "POLE"},
        SkipCase{"origin x 0 is not loaded", {7, "POLE", 0, 9}, false, ""},
        SkipCase{"negative origin x loads", {7, "POLE", -5}, true, "POLE"},
        SkipCase{"(deleted) in lower case", {7, "pole(deleted)", 5}, false, ""},
        SkipCase{"(DELETED) in upper case", {7, "POLE (DELETED)", 5}, false, ""},
        SkipCase{"(DeLeTeD) in mixed case", {7, "(DeLeTeD)", 5}, false, ""},
        SkipCase{"the name ends at a blank", {7, "TRANS FORMER", 5}, true, "TRANS"},
        SkipCase{"the name ends at a control character", {7, "SW\x01X", 5}, true, "SW"},
        SkipCase{"twenty characters without NUL stay bounded",
                 {7, "ABCDEFGHIJKLMNOPQRST", 5},
                 true,
                 "ABCDEFGHIJKLMNOPQRST"},
        SkipCase{"(deleted) behind a NUL is not seen", {7, std::string("AB\0(deleted)", 12), 5}, true, "AB"},
        SkipCase{"ANSI letters belong to the name", {7, "M\xC4T", 5}, true, "M\xC4T"}));

// The table is keyed by number, so three entries leave two symbols. Name and origin both come from
// the later entry; nothing of "OLD" is merged in.
TEST_F(SymbolFile, LaterEntryOfTheSameNumberReplacesTheEarlier) {
    CSymbolFile file;
    ASSERT_EQ(file.LoadIndex(SymbolIndexBytes({{4, "OLD", 1}, {9, "OTHER", 1}, {4, "NEW", 2}})),
              vn_ret::Success);
    ASSERT_EQ(file.GetTable().size(), 2u);
    EXPECT_EQ(file.GetTable().at(4).Name(), "NEW");
    EXPECT_EQ(file.GetTable().at(4).Origin(), CPoint(2, 0));
}

TEST_F(SymbolFile, ElementsRecordIntoTheSymbolOfTheirFcode) {
    GrRecordFile grf;
    // The fcodes run 5, 5, 7, 5, which makes three groups. The last one opens symbol 5 again after
    // 7 was recorded, and must add to it instead of starting it anew.
    grf.Add(SymbolLine(5, {100, 50}, {200, 50}));
    grf.Add(SymbolLine(5, {100, 60}, {100, 70}));
    grf.Add(SymbolLine(7, {1, 1}, {2, 2}));
    grf.Add(SymbolLine(5, {300, 50}, {300, 60}));
    const std::string path =
        Library({{5, "POLE", 100, 50, 0, 0, 200, 100}, {7, "SWITCH", 1, 1, 0, 0, 40, 20}}, &grf);
    CSymbolFile file;
    ASSERT_EQ(file.Open(path.c_str()), vn_ret::Success);
    RecordingDevice device;
    ASSERT_EQ(file.Define(&device), vn_ret::Success);
    // Each lock that Define took has been released.
    EXPECT_EQ(device.LockDepth(), 0);

    const CSymbolDef* pole = device.FindSymbol(5);
    ASSERT_NE(pole, nullptr);
    EXPECT_STREQ(pole->GetName(), "POLE");
    EXPECT_EQ(pole->Origin(), CPoint(100, 50));
    EXPECT_EQ(pole->Range(), CDoubleRect(0, 0, 200, 100));
    // The size is the 200 of the range's x side, not the 100 of its y side.
    EXPECT_EQ(pole->GetSize(), 200);
    // Relative to the origin; the second group of 5 adds to the first.
    EXPECT_EQ(ShapePoints(*pole), (Polylines{{{0, 0}, {100, 0}}, {{0, 10}, {0, 20}}, {{200, 0}, {200, 10}}}));
    const CSymbolDef* sw = device.FindSymbol(7);
    ASSERT_NE(sw, nullptr);
    EXPECT_EQ(ShapePoints(*sw), (Polylines{{{0, 0}, {1, 1}}}));
    // Nothing was drawn: every line went into a definition, under the lock taken once around it all.
    EXPECT_TRUE(device.Polylines().empty());
    // A depth of 2 needs a second lock taken while the first is held, so one lock stays around the
    // definitions.
    EXPECT_GE(device.MaxLockDepth(), 2);
}

// The index gives both symbols the origin (1, 0), so each expected x is one less than in the file.
// Were the old version played as well, symbol 5 would have a third line, ending at (8, 9).
TEST_F(SymbolFile, RelocatedRecordsAreSteppedOver) {
    GrRecordFile probe;
    probe.Add(SymbolLine(0, {0, 0}, {1, 1}));  // a two-vertex line's length
    // Taken from a real record, so the test does not depend on a fixed record length.
    const uint32_t length = probe.Size();
    GrRecordFile grf;
    grf.Add(SymbolLine(5, {0, 0}, {1, 0}));
    // The four records have equal length and start at 0, 1, 2 and 3 times that length. The second
    // points to the fourth, which lies in the file's normal order and so must be recorded once,
    // not a second time through the pointer.
    grf.AddAltered(SymbolLine(5, {0, 0}, {9, 9}), 3 * length);  // its new version is the last record
    grf.Add(SymbolLine(7, {0, 0}, {2, 0}));
    // Confirms that the record landed where the altered one points; otherwise the test would check
    // nothing.
    ASSERT_EQ(grf.Add(SymbolLine(5, {0, 0}, {3, 0})), 3 * length);
    const std::string path = Library({{5, "A", 1}, {7, "B", 1}}, &grf);
    CSymbolFile file;
    ASSERT_EQ(file.Open(path.c_str()), vn_ret::Success);
    RecordingDevice device;
    ASSERT_EQ(file.Define(&device), vn_ret::Success);
    EXPECT_EQ(ShapePoints(*device.FindSymbol(5)), (Polylines{{{-1, 0}, {0, 0}}, {{-1, 0}, {2, 0}}}));
    EXPECT_EQ(ShapePoints(*device.FindSymbol(7)), (Polylines{{{-1, 0}, {1, 0}}}));
}

// A line of fcode -1 takes the symbol of the group after it, so the first line becomes part of
// symbol 5. The last line has no group after it and stays with number -1, which the index holds as
// 0xFFFFFFFF.
TEST_F(SymbolFile, DeletedElementsAndFcodeMinusOne) {
    GrRecordFile grf;
    grf.Add(SymbolLine(-1, {0, 0}, {1, 0}));  // joins the group that follows it
    grf.Add(SymbolLine(5, {0, 0}, {2, 0}));
    grf.Add(SymbolLine(9, {0, 0}, {9, 9}, /*deleted=*/true));
    grf.Add(SymbolLine(5, {0, 0}, {3, 0}));
    grf.Add(SymbolLine(8, {0, 0}, {4, 0}));   // no index entry: recorded into nothing
    grf.Add(SymbolLine(-1, {0, 0}, {5, 0}));  // at the end of the file: symbol -1
    const std::string path = Library({{5, "A", 1}, {9, "DEL", 1}, {0xFFFFFFFF, "LAST", 1}}, &grf);
    CSymbolFile file;
    ASSERT_EQ(file.Open(path.c_str()), vn_ret::Success);
    RecordingDevice device;
    ASSERT_EQ(file.Define(&device), vn_ret::Success);
    ASSERT_NE(device.FindSymbol(5), nullptr);
    EXPECT_EQ(ShapePoints(*device.FindSymbol(5)),
              (Polylines{{{-1, 0}, {0, 0}}, {{-1, 0}, {1, 0}}, {{-1, 0}, {2, 0}}}));
    // The deleted line still opens symbol 9, which is therefore defined but has no shapes. Symbol
    // 8 has no index entry and is not defined at all.
    ASSERT_NE(device.FindSymbol(9), nullptr);
    EXPECT_TRUE(device.FindSymbol(9)->Shapes().empty());
    EXPECT_EQ(device.FindSymbol(8), nullptr);
    ASSERT_NE(device.FindSymbol(-1), nullptr);
    EXPECT_EQ(ShapePoints(*device.FindSymbol(-1)), (Polylines{{{-1, 0}, {4, 0}}}));
}

// Symbols 5 and 7 each place themselves and each other, so a reader or drawer that followed
// placements without a limit would not end.
TEST_F(SymbolFile, SelfNestedSymbolsDoNotRecurse) {
    GrRecordFile grf;
    grf.Add(SymbolLine(5, {1, 0}, {1, 10}));
    grf.Add(SymbolPlacement(5, 5, {0, 0}));  // symbol 5 placing itself
    grf.Add(SymbolPlacement(5, 7, {0, 0}));  // and symbol 7, which places symbol 5 in turn
    grf.Add(SymbolLine(7, {1, 0}, {3, 0}));
    grf.Add(SymbolPlacement(7, 5, {0, 0}));
    grf.Add(SymbolPlacement(7, 7, {0, 0}));
    const std::string path = Library({{5, "A", 1, 0, 0, 0, 10, 10}, {7, "B", 1, 0, 0, 0, 10, 10}}, &grf);
    CSymbolFile file;
    ASSERT_EQ(file.Open(path.c_str()), vn_ret::Success);
    RecordingDevice device;
    ASSERT_EQ(file.Define(&device), vn_ret::Success);
    ASSERT_NE(device.FindSymbol(5), nullptr);
    ASSERT_NE(device.FindSymbol(7), nullptr);
    // Only the first shape is compared, the plain line less the origin (1, 0); what the placements
    // add behind it is left open.
    EXPECT_EQ(ShapePoints(*device.FindSymbol(5)).front(), (std::vector<CPoint>{{0, 0}, {0, 10}}));
    EXPECT_EQ(ShapePoints(*device.FindSymbol(7)).front(), (std::vector<CPoint>{{0, 0}, {2, 0}}));
    // Drawing either one afterwards ends.
    device.SetSymbolNumber(7);
    device.SetSymbolScale(CDoublePoint(1.0, 1.0));
    // No result is checked: the test passes this step by coming back from the call.
    device.Symbol(CPoint(0, 0));
}

// Open reads the index and does not need the graphics file; its absence shows in Define. The index
// entry alone must not leave an empty symbol 5 in the device.
TEST_F(SymbolFile, MissingGraphicsFileDefinesNothing) {
    const std::string path = Library({{5, "A", 1}}, nullptr);
    CSymbolFile file;
    ASSERT_EQ(file.Open(path.c_str()), vn_ret::Success);
    RecordingDevice device;
    EXPECT_EQ(file.Define(&device), vn_ret::OpenFailed);
    EXPECT_EQ(device.FindSymbol(5), nullptr);
}

// Both files are written in a case that differs from the requested name, so the lookup has to
// ignore case for the index in Open and again for the graphics file in Define.
TEST_F(SymbolFile, NamesFromWindowsDataResolveIgnoringCase) {
    GrRecordFile grf;
    grf.Add(SymbolLine(5, {0, 0}, {1, 0}));
    dir.Write("SYMBOLS.IDX", SymbolIndexBytes({{5, "A", 1}}));
    dir.Write("Symbols.GRF", grf.Bytes());
    CSymbolFile file;
    ASSERT_EQ(file.Open(dir.Path("symbols.grf").c_str()), vn_ret::Success);
    RecordingDevice device;
    ASSERT_EQ(file.Define(&device), vn_ret::Success);
    ASSERT_NE(device.FindSymbol(5), nullptr);
    EXPECT_EQ(device.FindSymbol(5)->Shapes().size(), 1u);
}

// Two lines per symbol make 6000 records in 3000 groups. The numbers stay within the 16 bits of an
// fcode.
TEST_F(SymbolFile, ThousandsOfSymbolsLoadUnderOneLock) {
    constexpr int kSymbols = 3000;
    std::vector<IndexEntry> entries;
    GrRecordFile grf;
    for (int n = 1; n <= kSymbols; ++n) {
        entries.push_back({static_cast<uint32_t>(n), "S" + std::to_string(n), 1});
        grf.Add(SymbolLine(static_cast<int16_t>(n), {0, 0}, {n, 0}));
        grf.Add(SymbolLine(static_cast<int16_t>(n), {0, 0}, {0, n}));
    }
    const std::string path = Library(entries, &grf);
    CSymbolFile file;
    ASSERT_EQ(file.Open(path.c_str()), vn_ret::Success);
    RecordingDevice device;
    ASSERT_EQ(file.Define(&device), vn_ret::Success);
    EXPECT_EQ(device.LockDepth(), 0);
    // The first, a middle and the last symbol stand for the rest; two shapes each show that
    // neither line of a group was lost.
    for (int n : {1, 1500, kSymbols}) {
        ASSERT_NE(device.FindSymbol(n), nullptr);
        EXPECT_EQ(device.FindSymbol(n)->Shapes().size(), 2u) << n;
    }
}

}  // namespace
