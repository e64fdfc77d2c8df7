// CArchive: the byte forms of strings, counts and numbers, and bounded loading of hostile bytes.
#include "archive/Archive.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// The complete stored form of the text, length prefix included.
Bytes Stored(const std::string& text) {
    CArchive ar;
    ar.WriteString(text);
    return ar.TakeBuffer();
}

// Returns -1 when f throws nothing, a value outside the Cause enum. Exceptions of other types pass
// through and fail the test.
int CauseOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const CArchiveException& e) {
        return e.m_cause;
    }
    return -1;
}

TEST(ArchiveString, LengthFormsAtEveryThreshold) {
    struct Case {
        size_t length;
        Bytes prefix;
    };
    // Each pair of neighbours around 255 and 0xFFFE sits on both sides of a change of form. 70000
    // is 0x11170, hence 70 11 01 00 after the escapes.
    const Case cases[] = {
        {0, {0x00}},
        {1, {0x01}},
        {254, {0xFE}},
        {255, {0xFF, 0xFF, 0x00}},
        {0xFFFD, {0xFF, 0xFD, 0xFF}},
        {0xFFFE, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
        {70000, {0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        std::string text(c.length, 'x');
        // A byte above 0x7F shows that characters pass through unchanged, without sign or code
        // page trouble.
        if (c.length) text.back() = '\xE9';
        const Bytes bytes = Stored(text);
        // Must stop the test on failure, since the next line slices the prefix out of bytes.
        ASSERT_EQ(bytes.size(), c.prefix.size() + c.length);
        EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + static_cast<long>(c.prefix.size())), c.prefix);
        CArchive in(bytes.data(), bytes.size());
        EXPECT_EQ(in.ReadString(), text);
        // Nothing left over means the reader took the same length form as the writer.
        EXPECT_EQ(in.BytesLeft(), 0u);
    }
}

TEST(ArchiveString, TruncatedOrOversizedLengthThrowsAndConsumesNothing) {
    const Bytes cases[] = {
        {},                                               // no length byte
        {0x05, 'a', 'b'},                                 // 5 announced, 2 present
        {0xFF, 0x10},                                     // half a u16
        {0xFF, 0x00, 0x01, 'a'},                          // 256 announced
        {0xFF, 0xFF, 0xFF, 0xFF, 0xFF},                   // half a u32
        {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 'a'},  // 4 GiB announced: refused before allocating
        {0xFF, 0xFE, 0xFF, 0x03, 'a', 0},                 // 3 wide characters announced, 1 present
        {0xFF, 0xFE, 0xFF, 0xFF, 0xFE, 0xFF, 0x00},       // two wide markers
    };
    for (const auto& bytes : cases) {
        SCOPED_TRACE(testing::PrintToString(bytes));
        CArchive in(bytes.data(), bytes.size());
        const int cause = CauseOf([&] { in.ReadString(); });
        // Only the input with two wide markers ends in generic; the others run out of bytes. For
        // the 3 wide characters, 6 bytes are needed and 2 are left.
        EXPECT_TRUE(cause == CArchiveException::endOfFile || cause == CArchiveException::generic) << cause;
        // The length bytes had already been read in most cases, so this checks the rewind in
        // ReadString.
        EXPECT_EQ(in.GetPosition(), 0u);
    }
}

TEST(ArchiveString, WideTextArrivesInTheAnsiPage) {
    // The length 3 counts characters, so six bytes follow: the units 0x0041, 0x00E9 and 0x043A.
    // The page lacks the last one, which becomes '?'.
    const Bytes bytes = {0xFF, 0xFE, 0xFF, 0x03, 'A', 0x00, 0xE9, 0x00, 0x3A, 0x04};
    CArchive in(bytes.data(), bytes.size());
    EXPECT_EQ(in.ReadString(), std::string("A\xE9?"));
}

TEST(ArchiveNumbers, LittleEndianForms) {
    CArchive ar;
    ar << uint8_t{0x12} << uint16_t{0x3456} << int16_t{-2} << uint32_t{0x789ABCDE} << int32_t{-1} << 1.0f
       << -2.0;
    // These two counts lie on either side of the escape word: the first takes two bytes, the
    // second six.
    ar.WriteCount(0xFFFE);
    ar.WriteCount(0xFFFF);
    // 1.0f has the bits 0x3F800000 and ends in 80 3F; -2.0 is 0xC000000000000000, seven zero bytes
    // and then C0.
    const Bytes expected = {0x12, 0x56, 0x34, 0xFE, 0xFF, 0xDE, 0xBC, 0x9A, 0x78, 0xFF, 0xFF,
                            0xFF, 0xFF, 0x00, 0x00, 0x80, 0x3F, 0,    0,    0,    0,    0,
                            0,    0x00, 0xC0, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00};
    ASSERT_EQ(ar.GetBuffer(), expected);

    CArchive in(expected.data(), expected.size());
    uint8_t b;
    uint16_t w;
    int16_t s;
    uint32_t d;
    int32_t l;
    float f;
    double g;
    in >> b >> w >> s >> d >> l >> f >> g;
    EXPECT_EQ(b, 0x12);
    EXPECT_EQ(w, 0x3456);
    EXPECT_EQ(s, -2);
    EXPECT_EQ(d, 0x789ABCDEu);
    EXPECT_EQ(l, -1);
    EXPECT_EQ(f, 1.0f);
    EXPECT_EQ(g, -2.0);
    EXPECT_EQ(in.ReadCount(), 0xFFFEu);
    EXPECT_EQ(in.ReadCount(), 0xFFFFu);
    // Both counts consumed their exact size, so not even one byte remains.
    EXPECT_EQ(CauseOf([&] { in >> b; }), CArchiveException::endOfFile);
}

TEST(ArchiveBounds, ShortReadsAndWrongDirection) {
    const Bytes bytes = {1, 2, 3};
    CArchive in(bytes.data(), bytes.size());
    uint32_t d = 7;
    EXPECT_EQ(CauseOf([&] { in >> d; }), CArchiveException::endOfFile);
    // The failed load must leave its target alone.
    EXPECT_EQ(d, 7u);
    uint8_t buf[8] = {};
    // All 3 bytes are still there, because the refused u32 consumed none of them.
    EXPECT_EQ(in.Read(buf, sizeof buf), 3u);
    // At the end Read reports 0 instead of throwing, unlike the typed loads.
    EXPECT_EQ(in.Read(buf, sizeof buf), 0u);
    EXPECT_EQ(CauseOf([&] { in << uint8_t{1}; }), CArchiveException::readOnly);

    CArchive out;
    // The direction is checked before the bounds, so an archive without input reports writeOnly
    // and not endOfFile.
    EXPECT_EQ(CauseOf([&] { out >> d; }), CArchiveException::writeOnly);

    CArchive empty(nullptr, 10);  // a null buffer holds nothing, whatever its size says
    EXPECT_EQ(empty.BytesLeft(), 0u);
}

}  // namespace
