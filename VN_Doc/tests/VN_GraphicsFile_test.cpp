// Tests of the graphics element file: open and validation, walking, reading and writing elements
// (in place, appended, relocated), the ANSI texts setting and failed writes.
#include "VN_Doc/VN_GraphicsFile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "TolvanCore/CScanProgress.h"
#include "TolvanCore/CZEB_ErrorStack.h"
#include "TolvanCore/CZEB_FaultFileSystem.h"
#include "VN_Doc_testing/GrTestFiles.h"
#include "VN_Doc_testing/GrfTestFile.h"
#include "kernel_testing/FileBytes.h"
#include "kernel_testing/TempFolder.h"
#include "vn_device_testing/TestDevices.h"

namespace {

using tolvan_testing::GrFence;
using tolvan_testing::GrfHeaderOfType;
using tolvan_testing::GrfTestFile;
using tolvan_testing::GrLine;
using tolvan_testing::GrMarker;
using tolvan_testing::GrRecordFile;
using tolvan_testing::GrSymbol;
using tolvan_testing::GrText;
using tolvan_testing::ReadFileBytes;
using tolvan_testing::TempFolder;
using tolvan_testing::WriteFileBytes;

using namespace VN_GrFormat;
namespace P = VN_GrPresence;

constexpr std::uint32_t kRead = CZEB_File_w32::kModeRead | CZEB_File_w32::kModeOpenExisting;
constexpr std::uint32_t kWrite = CZEB_File_w32::kModeWrite | CZEB_File_w32::kModeOpenExisting;

// Gives each test its own folder and an empty error stack.
class GraphicsFileTest : public ::testing::Test {
  protected:
    // The error stack is shared by the whole program, and some tests check its exact count, so
    // entries left by an earlier test would break them.
    void SetUp() override { ClearErrors(); }
    // Writes the records to the folder and returns the path. Calls that keep the default name
    // reuse plan.grf, so a test that needs two files at once must name one of them.
    std::string Write(const GrRecordFile& records, const char* name = "plan.grf") {
        const std::string path = dir.Path(name);
        records.WriteTo(path);
        return path;
    }
    // Every live element's Gr#, walking the file from the start.
    std::vector<std::uint32_t> LiveElements(VN_GraphicsFile& file) {
        std::vector<std::uint32_t> live;
        // Taken before the walk as its end mark. Without it the loop would have to step from the
        // last element, which gives NoFurtherRecord and sets the offset to 0.
        const std::uint32_t last = file.GetLastElement();
        for (std::uint32_t offset = 0;;) {
            VN_GrRecord record;
            // ReadElement advances the offset it is given, so it works on a copy and offset stays
            // at the current element for NextElement.
            std::uint32_t at = offset;
            // An obsolete record fails to read with InvalidElement but still chains, so it is left
            // out of the list and the walk goes on behind it.
            if (file.ReadElement(at, record, VN_GraphicsFile::kPartHeader) == vn_ret::Success)
                live.push_back(offset);
            if (offset >= last || file.NextElement(offset) != vn_ret::Success) break;
        }
        return live;
    }

    TempFolder dir;
};

// Opening an empty file for writing stores a 41-byte signature at once, before any element is
// written, and that makes the file an own overlay.
TEST_F(GraphicsFileTest, EmptyFileOpenedForWritingGetsTheSignature) {
    const std::string path = dir.Path("overlay.grf");
    WriteFileBytes(path, "");
    VN_GraphicsFile file;
    ASSERT_EQ(file.Open(path.c_str(), kWrite), vn_ret::Success);
    EXPECT_TRUE(file.IsOwnOverlay());
    EXPECT_EQ(file.GetFileSize(), 41u);
    VN_GrRecord marker = GrMarker(10, 20);
    ASSERT_EQ(file.WriteElement(VN_GraphicsFile::kAppend, marker), vn_ret::Success);
    // The first element goes directly behind the signature. Its byteCount of 10 leaves out the
    // 20-byte header, so the record takes 30 bytes and the file ends at 41 + 30 = 71.
    EXPECT_EQ(marker.GetGrNumber(), 41u);
    EXPECT_EQ(marker.GetElement().header.byteCount, 10u);
    // Closed before the bytes are read from disk past the file object.
    file.Close();

    const std::vector<std::uint8_t> bytes = ReadFileBytes(path);
    ASSERT_EQ(bytes.size(), 71u);
    const auto signature = SignatureElement();
    EXPECT_TRUE(std::equal(signature.begin(), signature.end(), bytes.begin()));
}

TEST_F(GraphicsFileTest, OpenChecksThatTheFirstRecordsChain) {
    GrRecordFile good;
    // Two records are enough for a valid file; it has no signature, so it opens without being an
    // own overlay.
    good.Add(GrMarker(1, 1));
    good.Add(GrText(0, 0, "x"));
    const std::string twoRecords = Write(good, "two.grf");

    GrfTestFile broken;
    broken.AppendMarker(1, 1);
    broken.AppendMarker(2, 2);
    // A marker record takes 30 bytes, so the second one starts at 30 and its Gr# must be 30 (0x1E)
    // for the chain to hold.
    broken.Mutable()[30 + kGrNumberOffset] = 0x55;  // second record's Gr# no longer its offset
    broken.AppendMarker(3, 3);
    const std::string brokenPath = dir.Path("broken.grf");
    WriteFileBytes(brokenPath, broken.Bytes());

    VN_GraphicsFile file;
    EXPECT_EQ(file.Open(twoRecords.c_str(), kRead), vn_ret::Success);
    EXPECT_FALSE(file.IsOwnOverlay());
    EXPECT_FALSE(file.HasHeaderElement());

    // The object still has the first file open. The failed second open does not fall back to it:
    // IsOpen is false afterwards.
    EXPECT_EQ(file.Open(brokenPath.c_str(), kRead), vn_ret::InvalidGraphicsFile);
    EXPECT_FALSE(file.IsOpen());
    const auto errors = theErrorStack.Snapshot();
    // The successful open before this one added no error, so the one entry belongs to the broken
    // file, and its data is that file's path.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(ToNumber(errors[0].GetId()), 30u);
    EXPECT_EQ(std::string(errors[0].GetData()), brokenPath);

    EXPECT_EQ(file.Open(dir.Path("missing.grf").c_str(), kRead), vn_ret::OpenFailed);
}

TEST_F(GraphicsFileTest, EmptyFileOpensReadOnlyWithNothingToReplay) {
    const std::string path = dir.Path("empty.grf");
    WriteFileBytes(path, "");
    VN_GraphicsFile file;
    // Opened for reading, the empty file gets no signature, so it is open without being an own
    // overlay, and that counts as no error.
    ASSERT_EQ(file.Open(path.c_str(), kRead), vn_ret::Success);
    EXPECT_TRUE(file.IsOpen());
    EXPECT_FALSE(file.IsOwnOverlay());
    EXPECT_EQ(theErrorStack.GetErrorCount(), 0u);
    tolvan_testing::CountingDevice device{tolvan_testing::DeviceOptions()};
    CScanProgress progress;
    // The result is NotOpen although IsOpen is true, so a caller cannot tell an empty file from a
    // closed one by this code alone.
    EXPECT_EQ(file.DrawAllElements(&device, &progress), vn_ret::NotOpen);  // empty: nothing to replay
}

// The records start at 0, 30, 71, 101 and 131, three damaged bytes follow at 161, and the last
// marker starts at 164. Stepping forward fails at 161, while going back from 164 gets over the
// damage to 131.
TEST_F(GraphicsFileTest, WalkingStopsAtBothEnds) {
    GrRecordFile records;
    const std::uint32_t first = records.Add(GrMarker(1, 1));
    const std::uint32_t second = records.Add(GrText(5, 5, "abc"));
    for (int i = 0; i < 3; ++i)
        records.Add(GrMarker(i, i));  // the five records that open validates
    // The last record added is a marker of 30 bytes, so it starts that far before the end.
    const std::uint32_t fifth = records.Size() - 30;
    records.AddRaw({0xAA, 0xBB, 0xCC});  // damaged bytes between records
    const std::uint32_t third = records.Size();
    records.Add(GrMarker(2, 2));
    VN_GraphicsFile file;
    ASSERT_EQ(file.Open(Write(records).c_str(), kRead), vn_ret::Success);
    // The last element is found although the chain from the start breaks at the damaged bytes.
    EXPECT_EQ(file.GetLastElement(), third);

    std::uint32_t offset = first;
    EXPECT_EQ(file.NextElement(offset), vn_ret::Success);
    EXPECT_EQ(offset, second);
    offset = fifth;
    EXPECT_EQ(file.NextElement(offset), vn_ret::Success);
    EXPECT_EQ(file.NextElement(offset), vn_ret::InvalidElement);  // the damaged bytes

    offset = third;
    EXPECT_EQ(file.NextElement(offset), vn_ret::NoFurtherRecord);
    // At the end the offset becomes 0, which is also a valid element. A loop must therefore stop
    // on the return code, or it would start over from the first element.
    EXPECT_EQ(offset, 0u);
    offset = third;
    EXPECT_EQ(file.PreviousElement(offset), vn_ret::Success);  // over the damaged bytes
    EXPECT_EQ(offset, fifth);
    offset = 0;
    EXPECT_EQ(file.PreviousElement(offset), vn_ret::NoFurtherRecord);

    // Starts at -1 so that the 0 expected below must have come from the element.
    std::int16_t fcode = -1;
    offset = first;
    // Gives the fcode of the element at offset and then moves offset on to the next one.
    EXPECT_EQ(file.GetFcodeAndNext(offset, fcode), vn_ret::Success);
    EXPECT_EQ(fcode, 0);
    EXPECT_EQ(offset, second);
    // One byte into a record there is no valid header, so the call fails instead of returning a
    // stray fcode.
    offset = second + 1;
    EXPECT_EQ(file.GetFcodeAndNext(offset, fcode), vn_ret::InvalidElement);
}

// Elements of every kind survive a write and a read with all parts, byte for byte.
TEST_F(GraphicsFileTest, EveryKindOfElementRoundTrips) {
    // The last y coordinate, 70000, lies outside the 16-bit range, while the other coordinates fit
    // in it.
    VN_GrRecord cable = GrLine({{0, 0}, {500, 0}, {500, 400}, {900, 400}, {900, 70000}}, {}, {3});
    cable.MutableElement().line.xHatch = 3;
    cable.MutableElement().line.compression = 0xE0;  // spline bit and bits 6-7 are carried
    VN_GrRecord fence = GrFence({{0, 0}, {10, 0}, {10, 10}, {0, 0}}, "North");
    VN_GrRecord label = GrText(-40, 90, "Birch Street", 18, 25);
    label.SetAngle(-0.785);
    // Above 127, so a font byte taken as signed would come back as -56.
    label.SetTextFont(200);
    label.SetTextSlant(0xF0);
    label.SetTextSpace(7);
    label.MutableElement().textPart.textFlags |= 0xA2;  // uninterpreted bits are carried
    VN_GrRecord pole = GrSymbol(300, -300, 12, 150);
    pole.SetAngle(3.0);
    VN_GrRecord customer = GrMarker(77, 88, 2);
    VN_GrElement& c = customer.MutableElement();
    c.header.flags |= kFlagGroup | kFlagOvExtract | 0x80;
    c.header.visibility = 0x5A;
    c.header.level = -7;
    c.header.fcode = 512;
    c.header.ngrNumber = 4242;
    // The flags announce the two blocks in the header; the presence bits tell which parts of the
    // element hold data, and the comparison below goes by them.
    c.presence |= P::kGroup | P::kOvExtract;
    c.group = GroupBlock{11, 22, 33, 0xE5, {1, 2, 3}};
    c.ovExtract.bytes[17] = 0x99;
    c.ovExtract.SetBdbp(0xDEADBEEF);

    const std::string path = dir.Path("kinds.grf");
    GrRecordFile seed;
    // With one record in it the file is not empty, so opening it for writing adds no signature and
    // the first appended element starts at 30.
    seed.Add(GrMarker(0, 0));
    seed.WriteTo(path);
    VN_GraphicsFile file;
    ASSERT_EQ(file.Open(path.c_str(), kWrite), vn_ret::Success);
    for (VN_GrRecord* record : {&cable, &fence, &label, &pole, &customer}) {
        ASSERT_EQ(file.WriteElement(VN_GraphicsFile::kAppend, *record), vn_ret::Success);
        // WriteElement has put the new place into the record, and that is where the element is
        // read back.
        std::uint32_t offset = record->GetGrNumber();
        VN_GrRecord back;
        ASSERT_EQ(file.ReadElement(offset, back, VN_GraphicsFile::kPartAll), vn_ret::Success);
        const VN_GrElement& w = record->GetElement();
        const VN_GrElement& r = back.GetElement();
        // The whole header can be compared, Gr# included, because WriteElement updates the
        // caller's record to what it stored.
        EXPECT_EQ(r.header, w.header);
        // An element without the block has nothing stored to compare, so the block is checked by
        // its presence bit.
        if (w.presence & P::kGroup) {
            EXPECT_EQ(r.group, w.group);
        }
        if (w.presence & P::kOvExtract) {
            EXPECT_EQ(r.ovExtract, w.ovExtract);
        }
        EXPECT_EQ(r.symbol, w.symbol);
        EXPECT_EQ(r.marker, w.marker);
        EXPECT_EQ(r.vertices, w.vertices);
        EXPECT_EQ(r.text, w.text);
        EXPECT_EQ(r.font, w.font);
        EXPECT_EQ(r.slant, w.slant);
        EXPECT_EQ(r.space, w.space);
        if (w.header.graphicType == kTypeLine) {
            EXPECT_EQ(r.listA, w.listA);
            EXPECT_EQ(r.listB, w.listB);
            EXPECT_EQ(r.line.xHatch, w.line.xHatch);
            // The upper four bits must come back as set, 0xE0 for the cable. The lower four are
            // left out, so they may differ between the record and its stored form.
            EXPECT_EQ(r.line.compression & 0xF0, w.line.compression & 0xF0);
        }
        if (w.header.graphicType == kTypeText) {
            EXPECT_EQ(r.textPart, w.textPart);
        }
        // Compared with a tolerance, since the angle need not come back bit for bit.
        EXPECT_NEAR(r.angle, w.angle, 0.001);
        // The element just appended is the last one, so reading it moves the offset exactly to the
        // end of the file.
        EXPECT_EQ(offset, file.GetFileSize());
    }
    EXPECT_EQ(label.GetElement().font, 200);  // the font byte is unsigned
}

TEST_F(GraphicsFileTest, ReadElementHonoursThePartMask) {
    GrRecordFile records;
    VN_GrRecord text = GrText(3, 4, "Oak");
    text.SetTextFont(9);
    records.Add(text);
    VN_GraphicsFile file;
    ASSERT_EQ(file.Open(Write(records).c_str(), kRead), vn_ret::Success);

    std::uint32_t offset = 0;
    VN_GrRecord headerOnly;
    // Set before the read to show that ReadElement leaves the scale of a reused record alone.
    headerOnly.SetScale(1.0);
    ASSERT_EQ(file.ReadElement(offset, headerOnly, VN_GraphicsFile::kPartHeader), vn_ret::Success);
    EXPECT_EQ(headerOnly.GetElement().presence, P::kHeader);
    EXPECT_EQ(headerOnly.GetScale(), 1.0);  // the scale stays
    // The offset moves past the whole record although the header alone was decoded, so a
    // header-only read can be used to step on.
    EXPECT_EQ(offset, records.Size());

    offset = 0;
    VN_GrRecord body;
    ASSERT_EQ(file.ReadElement(offset, body, VN_GraphicsFile::kPartText), vn_ret::Success);
    EXPECT_EQ(body.GetElement().presence, P::kText | P::kFont | P::kString);
    // The header part was not asked for, so the type stays 0. A caller that needs the type must
    // include kPartHeader in the mask.
    EXPECT_EQ(body.GetElement().header.graphicType, 0);
    EXPECT_EQ(body.GetElement().text, "Oak");

    offset = 1;
    EXPECT_EQ(file.ReadElement(offset, body, VN_GraphicsFile::kPartAll), vn_ret::InvalidElement);
    // A failed read leaves the offset where it was, so the caller can still tell where it failed.
    EXPECT_EQ(offset, 1u);
}

// The records start at 0, 30 and 71 and end at 101. Setting the delete flag keeps the length, so
// that write stays at 30; "Elm Street" needs seven bytes more than "Elm", so that one goes to 101.
TEST_F(GraphicsFileTest, SameLengthRewritesInPlaceLongerOneRelocates) {
    GrRecordFile records;
    records.Add(GrMarker(0, 0));
    const std::uint32_t textGr = records.Add(GrText(5, 5, "Elm"));
    const std::uint32_t afterGr = records.Add(GrMarker(9, 9));
    const std::string path = Write(records);
    VN_GraphicsFile file;
    ASSERT_EQ(file.Open(path.c_str(), kWrite), vn_ret::Success);

    // A separate variable, because the read moves it and the writes below still need textGr.
    std::uint32_t offset = textGr;
    VN_GrRecord text;
    ASSERT_EQ(file.ReadElement(offset, text, VN_GraphicsFile::kPartAll), vn_ret::Success);
    text.SetDeleteFlag(true);
    ASSERT_EQ(file.WriteElement(textGr, text), vn_ret::Success);
    EXPECT_EQ(text.GetGrNumber(), textGr);
    EXPECT_EQ(file.GetFileSize(), records.Size());
    // Read back through the file's mapping, which an in-place write keeps.
    offset = textGr;
    VN_GrRecord deleted;
    ASSERT_EQ(file.ReadElement(offset, deleted, VN_GraphicsFile::kPartAll), vn_ret::Success);
    EXPECT_EQ(deleted.GetElement().header.flags & kFlagDelete, kFlagDelete);

    // The end of the file before the write is the place a relocated record gets.
    const std::uint32_t oldSize = file.GetFileSize();
    text.SetDeleteFlag(false);
    text.SetText("Elm Street");
    ASSERT_EQ(file.WriteElement(textGr, text), vn_ret::Success);
    EXPECT_EQ(text.GetGrNumber(), oldSize);
    EXPECT_EQ(file.GetLastElement(), oldSize);

    const std::vector<std::uint8_t> bytes = ReadFileBytes(path);
    const GrfElementHeader old =
        DecodeHeader(std::span<const std::uint8_t, kHeaderSize>(bytes.data() + textGr, kHeaderSize));
    EXPECT_EQ(old.flags & kFlagAltered, kFlagAltered);
    // The old record stays at its place, marked as altered, and its Gr# now holds the offset of
    // its successor, 101, instead of its own 30.
    EXPECT_EQ(old.grNumber, oldSize);

    offset = textGr;
    VN_GrRecord gone;
    EXPECT_EQ(file.ReadElement(offset, gone, VN_GraphicsFile::kPartAll), vn_ret::InvalidElement);
    offset = textGr;
    EXPECT_EQ(file.NextElement(offset), vn_ret::Success);  // an obsolete record still chains
    EXPECT_EQ(offset, afterGr);
    offset = afterGr;
    EXPECT_EQ(file.PreviousElement(offset), vn_ret::Success);  // and is passed by going back
    EXPECT_EQ(offset, 0u);
    // The old text at 30 is missing and its new version comes last, so relocating an element
    // changes its position in the walk.
    EXPECT_EQ(LiveElements(file), (std::vector<std::uint32_t>{0, afterGr, oldSize}));

    offset = oldSize;
    VN_GrRecord moved;
    ASSERT_EQ(file.ReadElement(offset, moved, VN_GraphicsFile::kPartAll), vn_ret::Success);
    EXPECT_EQ(moved.GetElement().text, "Elm Street");
}

// A record that gains a block changes length although its body does not: it must move, not overwrite
// the record behind it.
TEST_F(GraphicsFileTest, GainingABlockRelocatesTheRecord) {
    GrRecordFile records;
    const std::uint32_t first = records.Add(GrMarker(1, 1));
    const std::uint32_t second = records.Add(GrMarker(2, 2));
    VN_GraphicsFile file;
    ASSERT_EQ(file.Open(Write(records).c_str(), kWrite), vn_ret::Success);
    std::uint32_t offset = first;
    VN_GrRecord marker;
    ASSERT_EQ(file.ReadElement(offset, marker, VN_GraphicsFile::kPartAll), vn_ret::Success);
    // Setting the flag is enough to make the record longer by the group block. Both markers take
    // 30 bytes, so written in place the longer one would run into the record at 30.
    marker.MutableElement().header.flags |= kFlagGroup;
    marker.MutableElement().group.topGr = first;
    ASSERT_EQ(file.WriteElement(first, marker), vn_ret::Success);
    EXPECT_EQ(marker.GetGrNumber(), records.Size());
    offset = second;
    VN_GrRecord neighbour;
    ASSERT_EQ(file.ReadElement(offset, neighbour, VN_GraphicsFile::kPartAll), vn_ret::Success);
    // The second marker still has its own x, so it was not overwritten.
    EXPECT_EQ(neighbour.GetElement().marker.x, 2);
}

TEST_F(GraphicsFileTest, InPlaceRewriteKeepsTheStoredExtraBlock) {
    GrfTestFile raw;
    raw.AppendMarker(1, 1);
    const std::uint32_t gr = raw.AppendMarker(5, 5, kFlagExtra);  // its block is 16 bytes of 0xEE
    const std::string path = dir.Path("extra.grf");
    WriteFileBytes(path, raw.Bytes());
    VN_GraphicsFile file;
    ASSERT_EQ(file.Open(path.c_str(), kWrite), vn_ret::Success);
    std::uint32_t offset = gr;
    VN_GrRecord marker;
    ASSERT_EQ(file.ReadElement(offset, marker, VN_GraphicsFile::kPartAll), vn_ret::Success);
    marker.SetDeleteFlag(true);
    ASSERT_EQ(file.WriteElement(gr, marker), vn_ret::Success);
    EXPECT_EQ(marker.GetGrNumber(), gr);
    file.Close();
    const std::vector<std::uint8_t> bytes = ReadFileBytes(path);
    ASSERT_EQ(bytes.size(), raw.Size());
    // The block lies directly behind the header. The marker starts at 30, so these are bytes 50 to
    // 65, and they must keep 0xEE although the record was rewritten around them.
    for (std::uint32_t i = gr + kHeaderSize; i < gr + kHeaderSize + kExtraBlockSize; ++i)
        EXPECT_EQ(bytes[i], 0xEE);
    // The flags are the first byte of the record, so this shows that the write did reach the disk.
    EXPECT_EQ(bytes[gr] & kFlagDelete, kFlagDelete);
}

// Records that cannot be stored are refused before anything is written: the file keeps its size,
// and the caller's header gets no new Gr# or length.
TEST_F(GraphicsFileTest, WriteRefusesWhatCannotBeStored) {
    GrRecordFile records;
    records.Add(GrMarker(0, 0));
    const std::string path = Write(records);
    VN_GraphicsFile file;
    ASSERT_EQ(file.Open(path.c_str(), kWrite), vn_ret::Success);

    const std::string huge(70000, 'x');
    VN_GrRecord tooLong = GrText(0, 0, huge.c_str());
    VN_GrRecord noVertex(kTypeLine);
    VN_GrRecord badArc = GrLine({{0, 0}, {1, 1}}, {2});  // an arc ending at vertex 2 of two
    VN_GrRecord moreThanStored = GrLine({{0, 0}, {1, 1}});
    // Claims three vertices while the record holds two.
    moreThanStored.MutableElement().line.vertexCount = 3;
    for (VN_GrRecord* record : {&tooLong, &noVertex, &badArc, &moreThanStored}) {
        // A copy, because WriteElement changes the header of the record it is given when it
        // succeeds.
        const GrfElementHeader before = record->GetElement().header;
        EXPECT_EQ(file.WriteElement(VN_GraphicsFile::kAppend, *record), vn_ret::Refused);
        EXPECT_EQ(record->GetElement().header, before);
    }
    EXPECT_EQ(file.GetFileSize(), records.Size());

    VN_GrRecord marker = GrMarker(3, 3);
    // Offset 7 lies inside the first record, which covers 0 to 29, so there is no element to
    // replace.
    EXPECT_EQ(file.WriteElement(7, marker), vn_ret::InvalidElement);  // no element there
}

TEST_F(GraphicsFileTest, AnsiTextsSettingConvertsBothWays) {
    // "école" and a fence "Übergang" as stored in the OEM code page (850): é = 0x82, Ü = 0x9A.
    GrRecordFile records;
    const std::uint32_t textGr = records.Add(GrText(0, 0,
                                                    "\x82"
                                                    "cole"));
    const std::uint32_t fenceGr = records.Add(GrFence({{0, 0}, {9, 0}, {9, 9}, {0, 0}},
                                                      "\x9A"
                                                      "bergang"));
    // The stored bytes serve as the reference for both cases, since the setting changes what a
    // caller sees and not what the file holds.
    const std::vector<std::uint8_t> original = records.Bytes();

    struct Case {
        bool ansi;
        const char* text;   // as read
        const char* fence;  // as read
    };
    const Case cases[] = {
        {false,
         "\x82"
         "cole",
         "\x9A"
         "bergang"},
        {true,
         "\xE9"
         "cole",
         "\xDC"
         "bergang"},
    };
    for (const Case& c : cases) {
        // Writes plan.grf afresh, so the second case does not depend on what the first one left
        // behind.
        const std::string path = Write(records);
        VN_GraphicsFile file;
        // Set before Open, so it applies to every read and write of this file.
        file.SetAnsiTexts(c.ansi);
        ASSERT_EQ(file.Open(path.c_str(), kWrite), vn_ret::Success);
        for (std::uint32_t gr : {textGr, fenceGr}) {
            std::uint32_t offset = gr;
            VN_GrRecord record;
            ASSERT_EQ(file.ReadElement(offset, record, VN_GraphicsFile::kPartAll), vn_ret::Success);
            // With the setting on, the stored 0x82 is read as 0xE9 and 0x9A as 0xDC; with it off
            // the bytes come through as they are.
            EXPECT_EQ(record.GetElement().text, gr == textGr ? c.text : c.fence) << c.ansi;
            // Writing turns the text back, 0xE9 into 0x82. One byte stays one byte, so the length
            // is the same and the record is rewritten in place.
            ASSERT_EQ(file.WriteElement(gr, record), vn_ret::Success);  // read-modify-write, unchanged
        }
        file.Close();
        EXPECT_EQ(ReadFileBytes(path), original) << "ANSI texts " << c.ansi;
    }

    // With the setting off a text is stored as given.
    const std::string path = Write(records);
    VN_GraphicsFile file;
    ASSERT_EQ(file.Open(path.c_str(), kWrite), vn_ret::Success);
    VN_GrRecord ansi = GrText(0, 0, "\xE9");
    ASSERT_EQ(file.WriteElement(VN_GraphicsFile::kAppend, ansi), vn_ret::Success);
    file.Close();
    // The first character follows the header and the fixed part of the text body. Had it been
    // converted, the byte here would be 0x82.
    EXPECT_EQ(ReadFileBytes(path)[ansi.GetGrNumber() + kHeaderSize + kTextFixedSize], 0xE9);
}

TEST_F(GraphicsFileTest, HeaderElementGivesScaleAndRange) {
    GrfTestFile raw;
    std::vector<std::uint8_t> body(512, 0);
    StoreF64(body.data() + kHeaderScaleOffset, 100.0);
    // Read back through GetRange these come out a hundred times as large and as whole numbers:
    // -1.5 gives -150 and 300.25 gives 30025.
    const double range[4] = {-1.5, 2.0, 300.25, 400.0};
    for (int i = 0; i < 4; ++i)
        StoreF64(body.data() + kHeaderRangeOffset + 8 * i, range[i]);
    // Put in as the first record, ahead of the marker.
    raw.Append(GrfHeaderOfType(kTypeHeader), body);
    raw.AppendMarker(5, 5);
    const std::string path = dir.Path("standalone.grf");
    WriteFileBytes(path, raw.Bytes());

    VN_GraphicsFile file;
    ASSERT_EQ(file.Open(path.c_str(), kRead), vn_ret::Success);
    EXPECT_TRUE(file.HasHeaderElement());
    double scale = 0;
    EXPECT_EQ(file.GetScale(&scale), vn_ret::Success);
    EXPECT_EQ(scale, 100.0);
    CBox box;
    EXPECT_EQ(file.GetRange(&box), vn_ret::Success);
    EXPECT_EQ(box, CBox(-150, 200, 30025, 40000));
    // The file has a scale here, so Refused is due to the null pointer and not to a missing value.
    EXPECT_EQ(file.GetScale(nullptr), vn_ret::Refused);

    GrRecordFile plain;
    plain.Add(GrMarker(1, 1));
    // Opens another file on the same object. It has no header element, so NothingFound also shows
    // that the scale and range of the first file are not carried over.
    ASSERT_EQ(file.Open(Write(plain).c_str(), kRead), vn_ret::Success);
    EXPECT_EQ(file.GetScale(&scale), vn_ret::NothingFound);
    EXPECT_EQ(file.GetRange(&box), vn_ret::NothingFound);
}

// A failed append (or a failed marking of the old record) leaves the element's old version live and
// the record passed in unchanged.
TEST_F(GraphicsFileTest, FailedRelocationLosesNothing) {
    struct Case {
        const char* name;
        int skip;  // writes that pass before one fails: 0 the new record, 2 the old record's header
    };
    // The cases fail a relocation at two stages. With skip 0 the first write fails; with skip 2
    // two writes pass and the third, which marks the old record, fails after the new one has been
    // written.
    for (const Case& c : {Case{"append fails", 0}, Case{"marking fails", 2}}) {
        GrRecordFile records;
        records.Add(GrMarker(0, 0));
        const std::uint32_t textGr = records.Add(GrText(5, 5, "Elm"));
        const std::string path = Write(records);
        // Declared before file, which is given a pointer to it, so it is destroyed after the file.
        CZEB_FaultFileSystem faults;
        VN_GraphicsFile file(&faults);
        ASSERT_EQ(file.Open(path.c_str(), kWrite), vn_ret::Success) << c.name;
        std::uint32_t offset = textGr;
        VN_GrRecord text;
        ASSERT_EQ(file.ReadElement(offset, text, VN_GraphicsFile::kPartAll), vn_ret::Success);
        text.SetText("Elm Street");
        const VN_GrElement before = text.GetElement();

        // Set up after Open and the read, so that the skip count covers the writes of the
        // relocation alone.
        faults.Fail(CZEB_FileOp::Write, EIO, "", c.skip, 1);
        EXPECT_EQ(file.WriteElement(textGr, text), vn_ret::WriteFailed) << c.name;
        // The header still holds the old Gr# and length, so the caller can try the same write
        // again with this record.
        EXPECT_EQ(text.GetElement().header, before.header) << c.name;

        // Even when the new record had been written before the failure, the walk finds just the
        // two old elements, so the text does not appear twice.
        EXPECT_EQ(LiveElements(file), (std::vector<std::uint32_t>{0, textGr})) << c.name;
        offset = textGr;
        VN_GrRecord stored;
        ASSERT_EQ(file.ReadElement(offset, stored, VN_GraphicsFile::kPartAll), vn_ret::Success) << c.name;
        EXPECT_EQ(stored.GetElement().text, "Elm") << c.name;
    }
}

TEST_F(GraphicsFileTest, SnapshotTakenBeforeAWriteStaysMapped) {
    GrRecordFile records;
    records.Add(GrMarker(0, 0));
    records.Add(GrText(1, 1, "Ash"));
    VN_GraphicsFile file;
    ASSERT_EQ(file.Open(Write(records).c_str(), kWrite), vn_ret::Success);
    // Keeping this snapshot keeps its mapping alive, whatever the file maps later.
    const auto before = file.Snapshot();
    ASSERT_TRUE(before);
    VN_GrRecord marker = GrMarker(7, 7);
    ASSERT_EQ(file.WriteElement(VN_GraphicsFile::kAppend, marker), vn_ret::Success);
    // Asks for a new mapping after the append, so the next snapshot is a different one and covers
    // the 30 bytes of the added marker.
    ASSERT_EQ(file.Remap(true), vn_ret::Success);
    const auto after = file.Snapshot();
    EXPECT_NE(before, after);
    EXPECT_EQ(after->bytes.size(), before->bytes.size() + 30);
    // The old view still reads: its records are where they were.
    RecordView view;
    // The last element of the old snapshot is still the text. Offset and bytes must come from the
    // same snapshot, since the newer one ends with the marker.
    EXPECT_EQ(ReadRecord(before->bytes, before->lastElement, view), vn_ret::Success);
    EXPECT_EQ(view.header.graphicType, kTypeText);
    file.Close();
    EXPECT_EQ(before->bytes[0], records.Bytes()[0]);  // and after the file closed
}

}  // namespace
