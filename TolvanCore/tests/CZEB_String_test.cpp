// Tests of CZEB_String: sharing and detaching, growth, the text operations, Format and its estimate.
#include "TolvanCore/CZEB_String.h"

#include <gtest/gtest.h>
#include <clocale>

#include <cfloat>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "TolvanCore/CZEB_Archive.h"
#include "TolvanCore/CZEB_Exception.h"

namespace {

// A null text from a released handle becomes "<null>", because building a std::string from a null
// pointer is undefined. A comparison with an expected text then fails with a readable message.
std::string Text(const CZEB_String& s) {
    return s.GetString() != nullptr ? s.GetString() : "<null>";
}

// The attribute has the compiler check the arguments against the format as it does for printf: the
// format is parameter 1 and the checked arguments start at 2. That matters here because the
// estimate reads the arguments by the types the format names.
__attribute__((format(printf, 1, 2))) int Estimate(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int estimate = CZEB_String::EstimateFormatLength(format, args);
    va_end(args);
    return estimate;
}

TEST(CZEB_StringTest, DefaultStringIsEmptyWithOwnData) {
    CZEB_String a;
    CZEB_String b;
    EXPECT_EQ(a.GetLength(), 0);
    EXPECT_TRUE(a.IsEmpty());
    ASSERT_NE(a.GetString(), nullptr);
    EXPECT_STREQ(a.GetString(), "");
    EXPECT_EQ(a.GetRefCount(), 1u);
    // Capacity 0 together with a non-null GetString means that an empty string reads as "" without
    // having a character buffer.
    EXPECT_EQ(a.GetCapacity(), 0u);
    EXPECT_EQ(a.GetBuffer(-1), nullptr);  // no buffer and no size asked
    // Strings not copied from one another never share their empty data.
    a += "x";
    EXPECT_STREQ(b.GetString(), "");
}

TEST(CZEB_StringTest, CountedConstructorTakesExactlyTheBytes) {
    const CZEB_String s("abcdef", 3);
    EXPECT_STREQ(s.GetString(), "abc");
    // Capacity counts the terminator: 3 characters taken from "abcdef" plus 1 give 4.
    EXPECT_EQ(s.GetCapacity(), 4u);
    EXPECT_STREQ(CZEB_String(nullptr, 5).GetString(), "");
    EXPECT_STREQ(CZEB_String(static_cast<const char*>(nullptr)).GetString(), "");
    // There is no terminator in this array, so the constructor must stop at the given count and
    // may not search for the end of the text.
    const char unterminated[3] = {'x', 'y', 'z'};
    EXPECT_STREQ(CZEB_String(unterminated, 2).GetString(), "xy");
}

// Each write on a copy detaches: the original keeps its text and both counts return to 1.
TEST(CZEB_StringTest, WritingACopyLeavesTheOriginalIntact) {
    struct Case {
        const char* name;
        std::function<void(CZEB_String&)> write;
        const char* expected;
    };
    // The leading and trailing blanks give Trim something to remove, and the mixed case gives both
    // case changes something to alter. GetBuffer belongs in the list because the caller may write
    // through the pointer it returns, so it has to detach before handing it out.
    const std::vector<Case> cases = {
        {"append text", [](CZEB_String& s) { s += "!"; }, " Abc !"},
        {"append char", [](CZEB_String& s) { s += '!'; }, " Abc !"},
        {"append string", [](CZEB_String& s) { s += CZEB_String("!"); }, " Abc !"},
        {"SetAt", [](CZEB_String& s) { s.SetAt(1, 'X'); }, " Xbc "},
        {"MakeUpper", [](CZEB_String& s) { s.MakeUpper(); }, " ABC "},
        {"MakeLower", [](CZEB_String& s) { s.MakeLower(); }, " abc "},
        {"Trim", [](CZEB_String& s) { s.Trim(2); }, "Abc"},
        {"Insert", [](CZEB_String& s) { s.Insert("--", 1); }, " --Abc "},
        {"Replace", [](CZEB_String& s) { s.Replace("bc", "BC"); }, " ABC "},
        {"SetLength", [](CZEB_String& s) { s.SetLength(2); }, " A"},
        {"Format", [](CZEB_String& s) { s.Format("%d", 42); }, "42"},
        {"assign text", [](CZEB_String& s) { s = "new"; }, "new"},
        {"GetBuffer", [](CZEB_String& s) { s.GetBuffer(-1)[0] = '#'; }, "#Abc "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CZEB_String original(" Abc ");
        CZEB_String copy(original);
        EXPECT_EQ(original.GetRefCount(), 2u);
        EXPECT_EQ(copy.GetString(), original.GetString());  // shared, not copied
        c.write(copy);
        EXPECT_EQ(Text(copy), c.expected);
        EXPECT_EQ(Text(original), " Abc ");
        EXPECT_EQ(original.GetRefCount(), 1u);
        EXPECT_EQ(copy.GetRefCount(), 1u);
    }
}

TEST(CZEB_StringTest, AssignmentSharesAndReleases) {
    CZEB_String a("one");
    CZEB_String b("two");
    b = a;
    EXPECT_EQ(a.GetRefCount(), 2u);
    // Going through a reference makes source and target the same object. If the assignment
    // released the old data before taking the new, the count would be disturbed; it has to stay at
    // 2.
    const CZEB_String& same = b;
    b = same;  // self-assignment keeps the share
    EXPECT_EQ(a.GetRefCount(), 2u);
    b.Empty();
    EXPECT_EQ(a.GetRefCount(), 1u);
    EXPECT_STREQ(b.GetString(), "");
    b = static_cast<const char*>(nullptr);  // a null text leaves the string unchanged
    EXPECT_STREQ(b.GetString(), "");
}

TEST(CZEB_StringTest, ReleasedHandleReadsAsNullUntilAssigned) {
    CZEB_String s("abc");
    // Release leaves the handle with no data at all, unlike Empty, which leaves a readable "". The
    // read methods must cope with that state: length and character read as 0, the count is 0, and
    // Compare puts the handle before a text.
    s.Release();
    EXPECT_EQ(s.GetString(), nullptr);
    EXPECT_EQ(s.GetLength(), 0);
    EXPECT_EQ(s.GetAt(0), 0);
    EXPECT_EQ(s.Compare("abc"), -1);
    EXPECT_EQ(s.GetRefCount(), 0u);
    const CZEB_String other("xyz");
    s = other;
    EXPECT_STREQ(s.GetString(), "xyz");
    EXPECT_EQ(other.GetRefCount(), 2u);
    s.Release();
    s += "re";  // a write on a null handle attaches fresh data
    EXPECT_STREQ(s.GetString(), "re");
}

// Growth adds no reserve: "ab" takes 3 bytes, and each appended character raises the capacity by
// exactly one, to 4 and then 5. The argument of GetBuffer is a total size in bytes, terminator
// included, so 10 gives a capacity of 10.
TEST(CZEB_StringTest, BuffersGrowExactlyToTheRequestedSize) {
    CZEB_String s("ab");
    EXPECT_EQ(s.GetCapacity(), 3u);
    s += "c";
    EXPECT_EQ(s.GetCapacity(), 4u);
    s += 'd';
    EXPECT_EQ(s.GetCapacity(), 5u);
    char* const buffer = s.GetBuffer(10);
    EXPECT_EQ(s.GetCapacity(), 10u);
    // Bytes 0 to 4 hold "abcd" and its terminator, so the check of the added bytes starts at 5.
    for (int i = 5; i < 10; ++i)
        EXPECT_EQ(buffer[i], 0) << i;   // grown blocks are zero-filled
    EXPECT_EQ(s.GetBuffer(6), buffer);  // enough room: the same buffer
    EXPECT_EQ(s.GetCapacity(), 10u);
    s = "x";  // assignment reuses a buffer that is large enough
    EXPECT_EQ(s.GetCapacity(), 10u);

    // Detaching allocates max(old length + 1, size).
    CZEB_String shared("abcdef");
    // The copy must be able to hold the whole old text even when less is asked for: max(6 + 1, 3)
    // is 7. In the second case max(6 + 1, 20) is 20.
    CZEB_String copy(shared);
    copy.GetBuffer(3);
    EXPECT_EQ(copy.GetCapacity(), 7u);
    CZEB_String copy2(shared);
    copy2.GetBuffer(20);
    EXPECT_EQ(copy2.GetCapacity(), 20u);
    EXPECT_STREQ(copy2.GetString(), "abcdef");
}

// Each operand points into the buffer that the operation may move or overwrite, so the result is
// right only if the operand's text outlives the change. The steps build on one another, and the
// offsets below count into the text left by the step before.
TEST(CZEB_StringTest, OperandsThatAliasTheOwnText) {
    CZEB_String s("abc");
    s += s;
    EXPECT_STREQ(s.GetString(), "abcabc");
    s += s.GetString() + 4;
    EXPECT_STREQ(s.GetString(), "abcabcbc");
    s = s.GetString() + 3;
    EXPECT_STREQ(s.GetString(), "abcbc");
    // The operand is the whole text "abcbc", placed after the first character: "a" + "abcbc" +
    // "bcbc".
    s.Insert(s.GetString(), 1);
    EXPECT_STREQ(s.GetString(), "aabcbcbcbc");
    // Offset 8 of the ten characters is the final "bc". Replace changes only the first match, so
    // the second "a" stays.
    s.Replace("a", s.GetString() + 8);
    EXPECT_STREQ(s.GetString(), "bcabcbcbcbc");
    s.Format("<%s>", s.GetString());
    EXPECT_STREQ(s.GetString(), "<bcabcbcbcbc>");
    CZEB_String sum = s + s;
    EXPECT_EQ(sum.GetLength(), 2 * s.GetLength());
}

TEST(CZEB_StringTest, GetAtAndSetAt) {
    CZEB_String s("abc");
    EXPECT_EQ(s.GetAt(0), 'a');
    EXPECT_EQ(s[2], 'c');
    // The index equal to the length is out of range for both methods. GetAt returns 0 there, and
    // SetAt refuses, which keeps the terminator from being overwritten.
    EXPECT_EQ(s.GetAt(3), 0);
    EXPECT_EQ(s.GetAt(-1), 0);
    EXPECT_FALSE(s.SetAt(3, 'x'));
    EXPECT_FALSE(s.SetAt(-1, 'x'));
    EXPECT_STREQ(s.GetString(), "abc");
    EXPECT_TRUE(s.SetAt(1, '\0'));  // cuts the text
    EXPECT_STREQ(s.GetString(), "a");
    CZEB_String empty;
    EXPECT_FALSE(empty.SetAt(0, 'x'));
}

TEST(CZEB_StringTest, PartCopies) {
    struct Case {
        const char* name;
        CZEB_String result;
        const char* expected;
    };
    const CZEB_String abc("abc");
    // Left and Right treat a count beyond the length differently: Left(10) of "abc" gives the
    // whole text, Right(10) gives an empty one. In Mid a count of -1 means the rest of the text,
    // and a start at or past the end, or a negative one, gives an empty string.
    const Case cases[] = {
        {"Left 10", abc.Left(10), "abc"},   {"Left 2", abc.Left(2), "ab"},
        {"Left 0", abc.Left(0), ""},        {"Left -1", abc.Left(-1), ""},
        {"Right 10", abc.Right(10), ""},    {"Right 3", abc.Right(3), "abc"},
        {"Right 1", abc.Right(1), "c"},     {"Right 0", abc.Right(0), ""},
        {"Mid 1 -1", abc.Mid(1, -1), "bc"}, {"Mid 1 10", abc.Mid(1, 10), "bc"},
        {"Mid 1 1", abc.Mid(1, 1), "b"},    {"Mid 3", abc.Mid(3), ""},
        {"Mid -1", abc.Mid(-1), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Text(c.result), c.expected) << c.name;
    EXPECT_EQ(abc.GetRefCount(), 1u);  // the copies do not share the source
}

// The text form takes an ignore-case flag; the character forms and FindOneOf a match-case flag.
TEST(CZEB_StringTest, FindFlagPolarities) {
    struct Case {
        const char* name;
        int result;
        int expected;
    };
    const CZEB_String abc("abc");
    const CZEB_String abca("abca");
    const CZEB_String empty;
    // The same number means opposite things in the two forms: flag 1 finds "B" in "abc" as a text
    // but not 'B' as a character. The third argument of the character form searches from the end,
    // so 'a' in "abca" is found at 3 instead of 0. An empty text is found at 0, except in an empty
    // string.
    const Case cases[] = {
        {"empty text in abc", abc.Find(""), 0},
        {"empty text in empty", empty.Find(""), -1},
        {"text B, flag 1 ignores case", abc.Find("B", 1), 1},
        {"text B, flag 0 matches case", abc.Find("B", 0), -1},
        {"text bc", abc.Find("bc"), 1},
        {"text longer than string", abc.Find("abcd", 1), -1},
        {"text null", abc.Find(static_cast<const char*>(nullptr)), -1},
        {"char B, match-case 0 ignores case", abc.Find('B', 0), 1},
        {"char B, match-case 1", abc.Find('B', 1), -1},
        {"char a reverse", abca.Find('a', 1, 1), 3},
        {"char A ignore-case reverse", abca.Find('A', 0, 1), 3},
        {"char a forward", abca.Find('a', 1, 0), 0},
        {"char in empty", empty.Find('a'), -1},
        {"char NUL", abc.Find('\0'), -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result, c.expected) << c.name;

    // The indexes are a 0, ; 1, b 2, comma 3 and c 4. The result is the position in the string,
    // not in the set, and the third argument asks for the last match instead of the first.
    const CZEB_String list("a;b,c");
    EXPECT_EQ(list.FindOneOf(",;", 1), 1);
    EXPECT_EQ(list.FindOneOf(",;", 1, 1), 3);
    EXPECT_EQ(list.FindOneOf("BC", 1), -1);
    EXPECT_EQ(list.FindOneOf("BC", 0), 2);
    EXPECT_EQ(list.FindOneOf("BC", 0, 1), 4);
    EXPECT_EQ(empty.FindOneOf(",", 1), -1);
}

TEST(CZEB_StringTest, CompareInUnsignedByteOrder) {
    struct Case {
        const char* a;
        const char* b;
        int ignoreCase;
        int expected;
    };
    const Case cases[] = {
        {"abc", "ABC", 1, 0},
        {"abc", "ABC", 0, 1},
        {"_", "a", 1, 1},  // upper-casing decides: 'A' (41)
                           // before '_' (5F)
        {"_", "a", 0, -1},
        {"a", "b", 0, -1},
        {"ab", "abc", 0, -1},
        {"abc", "ab", 0, 1},
        {"", "", 0, 0},
        {"\xe9", "e", 0, 1},  // unsigned: 0xE9 after 'e'
        {"\x80", "\x7f", 0, 1},
        {"abc", nullptr, 0, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CZEB_String(c.a).Compare(c.b, c.ignoreCase), c.expected)
            << c.a << " vs " << (c.b != nullptr ? c.b : "null") << " ignore " << c.ignoreCase;

    EXPECT_TRUE(CZEB_String("a") == "a");
    EXPECT_TRUE(CZEB_String("a") != CZEB_String("b"));
    EXPECT_TRUE(CZEB_String("a") < CZEB_String("ab"));
    EXPECT_TRUE(CZEB_String("b") >= "ab");
    EXPECT_TRUE(CZEB_String("ab") <= "ab");
    EXPECT_FALSE(CZEB_String("\xc9") < CZEB_String("Z"));  // no signed-char ordering

    // The map orders its keys by operator<, so the joined values show the byte order: B is 42 hex,
    // a is 61, b is 62, and E9 comes last.
    std::map<CZEB_String, int> byName = {{"b", 2}, {"a", 1}, {"\xe9", 3}, {"B", 0}};
    std::string order;
    for (const auto& [name, value] : byName)
        order += std::to_string(value);
    EXPECT_EQ(order, "0123");
}

TEST(CZEB_StringTest, CaseChangesUseTheAnsiTables) {
    // The bytes are Windows-1252, where the capital of FF lies at 9F and not 20 hex below it as
    // for E9 and C9. A fixed offset would therefore give the wrong letter.
    CZEB_String s("abc \xe9\xe0 \xff \xdf");
    s.MakeUpper();
    EXPECT_EQ(Text(s), "ABC \xc9\xc0 \x9f \xdf");  // sharp s has no upper partner
    s.MakeLower();
    EXPECT_EQ(Text(s), "abc \xe9\xe0 \xff \xdf");
    EXPECT_EQ(CZEB_String("\xe9t\xe9").Compare("\xc9T\xc9", 1), 0);
    EXPECT_EQ(CZEB_String("x\xc9y").Find("\xe9Y", 1), 1);
}

TEST(CZEB_StringTest, CodePageConversion) {
    CZEB_String s("\x82t\x82");  // e acute in code page 850
    s.OemToAnsi();
    EXPECT_EQ(Text(s), "\xe9t\xe9");
    s.AnsiToOem();
    EXPECT_EQ(Text(s), "\x82t\x82");
}

TEST(CZEB_StringTest, Trim) {
    struct Case {
        const char* text;
        int mode;
        const char* expected;
    };
    // Mode 0 trims the start, 1 the end and 2 both; other values leave the text as it is. Blanks
    // include tab, carriage return, line feed, vertical tab and form feed.
    const Case cases[] = {
        {" \t x \r\n", 2, "x"},
        {" \t x \r\n", 0, "x \r\n"},
        {" \t x \r\n", 1, " \t x"},
        {" \t x \r\n", 3, " \t x \r\n"},
        {" \t x \r\n", -1, " \t x \r\n"},
        {"   ", 2, ""},
        {"\v\fx", 0, "x"},
        {"", 2, ""},
    };
    for (const Case& c : cases) {
        CZEB_String s(c.text);
        s.Trim(c.mode);
        EXPECT_EQ(Text(s), c.expected) << "mode " << c.mode;
    }
    CZEB_String s("..a.b..");
    s.Trim('.', 2);
    EXPECT_STREQ(s.GetString(), "a.b");
    CZEB_String t("xyaxy");
    // The argument is a set of characters, not a sequence: "yx" removes the trailing "xy" in
    // either order and stops at the "a".
    t.Trim("yx", 1);
    EXPECT_STREQ(t.GetString(), "xya");
}

TEST(CZEB_StringTest, InsertReplaceSetLength) {
    struct InsertCase {
        const char* into;
        const char* text;
        int pos;
        int count;
        const char* expected;
        int inserted;
    };
    // Positions are clamped to the text, so 99 appends and -5 inserts at the start. A count of -1
    // takes the whole operand and a count of 10 only the 3 characters there are. The return value
    // is the number of characters actually inserted.
    const InsertCase inserts[] = {
        {"ab", "xyz", 99, 2, "abxy", 2}, {"ab", "xyz", -5, -1, "xyzab", 3}, {"ab", "xyz", 1, 10, "axyzb", 3},
        {"ab", "xyz", 1, 0, "ab", 0},    {"", "xyz", 0, -1, "xyz", 3},      {"ab", "", 1, -1, "ab", 0},
    };
    for (const InsertCase& c : inserts) {
        CZEB_String s(c.into);
        EXPECT_EQ(s.Insert(c.text, c.pos, c.count), c.inserted);
        EXPECT_EQ(Text(s), c.expected) << c.into << " + " << c.text << " at " << c.pos;
    }
    CZEB_String p("b");
    EXPECT_EQ(p.Prepend("xa", 1), 1);
    EXPECT_STREQ(p.GetString(), "xb");

    // Only the first match is replaced, which is why the last "a" survives. The third argument 1
    // ignores case, so "x" matches the "X"; with 0 the "A" finds nothing and the result is false.
    CZEB_String r("aXa");
    EXPECT_TRUE(r.Replace("a", "bb"));
    EXPECT_STREQ(r.GetString(), "bbXa");
    EXPECT_TRUE(r.Replace("x", "", 1));
    EXPECT_STREQ(r.GetString(), "bba");
    EXPECT_FALSE(r.Replace("q", "z"));
    EXPECT_FALSE(r.Replace("A", "z", 0));
    EXPECT_TRUE(r.Replace("bba", "longer text"));
    EXPECT_STREQ(r.GetString(), "longer text");

    CZEB_String l("ab");
    l.SetLength(5, '.');
    EXPECT_STREQ(l.GetString(), "ab...");
    l.SetLength(1);
    EXPECT_STREQ(l.GetString(), "a");
    l.SetLength(1);
    EXPECT_STREQ(l.GetString(), "a");
    l.SetLength(-3);
    EXPECT_STREQ(l.GetString(), "");
}

TEST(CZEB_StringTest, FormatWritesTheTextInAnEstimatedBuffer) {
    CZEB_String s;
    EXPECT_EQ(s.Format("%s-%ld", "ab", 7L), 4);
    EXPECT_STREQ(s.GetString(), "ab-7");
    // The terms are the terminator, "ab", the hyphen and a flat 32 for the integer, 36 in all.
    // Only a lower bound is checked, since a buffer may be larger than the estimate.
    EXPECT_GE(s.GetCapacity(), 1u + 2 + 1 + 32);
    EXPECT_EQ(s.Format("%s", ""), 0);
    EXPECT_STREQ(s.GetString(), "");
    EXPECT_EQ(s.Format("100%%"), 4);
    EXPECT_STREQ(s.GetString(), "100%");
}

TEST(CZEB_StringTest, FormatEstimate) {
    struct Case {
        const char* name;
        int estimate;
        int expected;
    };
    const char unterminated[4] = {'a', 'b', 'c', 'd'};
    // Each sum starts with 1 for the terminator. Integers and pointers count 32 and floating-point
    // values 128, whatever their value; a larger width replaces that, so "%*d" with 40 gives 40.
    // For "%40.50d" width and precision add up to 90. A text counts its length cut to the
    // precision and raised to the width, and at least 1 when empty.
    const Case cases[] = {
        {"%10.3s abcdef", Estimate("%10.3s", "abcdef"), 1 + 10},
        {"%5.2f", Estimate("%5.2f", 1.0), 1 + 128},
        {"%#x", Estimate("%#x", 1u), 1 + 2 + 32},
        {"%+d", Estimate("%+d", 1), 1 + 1 + 32},
        {"%s-%ld", Estimate("%s-%ld", "ab", 7L), 1 + 2 + 1 + 32},
        {"%c", Estimate("%c", 'x'), 1 + 2},
        {"%s empty", Estimate("%s", ""), 1 + 1},
        {"%*d width 40", Estimate("%*d", 40, 1), 1 + 40},
        {"%.*s bounded read", Estimate("%.*s", 2, unterminated), 1 + 2},
        {"%40.50d", Estimate("%40.50d", 1), 1 + 90},
        {"%p", Estimate("%p", static_cast<void*>(nullptr)), 1 + 32},
        {"%%", Estimate("%%"), 1 + 1},
        {"plain", Estimate("plain"), 1 + 5},
        // Every argument is consumed with its real type: the text after a double and a long long.
        {"%f %lld %s", Estimate("%f %lld %s", 1.0, 1LL, "abcdefghij"), 1 + 128 + 1 + 32 + 1 + 10},
        {"%Lf %s", Estimate("%Lf %s", 1.0L, "abc"), 1 + 128 + 1 + 3},
        {"%zu %hhd %s", Estimate("%zu %hhd %s", size_t{1}, static_cast<signed char>(1), "abc"),
         1 + 32 + 1 + 32 + 1 + 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.estimate, c.expected) << c.name;
}

TEST(CZEB_StringTest, FormatNeverOverflowsItsBuffer) {
    // The longest expected texts are a little over 300 characters, 316 for DBL_MAX with its point
    // and six decimals, so 512 bytes are enough for the reference output.
    char expected[512];
    CZEB_String s;
    // A 309-digit fixed-point number is far beyond the 128-byte estimate.
    const int n = s.Format("%f", DBL_MAX);
    std::snprintf(expected, sizeof expected, "%f", DBL_MAX);
    EXPECT_EQ(n, static_cast<int>(std::strlen(expected)));
    EXPECT_STREQ(s.GetString(), expected);
    EXPECT_GT(s.GetLength(), 300);

    s.Format("%s|%f|%s", "left", -1e300, "right");
    std::snprintf(expected, sizeof expected, "%s|%f|%s", "left", -1e300, "right");
    EXPECT_STREQ(s.GetString(), expected);

    const std::string longText(5000, 'q');
    s.Format("[%s]", longText.c_str());
    EXPECT_EQ(s.GetLength(), 5002);

    const char unterminated[3] = {'x', 'y', 'z'};
    // The precision has to limit the read as well as the output, in the estimate and in the
    // formatting, because no terminator follows the three characters.
    s.Format("%.2s", unterminated);
    EXPECT_STREQ(s.GetString(), "xy");
    // 2.25 is exact in binary, so the tie rounds to the even digit and gives 2.2; width 5 then
    // adds two blanks.
    s.Format("%ls|%5.1f", L"wide", 2.25);
    EXPECT_STREQ(s.GetString(), "wide|  2.2");

    const char* volatile none = nullptr;  // hidden from the compiler's format check
    s.Format("%s", none);
    EXPECT_STREQ(s.GetString(), "(null)");
}

TEST(CZEB_StringTest, StreamOutputIsLengthThenText) {
    std::ostringstream out;
    // Nothing separates the length from the text: "3abc", then "0" for the empty string, then "10"
    // and the ten digits.
    out << CZEB_String("abc") << CZEB_String() << CZEB_String("0123456789");
    EXPECT_EQ(out.str(), "3abc0100123456789");
}

TEST(CZEB_StringTest, HugeLengthsThrowInsteadOfWrapping) {
    CZEB_String s("ab");
    // The terminator needs one byte more than the length, and INT_MAX + 1 does not fit in an int.
    // The exception has to come before the string is touched, as the next check shows.
    EXPECT_THROW(s.SetLength(INT_MAX), CZEB_MemoryException);
    EXPECT_STREQ(s.GetString(), "ab");
}

TEST(CZEB_StringTest, SerializeWritesAndReadsTheStringRecord) {
    std::stringstream stream;
    {
        CZEB_Archive out(stream, CZEB_Archive::kStore);
        CZEB_String text("abc");
        EXPECT_TRUE(text.Serialize(out));
        EXPECT_TRUE(out.Flush());
    }
    // The explicit length 12 is needed because the text contains zero bytes, at which a plain
    // conversion would stop. The literal is split before "abc" because a, b and c are hex digits
    // and would be read as part of the preceding escape. The record's 4 counts the three
    // characters and the terminator, low byte first.
    const std::string expected(
        "\x00\x00\x00\x00\x04\x00\x00\x00"
        "abc\x00",
        12);  // header word, record
    EXPECT_EQ(stream.str(), expected);
    CZEB_Archive in(stream, CZEB_Archive::kLoad);
    CZEB_String loaded("old");
    // This second handle shares the data that loading is about to replace, so it shows that
    // Serialize detaches instead of writing into the shared buffer.
    CZEB_String shared(loaded);
    EXPECT_TRUE(loaded.Serialize(in));
    EXPECT_STREQ(loaded.GetString(), "abc");
    EXPECT_STREQ(shared.GetString(), "old");
}

// Copies of one text held, copied and released on several threads; TSan checks the shared count.
TEST(CZEB_StringTest, CopiesOnSeveralThreads) {
    const CZEB_String shared("configuration text");
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // The lambda captures this copy by value, so each thread owns a handle of its own. Only
        // the reference count behind the handles is used by several threads at once; no handle
        // object is.
        CZEB_String mine(shared);
        threads.emplace_back([mine] {
            for (int i = 0; i < 2000; ++i) {
                CZEB_String copy(mine);
                CZEB_String other;
                other = copy;
                if (i % 100 == 0) other += "!";  // a detach while the source is shared
                ASSERT_EQ(copy.GetLength(), 18);
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    // The count is exact only after the joins: by then the threads' captured copies are gone, and
    // the local ones went at the end of each loop pass.
    EXPECT_EQ(shared.GetRefCount(), 1u);
    EXPECT_STREQ(shared.GetString(), "configuration text");
}

TEST(CZEB_StringFormat, IgnoresTheDesktopNumericLocale) {
    // The name is copied into a std::string because a later setlocale call may overwrite the text
    // its pointer refers to.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    // The same locale goes by two spellings on different systems. A failed setlocale changes
    // nothing, so the skip leaves no locale to restore.
    if (std::setlocale(LC_NUMERIC, "fr_FR.UTF-8") == nullptr &&
        std::setlocale(LC_NUMERIC, "fr_FR.utf8") == nullptr)
        GTEST_SKIP() << "the fr_FR.UTF-8 locale is not installed";
    CZEB_String text;
    text.Format("%.1f;%g", 1.5, 0.25);
    // The locale belongs to the whole process, so it is put back before the check. With the French
    // decimal comma the text would read "1,5;0,25".
    std::setlocale(LC_NUMERIC, previous.c_str());
    EXPECT_STREQ(text.GetString(), "1.5;0.25");
}

}  // namespace
