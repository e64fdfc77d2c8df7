// The property archive format: golden bytes of stored bags, loading the same bytes back, the write
// buffer, stream failures while storing, and damaged, truncated and hostile streams while loading.
#include "TolvanCore/CZEB_Archive.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "TolvanCore/CZEB_PropertyBag.h"

namespace {

using Bytes = std::vector<uint8_t>;

// "00 01 ff" -> bytes; blanks and line breaks between pairs are ignored.
Bytes Hex(const std::string& text) {
    Bytes out;
    std::string digits;
    // Separators are removed before pairing, so "01 ff" becomes "01ff" and then the bytes 1 and
    // 255.
    for (const char c : text)
        if (c != ' ' && c != '\n') digits += c;
    // The bound i + 1 leaves out a single digit at the end.
    for (size_t i = 0; i + 1 < digits.size(); i += 2)
        out.push_back(static_cast<uint8_t>(std::stoul(digits.substr(i, 2), nullptr, 16)));
    return out;
}

std::string AsString(const Bytes& bytes) {
    // Built from a range because the bytes contain zeros, at which a C string would end.
    return std::string(bytes.begin(), bytes.end());
}

Bytes StoreBag(CZEB_PropertyBag& bag) {
    std::stringstream stream(std::ios::in | std::ios::out | std::ios::binary);
    // An EXPECT, since ASSERT cannot be used in a function that returns a value; the bytes written
    // so far are returned even when Store fails.
    EXPECT_TRUE(bag.Store(stream));
    const std::string s = stream.str();
    return Bytes(s.begin(), s.end());
}

bool LoadBag(CZEB_PropertyBag& bag, const Bytes& bytes) {
    std::stringstream stream(AsString(bytes), std::ios::in | std::ios::out | std::ios::binary);
    return bag.Load(stream);
}

// The 61-byte query of one expression.
const char* const kQueryExample =
    "00 00 00 00  00 00 00 00  01 00 00 00  06 00 00 00 51 75 65 72 79 00"
    "01 00 00 00  0b 00 00 00 45 78 70 72 65 73 73 69 6f 6e 00"
    "00 00 00 00  01 00 00 00  04 00 00 00 41 3e 31 00  00 00 00 00";

// A bag whose root holds one value "v" of the given type and payload.
Bytes OneValue(const std::string& typeAndPayload) {
    // In order: header word 0, one value, name length 2 counting the NUL, "v" and its NUL, then
    // the caller's type and payload, and last a child count of 0. The NUL of the name is therefore
    // byte 13, which DamagedStreamsAreRefused overwrites.
    return Hex("00 00 00 00  01 00 00 00  02 00 00 00 76 00 " + typeAndPayload + " 00 00 00 00");
}

TEST(CZEB_Archive, EmptyBagIsTwelveZeroBytes) {
    CZEB_PropertyBag bag;
    // Three 4-byte words: the header, the value count of the root and its child count.
    EXPECT_EQ(StoreBag(bag), Hex("00 00 00 00 00 00 00 00 00 00 00 00"));
}

TEST(CZEB_Archive, QueryExampleStoresAndLoads) {
    CZEB_PropertyBag bag;
    bag.SetString(R"(Query\Expression)", "A>1");
    const Bytes stored = StoreBag(bag);
    // 4 header bytes, 8 for the root's two counts, 10 for the name "Query", 4 for its value count,
    // 15 for the name "Expression", 16 for type, element count and string, and 4 for the last
    // child count make 61.
    EXPECT_EQ(stored.size(), 61u);
    EXPECT_EQ(stored, Hex(kQueryExample));

    CZEB_PropertyBag loaded;
    ASSERT_TRUE(LoadBag(loaded, Hex(kQueryExample)));
    CZEB_String expression;
    EXPECT_EQ(loaded.GetString(R"(Query\Expression)", expression), 1);
    EXPECT_STREQ(expression.GetString(), "A>1");
}

struct GoldenCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*fill)(CZEB_PropertyNode&);
    const char* typeAndPayload;
};

TEST(CZEB_Archive, ValuePayloadsOfEveryType) {
    const GoldenCase cases[] = {
        {"longs 1 and -1",
         [](CZEB_PropertyNode& n) {
             const int32_t v[] = {1, -1};
             n.SetLongs("v", v, 2);
         },
         "02 00 00 00  02 00 00 00  01 00 00 00  ff ff ff ff"},
        {"long extremes",
         [](CZEB_PropertyNode& n) {
             const int32_t v[] = {INT32_MIN, INT32_MAX};
             n.SetLongs("v", v, 2);
         },
         "02 00 00 00  02 00 00 00  00 00 00 80  ff ff ff 7f"},
        {"double 1.5",
         [](CZEB_PropertyNode& n) {
             auto d = std::make_unique<CZEB_DoubleArrayValue>();
             d->Append(1.5);
             n.SetValue("v", std::move(d));
         },
         "03 00 00 00  01 00 00 00  00 00 00 00 00 00 f8 3f"},
        {"doubles negative and fractional",
         [](CZEB_PropertyNode& n) {
             auto d = std::make_unique<CZEB_DoubleArrayValue>();
             d->Append(-2.25);
             d->Append(0.1);
             // -0.0 compares equal to 0.0, so only the stored bytes, ending in 80, show that the
             // sign was kept.
             d->Append(-0.0);
             n.SetValue("v", std::move(d));
         },
         "03 00 00 00  03 00 00 00  00 00 00 00 00 00 02 c0  9a 99 99 99 99 99 b9 3f"
         "00 00 00 00 00 00 00 80"},
        {"BOOLs kept as given",
         [](CZEB_PropertyNode& n) {
             const int32_t v[] = {5, 0, -1};
             n.SetBools("v", v, 3);
         },
         "04 00 00 00  03 00 00 00  05 00 00 00  00 00 00 00  ff ff ff ff"},
        {"strings, one empty",
         [](CZEB_PropertyNode& n) {
             // A string length counts the NUL, so the empty string is stored as length 1 and a
             // zero byte. The block lengths further down count the content only, and an empty
             // block has length 0 and no bytes.
             const CZEB_String v[] = {"", "\xe9t\xe9"};
             n.SetStrings("v", v, 2);
         },
         "00 00 00 00  02 00 00 00  01 00 00 00 00  04 00 00 00 e9 74 e9 00"},
        {"byte blocks, one empty",
         [](CZEB_PropertyNode& n) {
             auto b = std::make_unique<CZEB_BlobArrayValue>();
             b->Append({});
             b->Append({0x00, 0xff});
             n.SetValue("v", std::move(b));
         },
         "01 00 00 00  02 00 00 00  00 00 00 00  02 00 00 00 00 ff"},
        {"empty array", [](CZEB_PropertyNode& n) { n.SetLongs("v", nullptr, 0); },
         "02 00 00 00  00 00 00 00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CZEB_PropertyBag bag;
        c.fill(bag.GetRoot());
        // The same bytes serve both directions: the filled bag must produce them, and a bag loaded
        // from them must produce them again.
        const Bytes golden = OneValue(c.typeAndPayload);
        EXPECT_EQ(StoreBag(bag), golden);

        CZEB_PropertyBag loaded;
        ASSERT_TRUE(LoadBag(loaded, golden));
        EXPECT_EQ(StoreBag(loaded), golden) << "loading and storing again keeps every byte";
    }
}

TEST(CZEB_Archive, LoadedDoublesAndBlocksReadBack) {
    CZEB_PropertyBag bag;
    ASSERT_TRUE(
        LoadBag(bag, OneValue("03 00 00 00  02 00 00 00  00 00 00 00 00 00 02 c0  66 66 66 66 66 66 02 40")));
    const CZEB_PropertyValue* v = bag.GetRoot().FindValue("v");
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->GetDouble(0), -2.25);
    EXPECT_EQ(v->GetDouble(1), 2.3);
    // The conversion drops the fraction; rounding down would give -3.
    EXPECT_EQ(v->GetLong(0), -2);
    EXPECT_STREQ(v->GetText(1), "2.300000");

    // The bag is reused, and the new "v" takes the place of the doubles. The pointer from the
    // first load belongs to the old contents, so it has to be looked up again.
    ASSERT_TRUE(LoadBag(bag, OneValue("01 00 00 00  01 00 00 00  00 00 00 00")));
    v = bag.GetRoot().FindValue("v");
    ASSERT_NE(v, nullptr);
    // This must stop the test on a mismatch, because the static_cast below does not check the type
    // itself.
    ASSERT_EQ(v->GetType(), CZEB_PropertyValue::kBlobs);
    EXPECT_EQ(v->GetCount(), 1);
    EXPECT_TRUE(static_cast<const CZEB_BlobArrayValue*>(v)->Items()[0].empty());
}

TEST(CZEB_Archive, NamesAreStoredInUnsignedByteOrderValuesBeforeChildren) {
    CZEB_PropertyBag bag;
    bag.SetLong("\xe9", 3);  // 0xe9 orders after every ASCII letter
    bag.SetLong("b", 2);
    bag.SetLong("B", 1);
    bag.SetLong(R"(b\x)", 4);  // a child named as a value
    // The values were set in the order e9, b, B and come out as 42, 62, e9; comparing names as
    // signed characters would put e9 first. The value "b" and the child "b" do not collide, as
    // values and children are separate lists with their own counts.
    EXPECT_EQ(StoreBag(bag), Hex("00 00 00 00  03 00 00 00"
                                 "02 00 00 00 42 00  02 00 00 00 01 00 00 00 01 00 00 00"
                                 "02 00 00 00 62 00  02 00 00 00 01 00 00 00 02 00 00 00"
                                 "02 00 00 00 e9 00  02 00 00 00 01 00 00 00 03 00 00 00"
                                 "01 00 00 00  02 00 00 00 62 00"
                                 "01 00 00 00  02 00 00 00 78 00  02 00 00 00 01 00 00 00 04 00 00 00"
                                 "00 00 00 00"));
}

TEST(CZEB_Archive, StoreLoadStoreIsByteIdentical) {
    CZEB_PropertyBag bag;
    bag.SetString(R"(Query\Expression)", "(A>1) & (B<2)");
    const CZEB_String columns[] = {"Name", "{%ld}Size", ""};
    bag.SetStrings(R"(Query\Report\Columns)", columns, 3);
    const int32_t polygons[] = {4, 0, -77, 123456};
    bag.SetLongs(R"(Query\Polygons+Backup\Polygons)", polygons, 4);
    bag.SetBool(R"(Query\Prompt)", 2);
    auto doubles = std::make_unique<CZEB_DoubleArrayValue>();
    doubles->Append(-1e-300);
    doubles->Append(12345.678);
    // "Query" already exists from the first SetString, so the value joins that node.
    bag.GetRoot().GetOrAddChild("Query").SetValue("Scale", std::move(doubles));
    auto blobs = std::make_unique<CZEB_BlobArrayValue>();
    blobs->Append(CZEB_Blob(5000, 0xab));  // larger than the write buffer
    blobs->Append({1});
    bag.GetRoot().SetValue("Used", std::move(blobs));
    // A node without values or children must still be written, as its name and two zero counts, or
    // it would be missing after loading.
    bag.GetRoot().GetOrAddChild("Empty");

    const Bytes first = StoreBag(bag);
    CZEB_PropertyBag loaded;
    ASSERT_TRUE(LoadBag(loaded, first));
    // Equal bytes stand for equal trees here. Something left out by the first Store would not be
    // noticed, which is why the golden bytes above are compared separately.
    EXPECT_EQ(StoreBag(loaded), first);
}

TEST(CZEB_Archive, HeaderWordIsReadAndIgnored) {
    Bytes bytes = Hex(kQueryExample);
    // Words are little-endian, so bytes 0 and 3 become the lowest and highest byte of 0x9a000078.
    bytes[0] = 0x78;
    bytes[3] = 0x9a;
    std::stringstream stream(AsString(bytes), std::ios::in | std::ios::out | std::ios::binary);
    CZEB_Archive ar(stream, CZEB_Archive::kLoad);
    EXPECT_EQ(ar.ReadHeader(), 0x9a000078u);
    CZEB_PropertyBag bag;
    // Serialize goes on behind the header that was just read. NodeLoadMergesByName calls it
    // without ReadHeader, so the header has to be consumed exactly once in either case.
    ASSERT_TRUE(bag.Serialize(ar));
    EXPECT_EQ(StoreBag(bag), Hex(kQueryExample)) << "a stored bag always has the header word 0";
}

TEST(CZEB_Archive, NothingWrittenLeavesTheStreamEmpty) {
    std::stringstream stream;
    {
        // The inner block ends the archive before the stream is checked, so the destructor must
        // not write a header either.
        CZEB_Archive ar(stream, CZEB_Archive::kStore);
        EXPECT_TRUE(ar.IsStoring());
        // A write of no bytes counts as nothing written and must not bring out the header.
        EXPECT_EQ(ar.Write("x", 0), 0u);
        EXPECT_TRUE(ar.Flush());
    }
    EXPECT_TRUE(stream.str().empty());
}

TEST(CZEB_Archive, WritesGatherInTheBufferBehindTheHeader) {
    // With 0, 1 and 3 the later items are larger than the buffer, while 4096 holds all 24 bytes
    // written here. The stream must end up the same for each size.
    for (const uint32_t bufferSize : {0u, 1u, 3u, 4096u}) {
        SCOPED_TRACE(bufferSize);
        std::stringstream stream;
        {
            CZEB_Archive ar(stream, CZEB_Archive::kStore, bufferSize);
            EXPECT_EQ(ar.Write("ab", 2), 2u);
            ar << int32_t{-2} << 1.5;
            EXPECT_EQ(ar.Write("0123456789", 10), 10u);
            if (bufferSize == 4096) {
                EXPECT_EQ(stream.str().size(), 4u) << "only the header reached the stream";
            }
        }  // the destructor flushes
        // Header, "ab", -2 as four bytes, 1.5 as eight bytes and the ten digits, in the order of
        // the calls.
        EXPECT_EQ(stream.str(),
                  AsString(Hex("00 00 00 00 61 62 fe ff ff ff 00 00 00 00 00 00 f8 3f")) + "0123456789");
    }
}

TEST(CZEB_Archive, DirectionsAreExclusive) {
    std::stringstream stream(AsString(Hex("00 00 00 00 07 00 00 00")));
    CZEB_Archive loader(stream, CZEB_Archive::kLoad);
    EXPECT_TRUE(loader.IsLoading());
    EXPECT_EQ(loader.Write("x", 1), 0u);
    EXPECT_FALSE(loader.Flush());
    int32_t v = 0;
    // The refused Write and Flush must not disturb the position: the next read still gets the 7
    // behind the header.
    loader >> v;
    EXPECT_EQ(v, 7);

    std::stringstream out;
    CZEB_Archive storer(out, CZEB_Archive::kStore);
    char byte = 0;
    EXPECT_EQ(storer.Read(&byte, 1), 0u);
}

// A stream buffer that accepts `capacity` bytes and then refuses every write, as a full disk does.
class FullDiskBuf : public std::streambuf {
  public:
    explicit FullDiskBuf(size_t capacity) : m_capacity(capacity) {}
    std::string written;

  protected:
    int_type overflow(int_type c) override {
        // An eof argument carries no character, so it is answered with success and nothing is
        // stored.
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        if (written.size() >= m_capacity) return traits_type::eof();
        written += traits_type::to_char_type(c);
        return c;
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        // Taking the minimum first keeps the unsigned subtraction from going below zero.
        const size_t room = m_capacity - std::min(m_capacity, written.size());
        const size_t taken = std::min(room, static_cast<size_t>(n));
        written.append(s, taken);
        // A count smaller than n is how a stream buffer reports a partial write; the stream then
        // turns bad.
        return static_cast<std::streamsize>(taken);
    }

  private:
    const size_t m_capacity;
};

TEST(CZEB_Archive, AFailedWriteIsReportedAsAFailure) {
    // The record needs 61 bytes. These capacities stop it before the header, inside the header,
    // inside the tree and one byte before the end, so a failure of the very last write must reach
    // the result of Store too.
    for (const size_t capacity : {size_t{0}, size_t{3}, size_t{20}, size_t{60}}) {
        SCOPED_TRACE(capacity);
        FullDiskBuf buf(capacity);
        std::iostream stream(&buf);
        CZEB_PropertyBag bag;
        bag.SetString(R"(Query\Expression)", "A>1");
        EXPECT_FALSE(bag.Store(stream));
    }
    // Exactly enough room, the counterpart to 60 above.
    FullDiskBuf roomy(61);
    std::iostream stream(&roomy);
    CZEB_PropertyBag bag;
    bag.SetString(R"(Query\Expression)", "A>1");
    EXPECT_TRUE(bag.Store(stream));
    EXPECT_EQ(roomy.written, AsString(Hex(kQueryExample)));
}

TEST(CZEB_Archive, EveryTruncationFailsAndLeavesTheBagUnchanged) {
    const Bytes full = Hex(kQueryExample);
    // Covers each proper prefix, from 0 to 60 bytes; the full record is left out because it loads.
    for (size_t size = 0; size < full.size(); ++size) {
        SCOPED_TRACE(size);
        CZEB_PropertyBag bag;
        bag.SetLong("before", 1);
        EXPECT_FALSE(LoadBag(bag, Bytes(full.begin(), full.begin() + static_cast<long>(size))));
        int32_t v = 0;
        EXPECT_EQ(bag.GetLong("before", v), 1);
        // From 22 bytes on, the prefix holds the complete name "Query". A loader that built its
        // nodes directly in the bag would leave that child behind when it fails later.
        EXPECT_EQ(bag.GetRoot().FindChild("Query"), nullptr);
    }
}

Bytes WithByte(Bytes bytes, size_t index, uint8_t value) {
    // Works on its own copy, and at() throws if the index is outside the bytes.
    bytes.at(index) = value;
    return bytes;
}

struct HostileCase {
    const char* name;
    Bytes bytes;
};

TEST(CZEB_Archive, DamagedStreamsAreRefused) {
    // The bytes are valid up to the field that the name describes, so that each case reaches its
    // own check. Some counts are chosen for their size: 0x20000000 longs of 4 bytes are 2^31
    // bytes, which does not fit a signed 32-bit integer, so the check must not multiply in that
    // width. The known types are 0 to 4, which makes 5 the first unknown one.
    const HostileCase cases[] = {
        {"negative value count", Hex("00 00 00 00 ff ff ff ff 00 00 00 00")},
        {"value count beyond the bytes", Hex("00 00 00 00 ff ff ff 7f 00 00 00 00")},
        {"child count beyond the bytes", Hex("00 00 00 00 00 00 00 00 00 00 00 10")},
        {"negative child count", Hex("00 00 00 00 00 00 00 00 fe ff ff ff")},
        {"name length 0", Hex("00 00 00 00 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00")},
        {"negative name length",
         Hex("00 00 00 00 01 00 00 00 ff ff ff ff 00 00 00 00 00 00 00 00 00 00 00 00")},
        {"name length beyond the bytes",
         Hex("00 00 00 00 01 00 00 00 00 00 00 40 76 00 00 00 00 00 00 00 00 00")},
        {"name without NUL", WithByte(OneValue("02 00 00 00 00 00 00 00"), 13, 0x77)},
        {"unknown type", OneValue("05 00 00 00 00 00 00 00")},
        {"negative type", OneValue("ff ff ff ff 00 00 00 00")},
        {"element count beyond the bytes", OneValue("02 00 00 00 00 00 00 20")},
        {"negative element count", OneValue("02 00 00 00 ff ff ff ff")},
        {"string element without NUL", OneValue("00 00 00 00 01 00 00 00 02 00 00 00 41 42")},
        {"string element too long", OneValue("00 00 00 00 01 00 00 00 ff ff ff 7f 41 00")},
        {"negative block length", OneValue("01 00 00 00 01 00 00 00 ff ff ff ff")},
        {"block length beyond the bytes", OneValue("01 00 00 00 01 00 00 00 00 00 00 7f 01 02")},
        {"double cut short",
         Hex("00 00 00 00 01 00 00 00 02 00 00 00 76 00 03 00 00 00 01 00 00 00 00 00 f8 3f")},
        {"header only", Hex("00 00 00 00")},
        {"short header", Hex("00 00")},
        {"empty", Bytes{}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CZEB_PropertyBag bag;
        bag.SetLong("kept", 1);
        EXPECT_FALSE(LoadBag(bag, c.bytes));
        int32_t v = 0;
        // The value set before must survive, as a failed load may not clear the bag first.
        EXPECT_EQ(bag.GetLong("kept", v), 1);
    }
}

TEST(CZEB_Archive, BytesAfterTheRootAreIgnored) {
    Bytes bytes = Hex(kQueryExample);
    // Loading ends with the root's last child and does not ask for the end of the stream.
    bytes.push_back(0x55);
    CZEB_PropertyBag bag;
    EXPECT_TRUE(LoadBag(bag, bytes));
}

// Each level: no values, one child named "n" (K = 1, name), ending with an empty node.
Bytes Nested(int depth) {
    Bytes bytes = Hex("00 00 00 00");
    // Each level is an unfinished node whose child is whatever follows, so levels are simply put
    // in a row and the leaf closes them all. Nested(2) has 4 + 2 * 14 + 8 = 40 bytes.
    const Bytes level = Hex("00 00 00 00 01 00 00 00 02 00 00 00 6e 00");
    for (int i = 0; i < depth; ++i)
        bytes.insert(bytes.end(), level.begin(), level.end());
    const Bytes leaf = Hex("00 00 00 00 00 00 00 00");
    bytes.insert(bytes.end(), leaf.begin(), leaf.end());
    return bytes;
}

TEST(CZEB_Archive, NestingIsLimitedInBothDirections) {
    CZEB_PropertyBag bag;
    // The limit itself is still allowed, and one level more is refused.
    EXPECT_TRUE(LoadBag(bag, Nested(CZEB_Archive::kMaxNodeDepth)));
    EXPECT_EQ(StoreBag(bag), Nested(CZEB_Archive::kMaxNodeDepth));
    EXPECT_FALSE(LoadBag(bag, Nested(CZEB_Archive::kMaxNodeDepth + 1)));
    EXPECT_FALSE(LoadBag(bag, Nested(100000))) << "a nesting bomb neither overflows the stack nor loads";

    std::string key;
    // The <= makes kMaxNodeDepth + 1 names, so the tree is one level deeper than allowed.
    for (int i = 0; i <= CZEB_Archive::kMaxNodeDepth; ++i)
        key += "n\\";
    CZEB_PropertyBag deep;
    deep.SetLong((key + "v").c_str(), 1);
    std::stringstream stream;
    EXPECT_FALSE(deep.Store(stream)) << "a tree the loader would refuse is not stored";
}

// A read-only stream that cannot seek: the archive cannot learn its size in advance.
class PipeBuf : public std::streambuf {
  public:
    explicit PipeBuf(const Bytes& bytes) : m_bytes(bytes) {
        char* begin = reinterpret_cast<char*>(m_bytes.data());
        // The whole copy is the read area. Neither underflow nor the seek functions are
        // overridden, so reading stops at its end and the base class answers each seek with a
        // failure.
        setg(begin, begin, begin + m_bytes.size());
    }

  private:
    Bytes m_bytes;
};

TEST(CZEB_Archive, StreamsOfUnknownSizeLoadAndRefuseHugeLengths) {
    {
        PipeBuf buf(Hex(kQueryExample));
        std::iostream stream(&buf);
        CZEB_PropertyBag bag;
        ASSERT_TRUE(bag.Load(stream));
        CZEB_String e;
        EXPECT_EQ(bag.GetString(R"(Query\Expression)", e), 1);
        EXPECT_STREQ(e.GetString(), "A>1");
    }
    // Without a stream size, a length cannot be compared with the bytes that are left. The loader
    // has to find out by running out of input, and should not reserve memory for the claimed
    // length beforehand.
    const Bytes hostile[] = {
        OneValue("00 00 00 00 01 00 00 00 ff ff ff 7f 41 00"),  // a 2 GB string record
        OneValue("01 00 00 00 01 00 00 00 ff ff ff 7f 01 02"),  // a 2 GB byte block
        OneValue("02 00 00 00 ff ff ff 7f 01 00 00 00"),        // 2^31 - 1 longs
        OneValue("00 00 00 00 ff ff ff 7f"),                    // 2^31 - 1 strings
        Hex("00 00 00 00 ff ff ff 7f 00"),                      // 2^31 - 1 values
    };
    for (const auto& bytes : hostile) {
        // The buffer is declared before the stream, which keeps a pointer to it and must be
        // destroyed first.
        PipeBuf buf(bytes);
        std::iostream stream(&buf);
        CZEB_PropertyBag bag;
        EXPECT_FALSE(bag.Load(stream));
    }
}

TEST(CZEB_Archive, NodeLoadMergesByName) {
    CZEB_PropertyBag bag;
    bag.SetLong("other", 1);
    bag.SetLong(R"(Query\old)", 2);
    std::stringstream stream(AsString(Hex(kQueryExample)));
    CZEB_Archive ar(stream, CZEB_Archive::kLoad);
    // Loads into the tree that is already there, so the old and the new names meet.
    ASSERT_TRUE(bag.Serialize(ar));
    int32_t v = 0;
    EXPECT_EQ(bag.GetLong("other", v), 1) << "names the record does not mention stay";
    // A result of 0 means that the name was not found.
    EXPECT_EQ(bag.GetLong(R"(Query\old)", v), 0) << "a child the record names is replaced whole";
}

}  // namespace
