// Property value arrays: the conversion table of every type, indexes outside the array, GetText's
// owned texts, deep clones and the diagnostic dump.
#include "TolvanCore/CZEB_PropertyValue.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <limits>
#include <memory>
#include <sstream>
#include <string>

namespace {

// The array is built from the address of a local string that is gone when the function returns, so
// the value must hold its own copy. The same goes for the parameters in Longs and Bools.
std::unique_ptr<CZEB_PropertyValue> Strings(const char* text) {
    const CZEB_String s(text);
    return std::make_unique<CZEB_StringArrayValue>(&s, 1);
}
std::unique_ptr<CZEB_PropertyValue> Longs(int32_t v) {
    return std::make_unique<CZEB_LongArrayValue>(&v, 1);
}
std::unique_ptr<CZEB_PropertyValue> Bools(int32_t v) {
    return std::make_unique<CZEB_BoolArrayValue>(&v, 1);
}
// A double array starts empty and is filled by Append.
std::unique_ptr<CZEB_PropertyValue> Doubles(double v) {
    auto value = std::make_unique<CZEB_DoubleArrayValue>();
    value->Append(v);
    return value;
}

// make builds a new value for its row, and the other fields are what element 0 must give through
// each getter.
struct ConversionCase {
    const char* name;
    std::unique_ptr<CZEB_PropertyValue> (*make)();
    const char* asString;
    int32_t asLong;
    double asDouble;
    int32_t asBool;
};

// Text is read up to the first character that doesn't fit, so " 12x" is 12 and "abc" is 0. A
// double prints with six decimals and loses its fraction toward zero as a long: -2.9 gives
// "-2.900000" and -2. One too large for 32 bits, such as 1e10, gives INT32_MIN. The bool result
// looks at the double itself, so 0.25 is 1 although its long is 0.
TEST(CZEB_PropertyValue, ConvertsElementZeroOfEveryType) {
    const ConversionCase cases[] = {
        {"text number", [] { return Strings("42"); }, "42", 42, 42.0, 1},
        {"text with blanks and tail", [] { return Strings(" 12x"); }, " 12x", 12, 12.0, 1},
        {"text not a number", [] { return Strings("abc"); }, "abc", 0, 0.0, 0},
        {"text fraction", [] { return Strings("2.75"); }, "2.75", 2, 2.75, 1},
        {"text negative", [] { return Strings("-7"); }, "-7", -7, -7.0, 1},
        {"text zero", [] { return Strings("0"); }, "0", 0, 0.0, 0},
        {"long", [] { return Longs(-12); }, "-12", -12, -12.0, 1},
        {"long zero", [] { return Longs(0); }, "0", 0, 0.0, 0},
        {"long extreme", [] { return Longs(INT32_MIN); }, "-2147483648", INT32_MIN, -2147483648.0, 1},
        {"double positive", [] { return Doubles(2.9); }, "2.900000", 2, 2.9, 1},
        {"double negative truncates toward zero", [] { return Doubles(-2.9); }, "-2.900000", -2, -2.9, 1},
        {"double zero", [] { return Doubles(0.0); }, "0.000000", 0, 0.0, 0},
        {"double small", [] { return Doubles(0.25); }, "0.250000", 0, 0.25, 1},
        {"double out of range", [] { return Doubles(1e10); }, "10000000000.000000", INT32_MIN, 1e10, 1},
        {"BOOL stored unchanged", [] { return Bools(5); }, "5", 5, 5.0, 5},
        {"BOOL negative", [] { return Bools(-1); }, "-1", -1, -1.0, -1},
        {"BOOL false", [] { return Bools(0); }, "0", 0, 0.0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto value = c.make();
        // The getters below read element 0, so a wrong count ends the row's checks at once.
        ASSERT_EQ(value->GetCount(), 1);
        EXPECT_STREQ(value->GetString(0).GetString(), c.asString);
        EXPECT_STREQ(value->GetText(0), c.asString);
        EXPECT_EQ(value->GetLong(0), c.asLong);
        EXPECT_DOUBLE_EQ(value->GetDouble(0), c.asDouble);
        EXPECT_EQ(value->GetBool(0), c.asBool);
    }
}

TEST(CZEB_PropertyValue, NumberTextsIgnoreTheProcessLocale) {
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // The name is copied because a later setlocale call may overwrite the text behind the pointer.
    const std::string saved = previous ? previous : "C";
    // Either locale will do, since both write a decimal comma. Under it the C library's own
    // functions would print "1,500000" and read "1.5" as 1. If both calls fail, the locale is
    // unchanged and the skip leaves nothing to restore.
    if (!std::setlocale(LC_NUMERIC, "fr_FR.UTF-8") && !std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        GTEST_SKIP() << "no locale with a decimal comma installed";
    EXPECT_STREQ(Doubles(1.5)->GetText(0), "1.500000");
    EXPECT_DOUBLE_EQ(Strings("1.5")->GetDouble(0), 1.5);
    // The locale belongs to the whole process, so it is put back for the tests that follow. The
    // checks above are non-fatal and can't leave the function before this line.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

// Each array holds one element, so 1 is the first index past the end, and -1 and 1000 cover both
// sides further out. GetText tells "no element" from an empty text by returning null, while the
// other getters return an empty string or zero.
TEST(CZEB_PropertyValue, IndexesOutsideTheArrayReadAsEmpty) {
    CZEB_BlobArrayValue blobs;
    blobs.Append({1, 2});
    const std::unique_ptr<CZEB_PropertyValue> values[] = {Strings("9"), Longs(9), Doubles(9.0), Bools(9)};
    for (const auto& value : values) {
        SCOPED_TRACE(value->GetType());
        for (const int32_t index : {-1, 1, 1000}) {
            EXPECT_TRUE(value->GetString(index).IsEmpty());
            EXPECT_EQ(value->GetText(index), nullptr);
            EXPECT_EQ(value->GetLong(index), 0);
            EXPECT_EQ(value->GetDouble(index), 0.0);
            EXPECT_EQ(value->GetBool(index), 0);
        }
    }
    EXPECT_EQ(blobs.GetText(1), nullptr);
    EXPECT_EQ(blobs.GetText(-1), nullptr);
}

// Blocks have no conversion to strings or numbers, so those getters return empty or 0 even for a
// valid index. GetText is the exception and gives access to the bytes. Its caller gets null for an
// empty block, just as for an index outside the array.
TEST(CZEB_PropertyValue, BlobsReadAsNothingButTheirBytes) {
    CZEB_BlobArrayValue blobs;
    // The block carries its own zero byte, so comparing it as a C string ends inside the block.
    blobs.Append({'h', 'i', 0});
    blobs.Append({});
    EXPECT_EQ(blobs.GetType(), CZEB_PropertyValue::kBlobs);
    EXPECT_TRUE(blobs.GetString(0).IsEmpty());
    EXPECT_STREQ(blobs.GetText(0), "hi");
    EXPECT_EQ(blobs.GetText(1), nullptr) << "an empty block has no bytes";
    EXPECT_EQ(blobs.GetLong(0), 0);
    EXPECT_EQ(blobs.GetBool(0), 0);
}

// A negative count is treated like 0 and not turned into a huge size. The source array has
// elements in all cases, so it is the count alone that decides.
TEST(CZEB_PropertyValue, CountBelowOneGivesAnEmptyArray) {
    const int32_t numbers[] = {1, 2};
    const CZEB_String texts[] = {"a"};
    EXPECT_EQ(CZEB_LongArrayValue(numbers, 0).GetCount(), 0);
    EXPECT_EQ(CZEB_BoolArrayValue(numbers, -3).GetCount(), 0);
    EXPECT_EQ(CZEB_StringArrayValue(texts, 0).GetCount(), 0);
    EXPECT_EQ(CZEB_LongArrayValue(numbers, 2).GetCount(), 2);
}

// The text of a number is made on demand and kept by the value, so the caller must not free it.
// The first pointer is checked before the second call and not used afterwards, because that call
// may invalidate it.
TEST(CZEB_PropertyValue, GetTextOfANumberBelongsToTheValue) {
    const int32_t numbers[] = {7, 81};
    CZEB_LongArrayValue value(numbers, 2);
    const char* first = value.GetText(0);
    EXPECT_STREQ(first, "7");
    EXPECT_STREQ(value.GetText(1), "81") << "a new GetText replaces the old text";
}

TEST(CZEB_PropertyValue, ClonesAreDeep) {
    CZEB_BlobArrayValue blobs;
    blobs.Append({1, 2, 3});
    const auto clone = blobs.Clone();
    // The type is confirmed before the cast below, which would be undefined for another kind of
    // value.
    ASSERT_EQ(clone->GetType(), CZEB_PropertyValue::kBlobs);
    const auto& copy = static_cast<const CZEB_BlobArrayValue&>(*clone);
    EXPECT_EQ(copy.Items(), blobs.Items());
    EXPECT_NE(copy.Items()[0].data(), blobs.Items()[0].data()) << "the block itself is copied";

    const CZEB_String text("shared");
    CZEB_StringArrayValue strings(&text, 1);
    const auto stringClone = strings.Clone();
    EXPECT_STREQ(stringClone->GetText(0), "shared");
    // Types 0 to 4 are the valid ones. Create returns null for 5, so callers have to check its
    // result for a type read from outside.
    EXPECT_EQ(CZEB_PropertyValue::Create(5), nullptr);
    for (int32_t type = 0; type <= 4; ++type)
        EXPECT_EQ(CZEB_PropertyValue::Create(type)->GetType(), type);
}

// A string is written as its length followed by its characters, so "abc" gives "3abc" and an empty
// one just "0". Elements of all types are joined by ", ".
TEST(CZEB_PropertyValue, DumpsElements) {
    std::ostringstream os;
    const CZEB_String texts[] = {"abc", ""};
    CZEB_StringArrayValue(texts, 2).Dump(os);
    EXPECT_EQ(os.str(), "3abc, 0");

    // The stream keeps its content between dumps and has to be emptied before the next comparison.
    os.str("");
    const int32_t numbers[] = {1, -1};
    CZEB_LongArrayValue(numbers, 2).Dump(os);
    EXPECT_EQ(os.str(), "1, -1");

    os.str("");
    CZEB_DoubleArrayValue doubles;
    // Doubles are dumped in short form, 1.5 as "1.5", and not with the six decimals of GetText.
    doubles.Append(1.5);
    doubles.Append(-0.25);
    doubles.Dump(os);
    EXPECT_EQ(os.str(), "1.5, -0.25");
}

// A line shows 16 bytes with a wider gap after the eighth, then the same bytes as characters. The
// 18 bytes of the first block fill one line and leave two for the next, which is padded so that
// the character column stays aligned. Each block begins on a new line, also the first.
TEST(CZEB_PropertyValue, DumpsBlocksAsHexLines) {
    CZEB_BlobArrayValue blobs;
    CZEB_Blob block;
    for (int i = 0; i < 18; ++i)
        block.push_back(static_cast<unsigned char>('A' + i));
    // The 'B' becomes a control byte to show that unprintable bytes appear as '.' in the character
    // column. In the second block 0x7f does the same, while 0x20 is printed as a space.
    block[1] = 0x01;
    blobs.Append(block);
    blobs.Append({0x7f, 0x20});
    std::ostringstream os;
    blobs.Dump(os);
    EXPECT_EQ(os.str(),
              "\n"
              "41 01 43 44 45 46 47 48  49 4a 4b 4c 4d 4e 4f 50 A.CDEFGHIJKLMNOP\n"
              "51 52                                            QR\n"
              ", \n"
              "7f 20                                            . \n");
}

}  // namespace
