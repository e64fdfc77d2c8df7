// Tests of the text search over the texts and fence names of a graphics file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TolvanCore/CScanProgress.h"
#include "VN_Doc/VN_GraphicsFile.h"
#include "VN_Doc_testing/GrTestFiles.h"
#include "kernel_testing/TempFolder.h"

namespace {

using tolvan_testing::GrFence;
using tolvan_testing::GrMarker;
using tolvan_testing::GrRecordFile;
using tolvan_testing::GrText;
using tolvan_testing::TempFolder;

using namespace VN_GrFormat;

// Neither mode asks for a missing file to be created, so a test writes its file to disk before it
// calls Open.
constexpr std::uint32_t kRead = CZEB_File_w32::kModeRead | CZEB_File_w32::kModeOpenExisting;
constexpr std::uint32_t kWrite = CZEB_File_w32::kModeWrite | CZEB_File_w32::kModeOpenExisting;
constexpr VN_SearchFlags F = VN_SearchFlags::Forward;
constexpr VN_SearchFlags B = VN_SearchFlags::Backward;
constexpr VN_SearchFlags W = VN_SearchFlags::WholeWord;
constexpr VN_SearchFlags C = VN_SearchFlags::MatchCase;
constexpr VN_SearchFlags N = VN_SearchFlags::Continue;

// The elements of the searched file, by index.
enum Element { kAB, kXAB, kABC, kGlued, kMarker, kFence, kLower, kAccented, kTabbed, kCount };

// Holds nine elements in one file, added in enum order. That order decides the expected results: a
// forward search for "AB" from X AB meets ABC next, and the whole-word search from there goes on
// to the lower-case text.
class TextSearchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        GrRecordFile builder;
        // Sized first because the offsets are assigned by enum index rather than pushed back.
        grs.resize(kCount);
        grs[kAB] = builder.Add(GrText(0, 0, "AB"));
        grs[kXAB] = builder.Add(GrText(0, 0, "X AB"));
        grs[kABC] = builder.Add(GrText(0, 0, "ABC"));
        grs[kGlued] = builder.Add(GrText(0, 0, "XAB"));
        grs[kMarker] = builder.Add(GrMarker(0, 0));
        grs[kFence] = builder.Add(GrFence({{0, 0}, {9, 0}, {9, 9}, {0, 0}}, "North District"));
        grs[kLower] = builder.Add(GrText(0, 0, "ab"));
        // The literal is split because a hex escape takes in every hex digit after it, and the c
        // of "coles" is one. The accented patterns further down are split for the same reason.
        grs[kAccented] = builder.Add(GrText(0, 0,
                                            "Rue des \x90"
                                            "coles"));  // OEM: É is 0x90
        grs[kTabbed] = builder.Add(GrText(0, 0, "pole\tQ7"));
        path = dir.Path("plan.grf");
        builder.WriteTo(path);
        ASSERT_EQ(file.Open(path.c_str(), kWrite), vn_ret::Success);
    }

    // Declared before file, so file is destroyed first and the folder object outlives it.
    TempFolder dir;
    std::string path;
    VN_GraphicsFile file;
    std::vector<std::uint32_t> grs;
};

TEST_F(TextSearchTest, FindsByFlagsFromAPosition) {
    constexpr int kNone = -1;
    struct Case {
        const char* pattern;
        VN_SearchFlags flags;
        int from;  // an element index, or kNone for offset 0
        vn_ret result;
        int found;
    };
    // With W, "AB" from X AB passes ABC, XAB, the marker and the fence and ends at "ab"; adding C
    // rejects that one too, so the search fails. Without a direction flag the search fails even
    // though element 0 matches.
    const Case cases[] = {
        {"AB", F, kNone, vn_ret::FoundInGraphics, kAB},     // a forward search from 0 examines element 0
        {"AB", F, kAB, vn_ret::FoundInGraphics, kAB},       // 0 is the start of the file
        {"AB", F | N, kAB, vn_ret::FoundInGraphics, kXAB},  // going on behind the hit at 0
        {"AB", F, kXAB, vn_ret::FoundInGraphics, kABC},
        {"AB", B, kNone, vn_ret::Failed, kNone},  // nothing lies before 0
        {"AB", B, kABC, vn_ret::FoundInGraphics, kXAB},
        {"AB", F | W, kNone, vn_ret::FoundInGraphics, kAB},
        {"AB", F | W | N, kAB, vn_ret::FoundInGraphics, kXAB},
        {"AB", F | W, kXAB, vn_ret::FoundInGraphics, kLower},  // not ABC, not XAB; case ignored
        {"AB", F | W | C, kXAB, vn_ret::Failed, kNone},
        {"ab", F, kNone, vn_ret::FoundInGraphics, kAB},
        {"ab", F | C, kNone, vn_ret::FoundInGraphics, kLower},
        {"north", F, kNone, vn_ret::FoundInGraphics, kFence},  // fence names take part
        {"District", F | W | C, kNone, vn_ret::FoundInGraphics, kFence},
        {"\xC9"
         "COLES",
         F | W, kNone, vn_ret::FoundInGraphics, kAccented},  // ANSI pattern, OEM text
        {"\xE9"
         "coles",
         F, kNone, vn_ret::FoundInGraphics, kAccented},
        {"\xE9"
         "coles",
         F | C, kNone, vn_ret::Failed, kNone},
        {"Q7", F | W, kNone, vn_ret::FoundInGraphics, kTabbed},  // a tab separates words
        {"AB", VN_SearchFlags::None, kNone, vn_ret::Failed, kNone},
    };
    CScanProgress progress;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " flags " + std::to_string(ToNumber(c.flags)));
        // FindText takes the start from offset and puts the hit into it, so every case gets its
        // own variable.
        std::uint32_t offset = c.from == kNone ? 0 : grs[c.from];
        EXPECT_EQ(file.FindText(&progress, offset, c.pattern, c.flags), c.result);
        // After a failure found is kNone, which is no valid index into grs.
        if (c.result == vn_ret::FoundInGraphics) {
            EXPECT_EQ(offset, grs[c.found]);
        }
    }
}

TEST_F(TextSearchTest, ARelocatedElementMidFileIsStillFound) {
    // ReadElement moves the offset it is given past the element, which is why the write below
    // names grs[kABC] again.
    std::uint32_t offset = grs[kABC];
    VN_GrRecord text;
    ASSERT_EQ(file.ReadElement(offset, text, VN_GraphicsFile::kPartAll), vn_ret::Success);
    text.SetText("ABC renamed");
    // The new text is longer than "ABC", so the record cannot stay in place: a new one is appended
    // and text takes over its Gr#, which the search must then report.
    ASSERT_EQ(file.WriteElement(grs[kABC], text), vn_ret::Success);

    CScanProgress progress;
    offset = 0;
    ASSERT_EQ(file.FindText(&progress, offset, "renamed", F), vn_ret::FoundInGraphics);
    EXPECT_EQ(offset, text.GetGrNumber());
    // From the text before it, the search steps over the obsolete record.
    offset = grs[kXAB];
    ASSERT_EQ(file.FindText(&progress, offset, "XAB", F), vn_ret::FoundInGraphics);
    EXPECT_EQ(offset, grs[kGlued]);
    // Starting at the "XAB" text, the search runs through the remaining elements, the appended one
    // included, and ends with Failed because nothing matches.
    offset = grs[kGlued];
    EXPECT_EQ(file.FindText(&progress, offset, "zzz", F), vn_ret::Failed);
}

// Limits a search to elements whose header byte 5 is kTypeLine. A fence is stored as a line with a
// name, so it passes this filter while texts do not.
class OnlyFences : public CScanProgress {
  public:
    bool FilterElement(const std::uint8_t* header) override { return header[5] == kTypeLine; }
};

TEST_F(TextSearchTest, FilterStopAndRefusals) {
    OnlyFences fences;
    std::uint32_t offset = 0;
    EXPECT_EQ(file.FindText(&fences, offset, "D", F), vn_ret::FoundInGraphics);
    EXPECT_EQ(offset, grs[kFence]);

    CScanProgress progress;
    CZEB_Event stop;
    // Set before the search starts, so the result is Stopped although element 0 would match.
    stop.Set();
    offset = 0;
    EXPECT_EQ(file.FindText(&progress, offset, "AB", F, &stop), vn_ret::Stopped);
    // The file's own cancel-search event is reset by the next search.
    ASSERT_EQ(file.CancelSearch(), vn_ret::Success);
    EXPECT_EQ(file.FindText(&progress, offset, "AB", F), vn_ret::FoundInGraphics);

    offset = grs[kAB] + 3;  // inside a record: stepping from there fails
    EXPECT_EQ(file.FindText(&progress, offset, "AB", F), vn_ret::Failed);
    offset = 0;
    EXPECT_EQ(file.FindText(nullptr, offset, "AB", F), vn_ret::Refused);
    EXPECT_EQ(file.FindText(&progress, offset, nullptr, F), vn_ret::Refused);
    // Closed last, since the checks above need the open file. The arguments are valid here, so
    // NotOpen comes from the closed file alone.
    file.Close();
    EXPECT_EQ(file.FindText(&progress, offset, "AB", F), vn_ret::NotOpen);
}

TEST(GrTextSearch, StepOntoDamagedBytesGivesInvalidElement) {
    TempFolder dir;
    GrRecordFile builder;
    // Open validates the first five records, so five good ones let it succeed with the damage
    // lying behind them.
    for (int i = 0; i < 5; ++i)
        builder.Add(GrText(0, 0, "a"));
    // Five records of 39 bytes make 195, so the fifth starts at 156 and the damaged bytes at 195.
    const std::uint32_t fifth = builder.Size() - 39;  // a text "a" takes 20 + 17 + 2 bytes
    // Twenty bytes, as many as a record header has, so that "target" starts at 215.
    builder.AddRaw({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20});
    builder.Add(GrText(0, 0, "target"));
    const std::string path = dir.Path("damaged.grf");
    builder.WriteTo(path);
    VN_GraphicsFile file;
    ASSERT_EQ(file.Open(path.c_str(), kRead), vn_ret::Success);
    CScanProgress progress;
    std::uint32_t offset = fifth;
    EXPECT_EQ(file.FindText(&progress, offset, "target", F), vn_ret::InvalidElement);
    // The last record is the first one met going backward, so the hit comes before the damaged
    // bytes are reached.
    offset = 0xFFFFFFFF;  // backward from the end
    EXPECT_EQ(file.FindText(&progress, offset, "target", B), vn_ret::FoundInGraphics);
}

}  // namespace
