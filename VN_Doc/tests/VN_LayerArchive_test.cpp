// The layer archives "ZEBLYR" and "ZEBLYR_USED": golden bytes, round trips, hostile input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VN_Doc/VN_LayerHandler.h"
#include "archive/Archive.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A small builder for expected archive bytes.
struct ByteBuilder {
    Bytes bytes;
    // Returns the builder itself so that calls can be chained in the order of the archive fields.
    ByteBuilder& Hex(std::initializer_list<uint8_t> b) {
        bytes.insert(bytes.end(), b);
        return *this;
    }
    // Appends the bare characters, with neither length nor NUL; the length prefix has to be
    // written with Hex() just before.
    ByteBuilder& Text(const std::string& s) {
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }
};

// A default-constructed archive is a storing one. Serialize() and SerializeUsed() serve both
// directions, and the kind of archive decides which one runs.
Bytes Store(VN_LayerHandler& h, bool used) {
    CArchive ar;
    if (used) {
        h.SerializeUsed(ar);
    } else {
        h.Serialize(ar);
    }
    return ar.TakeBuffer();
}

// An archive built over existing bytes is a loading one. The bytes must stay alive during the
// call, which also holds for a temporary passed as the argument.
void Load(VN_LayerHandler& h, const Bytes& bytes, bool used) {
    CArchive ar(bytes.data(), bytes.size());
    if (used) {
        h.SerializeUsed(ar);
    } else {
        h.Serialize(ar);
    }
}

// Returns the cause of the archive exception, or -1 if the load ended without one. Other exception
// types are not caught here.
int LoadCause(VN_LayerHandler& h, const Bytes& bytes, bool used) {
    try {
        Load(h, bytes, used);
    } catch (const CArchiveException& e) {
        return e.m_cause;
    }
    return -1;
}

TEST(VN_LayerArchive, FullArchiveGoldenBytesWithLongNames) {
    const std::string name255(255, 'b');
    const std::string name70000(70000, 'c');
    VN_LayerHandler h;
    h.SetName(7, "A");
    h.SetName(-2, name255.c_str());
    h.SetName(300, name70000.c_str());
    h.AddTheme("U");
    h.AddTheme("T");
    h.AddThemeLayer("T", 1);
    h.AddThemeLayer("T", -1);
    h.SetDefaultTheme("T", 1);

    ByteBuilder expected;
    // The magic is a counted string: one length byte, then the text. A 32-bit count of the names
    // follows.
    expected.Hex({0x06}).Text("ZEBLYR").Hex({0x03, 0, 0, 0});
    expected.Hex({0x01}).Text("A").Hex({0x07, 0, 0, 0});
    // A length byte of 0xFF is an escape, so 255 is the first length that needs the long form:
    // 0xFF and then 16 bits. The name comes before its number, here -2 in 32 bits. Sorted by
    // number, this name would have come first.
    expected.Hex({0xFF, 0xFF, 0x00}).Text(name255).Hex({0xFE, 0xFF, 0xFF, 0xFF});
    // A 16-bit length of 0xFFFF escapes once more to 32 bits: 70000 is 0x00011170, stored as 70 11
    // 01 00. The number 300 is 0x012C.
    expected.Hex({0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}).Text(name70000).Hex({0x2C, 0x01, 0, 0});
    expected.Hex({0x02, 0, 0, 0});
    // A theme record is its member count, its name and the members in 32 bits each. The order is
    // sorted, not that of the calls: "T" comes before "U" and -1 before 1.
    expected.Hex({0x02, 0, 0, 0, 0x01}).Text("T").Hex({0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0, 0, 0});
    expected.Hex({0x00, 0, 0, 0, 0x01}).Text("U");
    // The default themes follow as a count and their names, apart from the theme records.
    expected.Hex({0x01, 0, 0, 0, 0x01}).Text("T");
    const Bytes stored = Store(h, false);
    ASSERT_EQ(stored.size(), expected.bytes.size());
    EXPECT_TRUE(stored == expected.bytes);

    VN_LayerHandler back;
    back.SetOff(5);  // the on set is not in the archive and survives the load
    back.SetName(9, "old");
    Load(back, stored, false);
    EXPECT_FALSE(back.IsOn(5));
    // Number 5 has to be on again first, so that the on sets agree when the handlers are compared
    // as a whole.
    back.SetOn(5);
    EXPECT_EQ(back, h);
    EXPECT_TRUE(back.IsDefaultTheme("T"));
    // The load replaces the names and does not add to them, so the earlier name on 9 is gone.
    EXPECT_FALSE(back.HasName(9));
}

TEST(VN_LayerArchive, LoadingKeepsFirstNumberOfARepeatedNameAndMergesThemes) {
    ByteBuilder b;
    b.Hex({0x06}).Text("ZEBLYR").Hex({0x03, 0, 0, 0});
    b.Hex({0x01}).Text("a").Hex({0x05, 0, 0, 0});
    b.Hex({0x01}).Text("a").Hex({0x06, 0, 0, 0});        // refused: "a" stays on 5
    b.Hex({0x01}).Text("z").Hex({0x70, 0x11, 0x01, 0});  // 70000: the low 16 bits, 4464
    b.Hex({0x02, 0, 0, 0});
    b.Hex({0x01, 0, 0, 0, 0x01}).Text("t").Hex({0x01, 0, 0, 0});
    b.Hex({0x01, 0, 0, 0, 0x01}).Text("t").Hex({0xFF, 0xFF, 0, 0});  // 65535: -1
    b.Hex({0x02, 0, 0, 0, 0x01}).Text("t").Hex({0x01}).Text("x");    // a default that names no theme
    VN_LayerHandler h;
    Load(h, b.bytes, false);
    EXPECT_STREQ(h.GetName(5), "a");
    EXPECT_EQ(h.GetName(6), nullptr);
    EXPECT_STREQ(h.GetName(4464), "z");
    // The two records named "t" end as one theme, and the default entry "x" does not create
    // another.
    EXPECT_EQ(h.CountThemes(), 1u);
    EXPECT_EQ(h.GetData().themes.at("t").members, (std::set<int16_t>{-1, 1}));
    EXPECT_TRUE(h.IsDefaultTheme("t"));
}

TEST(VN_LayerArchive, UsedSetStoresTheShorterList) {
    VN_LayerHandler few;
    few.SetAllUnused();
    // Sets 100 numbers from -50 to 247, far fewer than the unused ones.
    for (int16_t k = 0; k < 100; ++k)
        few.SetUsed(static_cast<int16_t>(k * 3 - 50));
    const Bytes a = Store(few, true);
    // 12 bytes of magic (length byte and 11 characters), 8 bytes for list kind and count, and 100
    // indexes of 2 bytes each.
    ASSERT_EQ(a.size(), 12u + 8u + 200u);
    // The list holds indexes, that is number + 32768: -50 gives 32718 = 0x7FCE and -47 gives 32721
    // = 0x7FD1, low byte first. Kind 1 is the list of used numbers.
    EXPECT_EQ(Bytes(a.begin(), a.begin() + 24),
              (ByteBuilder()
                   .Hex({0x0B})
                   .Text("ZEBLYR_USED")
                   .Hex({0x01, 0, 0, 0, 100, 0, 0, 0, 0xCE, 0x7F, 0xD1, 0x7F})
                   .bytes));

    VN_LayerHandler many;
    // 36 unused numbers leave 65500 used ones, so kind 2, the list of unused numbers, is stored.
    // Its first indexes are 0 and 1000 = 0x03E8.
    for (int16_t k = 0; k < 36; ++k)
        many.SetUnused(static_cast<int16_t>(-32768 + k * 1000));
    const Bytes b = Store(many, true);
    ASSERT_EQ(b.size(), 12u + 8u + 72u);
    EXPECT_EQ(Bytes(b.begin() + 12, b.begin() + 24),
              (Bytes{0x02, 0, 0, 0, 36, 0, 0, 0, 0x00, 0x00, 0xE8, 0x03}));

    VN_LayerHandler half;  // 32768 used of 65536: not above the unused count, so the used list
    // The counter is wider than 16 bits because an int16_t could never reach the bound of 32768.
    for (int32_t k = 0; k < 32768; ++k)
        half.SetUnused(static_cast<int16_t>(k));
    // Byte 12 is the low byte of the list kind, directly behind the magic.
    EXPECT_EQ(Store(half, true)[12], 0x01);

    for (VN_LayerHandler* h : {&few, &many, &half}) {
        // A new handler has every number used, so the load has to clear bits as well as set them.
        // The name on 1 must survive, as this archive carries the used set alone.
        VN_LayerHandler back;
        back.SetName(1, "kept");
        Load(back, Store(*h, true), true);
        EXPECT_EQ(back.GetData().used, h->GetData().used);
        EXPECT_EQ(back.CountUsed(), h->CountUsed());
        EXPECT_TRUE(back.HasName(1));
    }
}

TEST(VN_LayerArchive, BadMagicOrShortArchiveLeavesTheHandlerUnchanged) {
    VN_LayerHandler source;
    source.SetName(1, "one");
    source.SetName(2, "two");
    source.AddTheme("t");
    source.AddThemeLayer("t", 2);
    source.SetDefaultTheme("t", 1);
    source.SetAllUnused();
    source.SetUsed(3);
    const Bytes full = Store(source, false);
    const Bytes used = Store(source, true);

    VN_LayerHandler target;
    target.SetName(9, "nine");
    target.AddTheme("keep");
    const VN_LayerHandler before(target);

    for (const bool isUsed : {false, true}) {
        const Bytes& bytes = isUsed ? used : full;
        // Tries each proper prefix, from no bytes at all to one byte short. A load that wrote
        // names or themes into the handler while still reading would leave traces when a later
        // read fails. A cut inside the magic must also report the end of the file and not a bad
        // magic.
        for (size_t cut = 0; cut < bytes.size(); ++cut) {
            SCOPED_TRACE(cut);
            const Bytes shortened(bytes.begin(), bytes.begin() + static_cast<long>(cut));
            EXPECT_EQ(LoadCause(target, shortened, isUsed), CArchiveException::endOfFile);
            EXPECT_EQ(target, before);
        }
        // The other archive's magic, and a magic of the right length but other text.
        EXPECT_EQ(LoadCause(target, isUsed ? full : used, isUsed), CArchiveException::badIndex);
        Bytes wrong = bytes;
        // Index 1 is the first character behind the length byte. Flipping this bit turns 'Z' into
        // 'z': the length still fits, and the comparison has to respect case.
        wrong[1] ^= 0x20;
        EXPECT_EQ(LoadCause(target, wrong, isUsed), CArchiveException::badIndex);
        EXPECT_EQ(target, before);
    }
}

TEST(VN_LayerArchive, HugeCountsEndAtTheArchiveEnd) {
    ByteBuilder b;
    // Announces 4294967295 names but carries one. The count cannot be relied on for reserving
    // memory; reading has to go on record by record until the data ends.
    b.Hex({0x06}).Text("ZEBLYR").Hex({0xFF, 0xFF, 0xFF, 0xFF, 0x01}).Text("a").Hex({1, 0, 0, 0});
    VN_LayerHandler h;
    EXPECT_EQ(LoadCause(h, b.bytes, false), CArchiveException::endOfFile);
    ByteBuilder u;
    // The same for the used list: a huge count with a single index behind it.
    u.Hex({0x0B}).Text("ZEBLYR_USED").Hex({0x01, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00});
    EXPECT_EQ(LoadCause(h, u.bytes, true), CArchiveException::endOfFile);
    // Neither failed load may have changed the used set, which still holds every number.
    EXPECT_TRUE(h.AllUsed());
}

TEST(VN_LayerArchive, LevelAndFcodeArchivesBackToBack) {
    VN_LayerHandler levels;
    levels.SetName(1, "level one");
    VN_LayerHandler fcodes;
    fcodes.SetName(-1, "fcode minus one");
    CArchive out;
    // Neither archive stores its own total size, so each load must consume exactly the bytes that
    // its store wrote. One byte too many or too few would spoil the magic of the second.
    levels.Serialize(out);
    fcodes.Serialize(out);
    const Bytes bytes = out.TakeBuffer();
    CArchive in(bytes.data(), bytes.size());
    VN_LayerHandler a;
    VN_LayerHandler b;
    a.Serialize(in);
    b.Serialize(in);
    // Nothing may remain after the second load.
    EXPECT_EQ(in.BytesLeft(), 0u);
    EXPECT_EQ(a, levels);
    EXPECT_EQ(b, fcodes);
}

}  // namespace
