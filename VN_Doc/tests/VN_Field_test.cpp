// Tests of VN_Field: the kind table, the setter and getter conversion matrices, display text with
// precision, separators and templates, and comparisons.
#include "VN_Doc/VN_Field.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

// The display text; an untyped field's (whose Format fails) is empty.
std::string Shown(const VN_Field& field) {
    CZEB_String text;
    // The return code is checked along with the text, so each use of this helper also tests
    // Format's result. It is an expectation and not an assertion because a function that returns a
    // value cannot use ASSERT_*; after a mismatch the text still goes back to the caller.
    EXPECT_EQ(field.Format(text, true),
              field.GetKind() == VN_FieldKind::Untyped ? vn_ret::Failed : vn_ret::Success);
    return text.GetString();
}

// Puts the separator between items only, so an empty list gives an empty text and a single item
// stands alone.
std::string Joined(const std::vector<CZEB_String>& items, const char* separator) {
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i)
        text += (i ? separator : "") + std::string(items[i].GetString());
    return text;
}

// A field of a plain kind code; list kinds start with one item so that "append" and "replace" differ,
// and the flag starts as 'N' so that setting 'Y' shows.
VN_Field Prefilled(std::uint32_t code) {
    VN_Field field(code);
    // The switch is on the kind and not on the code, so any code of a list or flag kind gets the
    // same starting value.
    switch (VN_KindOfCode(code)) {
        case VN_FieldKind::StringList:
            EXPECT_EQ(field.SetText("a"), vn_ret::Success);
            break;
        case VN_FieldKind::LongList:
            EXPECT_EQ(field.SetLong(7), vn_ret::Success);
            break;
        case VN_FieldKind::PointList:
            // A single number set into a point list becomes one item, which is why the setter
            // table expects "0.50" in front of what is appended.
            EXPECT_EQ(field.SetDouble(0.5), vn_ret::Success);
            break;
        case VN_FieldKind::Flag:
            EXPECT_EQ(field.SetFlag('N'), vn_ret::Success);
            break;
        // Single-valued kinds need no start value, since a setter overwrites them whole.
        default:
            break;
    }
    return field;
}

}  // namespace

TEST(VN_FieldKinds, TableOfCodes) {
    using K = VN_FieldKind;
    // 68 is the highest code with a kind. Both 69 and the largest 32-bit value must give Untyped,
    // so the lookup has to check the range of a code before it uses it.
    const struct {
        std::uint32_t code;
        VN_FieldKind kind;
    } cases[] = {
        {0, K::Untyped},
        {1, K::String},
        {6, K::PointList},
        {9, K::Float},
        {10, K::Long},
        {12, K::Flag},
        {15, K::LongList},
        {18, K::Long},
        {19, K::LongList},
        {20, K::Flag},
        {27, K::Flag},
        {28, K::LongList},
        {29, K::Long},
        {41, K::Long},
        {42, K::Flag},
        {46, K::Flag},
        {47, K::Double},
        {48, K::Long},
        {50, K::PointList},
        {51, K::PointList},
        {53, K::Double},
        {57, K::String},
        {63, K::LongList},
        {64, K::Flag},
        {66, K::PointList},
        {67, K::String},
        {68, K::Double},
        {69, K::Untyped},
        {0xFFFFFFFF, K::Untyped},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VN_KindOfCode(c.code), c.kind) << c.code;
}

// Each setter into each kind (codes 1 to 9), observed as the display text; "!" marks a refusal.
// Every code's kind, one digit per code from 0 to 68, and the names of the codes the document reads.
TEST(VN_FieldKinds, EveryCodeAndItsName) {
    // The position in this string is the code and the digit there is the numeric value of its
    // VN_FieldKind. Position 12, for example, holds 7, so code 12 is a Flag, and position 47 holds
    // 3, a Double. The test depends on the enumerators keeping these numbers, and the adjacent
    // literals join into one string.
    const std::string kinds =
        "0123456789"  // 0-9: the kinds themselves
        "2272252525"  // 10-19: a record's computed fields
        "7777777752"  // 20-29
        "2222222222"  // 30-39
        "2277777323"  // 40-49
        "6623336126"  // 50-59
        "222577613";  // 60-68
    // A digit too many or too few in one row would shift every later code, so the length is
    // asserted before the loop compares anything.
    ASSERT_EQ(kinds.size(), 69u);
    for (std::uint32_t code = 0; code < kinds.size(); ++code)
        EXPECT_EQ(VN_KindOfCode(code), static_cast<VN_FieldKind>(kinds[code] - '0')) << code;
    // The first code past the table has no kind.
    EXPECT_EQ(VN_KindOfCode(69u), VN_FieldKind::Untyped);

    using C = VN_FieldCode;
    const std::pair<VN_FieldCode, std::uint32_t> names[] = {
        {C::RecordNgr, 10}, {C::RecordType, 11}, {C::ElementLinkList, 19}, {C::DeleteFlag, 20},
        {C::Level, 33},     {C::Fcode, 34},      {C::GrNumber, 36},        {C::NgrNumber, 37},
        {C::TextSize, 51},  {C::Text, 57},       {C::LineVertices, 66},    {C::LineLength, 68},
    };
    for (const auto& [code, number] : names)
        EXPECT_EQ(ToNumber(code), number);
    // HasCode compares the code and not the kind: 37 and 10 are both Long, yet a field of code 37
    // does not have the code RecordNgr.
    EXPECT_TRUE(VN_Field(5, 37).HasCode(C::NgrNumber));
    EXPECT_FALSE(VN_Field(5, 37).HasCode(C::RecordNgr));
}

// Runs each row's setter on a fresh prefilled field of each code from 1 to 9. A setter converts
// its value to the field's kind: single-valued kinds take the first item of a list, and list kinds
// append, except that a list of the field's own type replaces what was there. So {1, 2} gives
// "1,2" in a LongList but "a,1,2" in a StringList.
TEST(VN_FieldConversion, SetterIntoEveryKind) {
    using Setter = std::function<vn_ret(VN_Field&)>;
    // The numbers are chosen to show how values narrow. In a Short only the low 16 bits stay:
    // -70000 + 65536 = -4464 and 70000 - 65536 = 4464. In a Float, 70000.987 becomes the nearest
    // representable 70000.984375, shown as "70000.98" where a Double shows "70000.99".
    const struct {
        const char* setter;
        Setter set;
        std::vector<std::string> shown;  // codes 1 to 9
    } rows[] = {
        {"text",
         [](VN_Field& f) { return f.SetText("12.75abc"); },
         {"12.75abc", "12", "12.75", "a,12.75abc", "7,12", "0.50,12.75", "!N", "12", "12.75"}},
        {"long",
         [](VN_Field& f) { return f.SetLong(-70000); },
         {"-70000", "-70000", "-70000.00", "a,-70000", "7,-70000", "0.50,-70000.00", "Y", "-4464",
          "-70000.00"}},
        {"double",
         [](VN_Field& f) { return f.SetDouble(70000.987); },
         {"70000.99", "70000", "70000.99", "a,70000.99", "7,70000", "0.50,70000.99", "Y", "4464",
          "70000.98"}},
        {"string list",
         [](VN_Field& f) {
             // The first item goes to the single-valued kinds, where "-3.5x" reads as -3 or -3.50
             // and its tail is ignored. Number lists convert each item. The flag refuses, because
             // "-3.5x" holds none of the letters Y, y, N and n.
             return f.SetStringList({"-3.5x", "8"});
         },
         {"-3.5x,8", "-3", "-3.50", "-3.5x,8", "7,-3,8", "0.50,-3.50,8.00", "!N", "-3", "-3.50"}},
        {"long list",
         [](VN_Field& f) {
             return f.SetLongList({1, 2});
         },
         {"1,2", "1", "1.00", "a,1,2", "1,2", "0.50,1.00,2.00", "Y", "1", "1.00"}},
        {"point list",
         [](VN_Field& f) {
             // Conversion to a whole number cuts toward zero, so -2.5 arrives in the LongList as
             // -2, not -3.
             return f.SetPointList({1.0, -2.5});
         },
         {"1.00,-2.50", "1", "1.00", "a,1.00,-2.50", "7,1,-2", "1.00,-2.50", "Y", "1", "1.00"}},
        {"short",
         [](VN_Field& f) { return f.SetShort(-2); },
         {"-2", "-2", "-2.00", "a,-2", "7,-2", "0.50,-2.00", "Y", "-2", "-2.00"}},
        {"float",
         [](VN_Field& f) { return f.SetFloat(2.5f); },
         {"2.50", "2", "2.50", "a,2.50", "7,2", "0.50,2.50", "Y", "2", "2.50"}},
        {"flag",
         [](VN_Field& f) { return f.SetFlag('Y'); },
         {"1", "1", "1.00", "a,1", "7,1", "0.50,1.00", "Y", "1", "1.00"}},
        // Empty lists: the first item reads as 0, never past the end.
        {"empty long list",
         [](VN_Field& f) { return f.SetLongList({}); },
         {"", "0", "0.00", "a", "", "0.50", "N", "0", "0.00"}},
        {"empty point list",
         [](VN_Field& f) { return f.SetPointList({}); },
         {"", "0", "0.00", "a", "7", "", "N", "0", "0.00"}},
        {"empty string list",
         [](VN_Field& f) { return f.SetStringList({}); },
         {"", "0", "0.00", "", "7", "0.50", "!N", "0", "0.00"}},
    };
    for (const auto& row : rows) {
        for (std::uint32_t code = 1; code <= 9; ++code) {
            SCOPED_TRACE(testing::Message() << row.setter << " into code " << code);
            // A new field for each pair keeps an appended item or a changed flag from reaching the
            // next case.
            VN_Field field = Prefilled(code);
            const vn_ret rc = row.set(field);
            std::string expected = row.shown[code - 1];
            // Some expected texts are empty, as when an empty list replaces a list, so the length
            // is tested before the first character is read.
            const bool refused = !expected.empty() && expected[0] == '!';
            // What follows the "!" is the text the field must still show. "!N" therefore means
            // that the setter was refused and the prefilled 'N' survived.
            if (refused) expected.erase(0, 1);
            EXPECT_EQ(rc, refused ? vn_ret::Refused : vn_ret::Success);
            // A setter on a typed field converts the value and leaves the code alone; only an
            // untyped field takes its kind from the setter.
            EXPECT_EQ(field.GetCode(), code);
            EXPECT_EQ(Shown(field), expected);
        }
    }
}

// Each getter from each kind; "!" marks a refusal (the output then keeps its sentinel).
TEST(VN_FieldConversion, GetterFromEveryKind) {
    // The order matters: entry kind - 1 has that kind, because codes 1 to 9 equal their kinds. The
    // result columns below follow the same order.
    const VN_Field fields[] = {
        VN_Field("-12.9z", 1),
        VN_Field(std::int32_t{70000}, 2),
        VN_Field(-2.75, 3),
        VN_Field(std::vector<CZEB_String>{"5", "6"}, 4),
        VN_Field(std::vector<std::int32_t>{3, 4}, 5),
        VN_Field(std::vector<double>{1.5, 2.5}, 6),
        VN_Field('Y', 7),
        VN_Field(std::int16_t{-7}, 8),
        VN_Field(0.5f, 9),
    };
    // The text is built from the output variable even after a refusal, so "!99" proves both that
    // the getter refused and that it left the 99 in place. Any code other than Success gets the
    // mark.
    auto refusedOr = [](vn_ret rc, const std::string& text) {
        return rc == vn_ret::Success ? text : "!" + text;
    };
    auto number = [](double v) {
        char text[64];
        // %g prints the value without fixed decimals, so -2.75 and 0.5 are compared as they are
        // and not as the two-decimal display text.
        std::snprintf(text, sizeof text, "%g", v);
        return std::string(text);
    };
    using Getter = std::function<std::string(const VN_Field&)>;
    const struct {
        const char* getter;
        Getter get;
        std::vector<std::string> results;  // kinds 1 to 9
    } rows[] = {
        {"GetLong",
         [&](const VN_Field& f) {
             // A string list is refused by the single-number getters even though its first item
             // "5" is a number, while GetLongList and GetPointList below convert all of its items.
             std::int32_t v = 99;
             const vn_ret rc = f.GetLong(v);
             return refusedOr(rc, std::to_string(v));
         },
         {"-12", "70000", "-2", "!99", "3", "1", "1", "-7", "0"}},
        {"GetDouble",
         [&](const VN_Field& f) {
             double v = 99;
             const vn_ret rc = f.GetDouble(v);
             return refusedOr(rc, number(v));
         },
         {"-12.9", "70000", "-2.75", "!99", "3", "1.5", "1", "-7", "0.5"}},
        {"GetShort",
         [&](const VN_Field& f) {
             // 70000 does not fit in 16 bits and comes back as 70000 - 65536 = 4464, with Success
             // and not a refusal.
             std::int16_t v = 99;
             const vn_ret rc = f.GetShort(v);
             return refusedOr(rc, std::to_string(v));
         },
         {"-12", "4464", "-2", "!99", "3", "1", "1", "-7", "0"}},
        {"GetFloat",
         [&](const VN_Field& f) {
             float v = 99;
             const vn_ret rc = f.GetFloat(v);
             return refusedOr(rc, number(v));
         },
         {"-12.9", "70000", "-2.75", "!99", "3", "1.5", "1", "-7", "0.5"}},
        {"GetFlag",
         [&](const VN_Field& f) {
             // Reading a number as a flag is stricter than setting a flag from one. Here 1.5, cut
             // to 1, gives 'Y' while 70000, 3 and -7 give 'N'; in the setter table -70000 and -2
             // set 'Y'.
             char v = '?';
             const vn_ret rc = f.GetFlag(v);
             return refusedOr(rc, std::string(1, v));
         },
         {"N", "N", "N", "!?", "N", "Y", "Y", "N", "N"}},
        {"GetStringList (replaces)",
         [&](const VN_Field& f) {
             // The old item must vanish for every kind that succeeds. Items are joined with "|" so
             // that a list of two cannot be mistaken for one text containing a comma.
             std::vector<CZEB_String> v = {"old"};
             const vn_ret rc = f.GetStringList(v);
             return refusedOr(rc, Joined(v, "|"));
         },
         {"-12.9z", "70000", "-2.75", "5|6", "3|4", "1.50|2.50", "Y", "-7", "0.50"}},
        {"GetLongList (appends)",
         [&](const VN_Field& f) {
             // The 9 already in the output stays in front of what other kinds add, but a field
             // that is itself a long list replaces the output: "3,4" and not "9,3,4". A caller
             // gathering values from several fields has to allow for this.
             std::vector<std::int32_t> v = {9};
             const vn_ret rc = f.GetLongList(v);
             std::string text;
             for (auto item : v)
                 text += (text.empty() ? "" : ",") + std::to_string(item);
             return refusedOr(rc, text);
         },
         {"9,-12", "9,70000", "9,-2", "9,5,6", "3,4", "9,1,2", "9,1", "9,-7", "9,0"}},
        {"GetPointList (appends)",
         [&](const VN_Field& f) {
             // The same rule holds for points: only the point list field overwrites the 9. Values
             // come through unrounded, so the text "-12.9z" adds -12.9.
             std::vector<double> v = {9};
             const vn_ret rc = f.GetPointList(v);
             std::string text;
             for (auto item : v)
                 text += (text.empty() ? "" : ",") + number(item);
             return refusedOr(rc, text);
         },
         {"9,-12.9", "9,70000", "9,-2.75", "9,5,6", "9,3,4", "1.5,2.5", "9,1", "9,-7", "9,0.5"}},
    };
    for (const auto& row : rows)
        for (std::size_t kind = 1; kind <= 9; ++kind)
            EXPECT_EQ(row.get(fields[kind - 1]), row.results[kind - 1])
                << row.getter << " from kind " << kind;

    // An untyped field gives nothing: 22, output untouched.
    const VN_Field untyped;
    std::int32_t v = 5;
    EXPECT_EQ(untyped.GetLong(v), vn_ret::Failed);
    EXPECT_EQ(v, 5);
    // Although GetStringList replaces its output on success, it must not clear it before it knows
    // that the field has a kind.
    std::vector<CZEB_String> items = {"keep"};
    EXPECT_EQ(untyped.GetStringList(items), vn_ret::Failed);
    EXPECT_EQ(items.size(), 1u);
}

TEST(VN_FieldConversion, ShortTakesTheLow16BitsAndEmptyListsReadAsZero) {
    std::int16_t s = 0;
    // The fraction is cut first, giving 70000, and the low 16 bits of that are 4464.
    EXPECT_EQ(VN_Field(70000.9, 47).GetShort(s), vn_ret::Success);
    EXPECT_EQ(s, 4464);
    // The start value is not 0, so the result shows that an empty list really writes a zero and
    // succeeds, unlike an untyped field, which fails and writes nothing.
    std::int32_t n = 42;
    EXPECT_EQ(VN_Field(std::vector<std::int32_t>{}, 5).GetLong(n), vn_ret::Success);
    EXPECT_EQ(n, 0);
    double d = 42;
    EXPECT_EQ(VN_Field(std::vector<double>{}, 66).GetDouble(d), vn_ret::Success);
    EXPECT_EQ(d, 0.0);
}

TEST(VN_FieldConversion, TextsAreReadWithoutTheLocale) {
    // Under a decimal-comma locale the C library would read "1.5" as 1; the field must not.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // The name is copied because a later setlocale call may overwrite the storage that the
    // returned pointer refers to.
    const std::string saved = previous ? previous : "C";
    // setlocale returns null and changes nothing when the locale is not installed; the checks
    // below then run under the current one.
    const bool french = std::setlocale(LC_NUMERIC, "fr_FR.UTF-8") != nullptr;
    // The field is built after the locale switch, since the text is converted to a double on its
    // way in.
    VN_Field field("1.5", 3);
    double d = 0;
    EXPECT_EQ(field.GetDouble(d), vn_ret::Success);
    EXPECT_EQ(d, 1.5);
    EXPECT_EQ(Shown(field), "1.50");
    // The locale belongs to the whole process, so it is restored before the test can end as
    // skipped; otherwise later tests would run under it.
    std::setlocale(LC_NUMERIC, saved.c_str());
    if (!french) GTEST_SKIP() << "no French locale installed; checked under the current one only";
}

TEST(VN_FieldSetters, KindFollowsTheFirstSetterOfAnUntypedField) {
    // Each setter gives an untyped field the plain code of its own type: 2 for a long, 1 for a
    // text and 8 for a short, which is not widened to a long.
    VN_Field numbers;
    EXPECT_EQ(numbers.SetLong(5), vn_ret::Success);
    EXPECT_EQ(numbers.GetCode(), 2u);
    EXPECT_EQ(Shown(numbers), "5");
    VN_Field text;
    EXPECT_EQ(text.SetText("abc"), vn_ret::Success);
    EXPECT_EQ(text.GetCode(), 1u);
    VN_Field shortField;
    EXPECT_EQ(shortField.SetShort(3), vn_ret::Success);
    EXPECT_EQ(shortField.GetCode(), 8u);

    // A code given to the constructor decides the kind, and the value is converted to it: "12abc"
    // becomes the Long 12, and 0 under the Flag code 20 becomes 'N'.
    VN_Field colour("12abc", 29);
    EXPECT_EQ(Shown(colour), "12");
    VN_Field deleted(std::int32_t{0}, 20);
    EXPECT_EQ(Shown(deleted), "N");
}

TEST(VN_FieldSetters, FlagFromTextTakesTheFirstOfYyNn) {
    // The text is scanned for the first Y, y, N or n, wherever it stands: "maybe" passes over 'm'
    // and 'a' and stops at 'y', giving 'Y'. Without such a letter, or with a null pointer, the
    // setter refuses and the flag keeps its value.
    const struct {
        const char* text;
        vn_ret rc;
        const char* shown;
    } cases[] = {{"no", vn_ret::Success, "N"},   {"maybe", vn_ret::Success, "Y"},
                 {"Yes", vn_ret::Success, "Y"},  {"  n", vn_ret::Success, "N"},
                 {"abc", vn_ret::Refused, "N"},  {"", vn_ret::Refused, "N"},
                 {nullptr, vn_ret::Refused, "N"}};
    for (const auto& c : cases) {
        VN_Field flag('N', 7);
        EXPECT_EQ(flag.SetText(c.text), c.rc) << (c.text ? c.text : "null");
        EXPECT_EQ(Shown(flag), c.shown) << (c.text ? c.text : "null");
    }
    // Into a number field a flag is 1 for 'Y' and 0 for anything else.
    VN_Field number(std::int32_t{5}, 2);
    // A flag character is compared exactly, unlike the letters in a text: lowercase 'y' is not
    // 'Y', so the number becomes 0. It is still a Success and overwrites the 5.
    EXPECT_EQ(number.SetFlag('y'), vn_ret::Success);
    EXPECT_EQ(Shown(number), "0");
}

// After the value, the VN_Field constructor takes the code, the index and the precision. Numbers
// show two decimals unless a precision is given, so 1.5 is "1.50", and "2" with precision 0.
TEST(VN_FieldDisplay, FormatTable) {
    using Build = std::function<VN_Field()>;
    // In a template each run of 9s or a letter A or a stands for the whole value, so "99-99" shows
    // 12 as "12-12". O stands for the index, and quoted text is copied as it is: "'9'9" gives
    // "912". The field is taken by value and returned so that a table entry can build it in one
    // expression.
    auto withTemplate = [](VN_Field field, const char* picture) {
        EXPECT_EQ(field.SetDisplayTemplate(picture), vn_ret::Success);
        return field;
    };
    auto withIndex = [](VN_Field field, std::uint32_t index) {
        field.SetIndex(index);
        return field;
    };
    auto withSeparator = [](VN_Field field, const char* separator) {
        field.SetListSeparator(separator);
        return field;
    };
    const struct {
        const char* what;
        // The fields are built inside the loop by these functions; the entries that use the
        // helpers above capture them by reference.
        Build build;
        const char* shown;
    } cases[] = {
        {"double, precision 2", [] { return VN_Field(1.5, 47); }, "1.50"},
        {"double, precision 0", [] { return VN_Field(1.5, 47, 0, 0); }, "2"},
        {"float, precision 3", [] { return VN_Field(0.25f, 9, 0, 3); }, "0.250"},
        {"flag of another character", [] { return VN_Field('X', 7); }, " "},
        {"short", [] { return VN_Field(std::int16_t{-300}, 8); }, "-300"},
        {"point pairs numbered",
         [] {
             return VN_Field(std::vector<double>{1, 2, 3, 4}, 66);
         },
         "0(1.00, 2.00),1(3.00, 4.00)"},
        {"one point pair",
         [] {
             return VN_Field(std::vector<double>{1, 2}, 66);
         },
         "(1.00, 2.00)"},
        {"lone number dropped",
         [] {
             // The incomplete pair is left out, yet the remaining one is still numbered "0",
             // unlike the list of exactly two numbers above.
             return VN_Field(std::vector<double>{1, 2, 3}, 66);
         },
         "0(1.00, 2.00)"},
        {"symbol coordinate",
         [] {
             return VN_Field(std::vector<double>{-1, 0.5}, 50);
         },
         "(-1.00, 0.50)"},
        {"text size",
         [] {
             return VN_Field(std::vector<double>{2, 3}, 51);
         },
         "width=2.00, height=3.00"},
        {"plain point list",
         [] {
             // Code 6 is a plain list of numbers and not of pairs, so an odd count loses nothing.
             return VN_Field(std::vector<double>{1, 2, 3}, 6);
         },
         "1.00,2.00,3.00"},
        {"long list",
         [] {
             return VN_Field(std::vector<std::int32_t>{1, 2, 3}, 5);
         },
         "1,2,3"},
        {"long list, other separator",
         [&] {
             return withSeparator(VN_Field(std::vector<std::int32_t>{1, 2, 3}, 5), "; ");
         },
         "1; 2; 3"},
        {"point pairs, other separator",
         [&] {
             // The separator goes between pairs only; the ", " inside a pair is fixed.
             return withSeparator(VN_Field(std::vector<double>{1, 2, 3, 4}, 59), " / ");
         },
         "0(1.00, 2.00) / 1(3.00, 4.00)"},
        {"template with quoted word",
         [&] { return withTemplate(VN_Field(std::int32_t{1}, 32), "[9] 'Line'"); }, "[1] Line"},
        {"placeholder runs", [&] { return withTemplate(VN_Field(std::int32_t{12}, 2), "99-99"); }, "12-12"},
        {"quoted nine then nine", [&] { return withTemplate(VN_Field(std::int32_t{12}, 2), "'9'9"); }, "912"},
        {"index and value", [&] { return withIndex(withTemplate(VN_Field("abc", 1), "O: A"), 4); }, "4: abc"},
        {"value's trailing blanks removed", [&] { return withTemplate(VN_Field("ab  ", 1), "<a>"); }, "<ab>"},
        {"template per list item",
         [&] {
             // The template is applied to each item before the items are joined, so the separator
             // stays outside it.
             return withTemplate(VN_Field(std::vector<std::int32_t>{1, 2}, 5), "<9>");
         },
         "<1>,<2>"},
        {"template per plain point",
         [&] {
             return withTemplate(VN_Field(std::vector<double>{1, 2}, 6), "9m");
         },
         "1.00m,2.00m"},
        {"no template for point pairs",
         [&] {
             // Setting a template on a field of point pairs succeeds, but the display ignores it.
             return withTemplate(VN_Field(std::vector<double>{1, 2}, 66), "<9>");
         },
         "(1.00, 2.00)"},
        {"template trailing white space", [&] { return withTemplate(VN_Field(std::int32_t{7}, 2), "9 \t "); },
         "7"},
        {"empty value bypasses template", [&] { return withTemplate(VN_Field("", 1), "[9] 'x'"); }, ""},
        {"untyped", [] { return VN_Field(); }, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Shown(c.build()), c.shown) << c.what;

    // The template applies only when asked for.
    VN_Field line(std::int32_t{1}, 32);
    EXPECT_EQ(line.SetDisplayTemplate("[9] 'Line'"), vn_ret::Success);
    CZEB_String text;
    // Passing false gives the bare value even though a template is set, while GetText applies the
    // template.
    EXPECT_EQ(line.Format(text, false), vn_ret::Success);
    EXPECT_STREQ(text.GetString(), "1");
    EXPECT_STREQ(line.GetText().GetString(), "[1] Line");
    // The text still holds "1" from the call above, so this also shows that a failing Format
    // empties its output. The value getters, by contrast, leave theirs alone.
    EXPECT_EQ(VN_Field().Format(text, true), vn_ret::Failed);
    EXPECT_TRUE(text.IsEmpty());
}

TEST(VN_FieldDisplay, TemplateAndLabelSetters) {
    VN_Field field(std::int32_t{3}, 2);
    // Trailing blanks are cut when the template is stored, not only when a value is shown.
    EXPECT_EQ(field.SetDisplayTemplate("[9]  "), vn_ret::Success);
    EXPECT_STREQ(field.GetDisplayTemplate().GetString(), "[9]");
    // A refusal here is not without effect: an empty or null template also removes the one set
    // before. "x9" is set in between so that the null call has something to remove.
    EXPECT_EQ(field.SetDisplayTemplate(""), vn_ret::Refused);
    EXPECT_TRUE(field.GetDisplayTemplate().IsEmpty());
    EXPECT_EQ(field.SetDisplayTemplate("x9"), vn_ret::Success);
    EXPECT_EQ(field.SetDisplayTemplate(nullptr), vn_ret::Refused);
    EXPECT_TRUE(field.GetDisplayTemplate().IsEmpty());

    field.SetName("Owner");
    field.SetIndex(3);
    EXPECT_STREQ(field.GetLabel(false).GetString(), "Owner");
    EXPECT_STREQ(field.GetLabel(true).GetString(), "[3] Owner");
}

TEST(VN_FieldLifecycle, CopyConstructorLeavesTextEmptyAssignmentCopiesIt) {
    VN_Field field(std::int32_t{4}, 2, 9, 3);
    field.SetName("n");
    // Fills the field's display text before the copies are made, so that they start from a field
    // that already has one.
    field.GetText();
    const VN_Field copy(field);
    EXPECT_TRUE(VN_Field(field).GetText() == "4");  // rebuilt on demand
    EXPECT_EQ(copy.GetIndex(), 9u);
    EXPECT_EQ(copy.GetPrecision(), 3u);
    EXPECT_STREQ(copy.GetName().GetString(), "n");
    VN_Field assigned;
    // The target is untyped, so assignment has to bring the value across for the two to compare
    // equal.
    assigned = field;
    EXPECT_EQ(assigned, field);

    VN_Field reset = field;
    // A new code starts the field afresh. Index 9, the name, precision 3 and the value 4 all go,
    // leaving index 0, no name, precision 2 and the value 0.
    EXPECT_EQ(reset.SetCode(47), vn_ret::Success);
    EXPECT_EQ(reset.GetIndex(), 0u);
    EXPECT_TRUE(reset.GetName().IsEmpty());
    EXPECT_EQ(reset.GetPrecision(), 2u);
    EXPECT_EQ(Shown(reset), "0.00");

    // EnsureKind changes only an untyped field.
    VN_Field untyped;
    untyped.SetName("gone");
    // An untyped field gets the plain code of the kind asked for, here 3, and loses its name as it
    // does under SetCode.
    EXPECT_EQ(untyped.EnsureKind(VN_FieldKind::Double), vn_ret::Success);
    EXPECT_EQ(untyped.GetCode(), 3u);
    EXPECT_TRUE(untyped.GetName().IsEmpty());
    // Success does not mean that the field now has the kind asked for: a typed field is left as it
    // is, and this one stays a Double of code 47.
    EXPECT_EQ(reset.EnsureKind(VN_FieldKind::String), vn_ret::Success);
    EXPECT_EQ(reset.GetCode(), 47u);
}

TEST(VN_FieldCompare, ValuesOfOneKindTextsOfDifferentKinds) {
    // Values are compared directly when the kinds match, even if the codes differ, so Long 5 is
    // below Long 10. Otherwise the texts decide: Long 10 against the text "5" compares "10" with
    // "5" and comes out lower. Lists go item by item, with a prefix below the longer list, so {1,
    // 3} is above {1, 2, 3}.
    const struct {
        const char* what;
        VN_Field a, b;
        int order;  // -1 a < b, 0 equal, 1 a > b
    } cases[] = {
        {"long 5 and text 5", VN_Field(std::int32_t{5}, 2), VN_Field("5", 1), 0},
        {"longs 5 and 10", VN_Field(std::int32_t{5}, 2), VN_Field(std::int32_t{10}, 29), -1},
        {"texts 5 and 10", VN_Field("5", 1), VN_Field("10", 57), 1},
        {"long 10 and text 5 as texts", VN_Field(std::int32_t{10}, 2), VN_Field("5", 1), -1},
        {"doubles", VN_Field(-1.5, 3), VN_Field(-1.25, 47), -1},
        {"flags N and Y", VN_Field('N', 7), VN_Field('Y', 20), -1},
        {"long list prefix", VN_Field(std::vector<std::int32_t>{1, 2}, 5),
         VN_Field(std::vector<std::int32_t>{1, 2, 3}, 5), -1},
        {"long list later item", VN_Field(std::vector<std::int32_t>{1, 3}, 5),
         VN_Field(std::vector<std::int32_t>{1, 2, 3}, 5), 1},
        {"equal point lists", VN_Field(std::vector<double>{1, 2}, 66),
         VN_Field(std::vector<double>{1, 2}, 50), 0},
        {"string lists", VN_Field(std::vector<CZEB_String>{"a", "b"}, 4),
         VN_Field(std::vector<CZEB_String>{"a", "c"}, 4), -1},
        {"two untyped fields", VN_Field(), VN_Field(), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // All six operators are checked against the one expected order, so a change to one that
        // breaks its agreement with the others shows up.
        EXPECT_EQ(c.a == c.b, c.order == 0);
        EXPECT_EQ(c.a != c.b, c.order != 0);
        EXPECT_EQ(c.a < c.b, c.order < 0);
        EXPECT_EQ(c.a > c.b, c.order > 0);
        EXPECT_EQ(c.a <= c.b, c.order <= 0);
        EXPECT_EQ(c.a >= c.b, c.order >= 0);
    }
    // A NaN equals nothing, and < and > are derived from >= and <=.
    const VN_Field nan(std::nan(""), 3), one(1.0, 3);
    EXPECT_FALSE(nan == one);
    EXPECT_TRUE(nan != one);
    // NaN >= 1 and NaN <= 1 are both false, and < and > are their negations, so both come out
    // true. Code that orders fields must not expect exactly one of <, == and > to hold when a NaN
    // is present.
    EXPECT_TRUE(nan < one);
    EXPECT_TRUE(nan > one);
}
