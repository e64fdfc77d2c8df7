// Tests of the input prompt without its window: the field names and the sentence it shows, and the live
// list of distinct values that match what the user types.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kernel/StringTable.h"
#include "kernel_testing/TempFolder.h"
#include "query/CQueryInputModel.h"
#include "support/QuerySampleSet.h"

namespace {

using namespace sample_values;

// The language is a setting of the whole process, so each test sets it anew and does not depend on
// what an earlier test chose. A derived fixture that overrides SetUp has to call this one.
class EnglishTexts : public ::testing::Test {
  protected:
    void SetUp() override { kernel::SetResourceLanguage(kernel::ResourceLanguage::English); }
};

// A letter is capitalised at the start and after an underscore, and the others become lower case.
// The order matters for blanks: "POLE TYPE" gives "Pole_type", because the blank turns into an
// underscore without starting a new word. Doubled and trailing underscores stay.
TEST(CQueryInputModelNames, FormatFieldName) {
    const char* const cases[][2] = {
        {"POLE_TYPE", "Pole_Type"},
        {"HEIGHT", "Height"},
        {"POLE TYPE", "Pole_type"},
        {"", ""},
        {"_a", "_A"},
        {"x_", "X_"},
        {"A__B", "A__B"},
        {"\xC9TAGE_NO", "\xC9tage_No"},
        {"pole_type", "Pole_Type"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0]);
        // The name is rewritten in place, so each case works on its own copy.
        CZEB_String text = c[0];
        CQueryInputModel::FormatFieldName(text);
        EXPECT_STREQ(text.GetString(), c[1]);
    }
}

using CQueryInputModelTexts = EnglishTexts;

TEST_F(CQueryInputModelTexts, OperatorNames) {
    const char* const names[] = {"",
                                 "equal to",
                                 "not equal to",
                                 "less than or eqal to",
                                 "less than",
                                 "greater than or eqal to",
                                 "greater than",
                                 "contained within",
                                 "containing",
                                 ""};
    // Runs one step past both ends of the named operators 1 to 8; 0 and 9 give an empty text.
    for (std::uint32_t op = 0; op < 10; ++op)
        EXPECT_STREQ(CQueryInputModel::GetOperatorName(op).GetString(), names[op]) << op;
    // The name follows the language at the time of the call. The switch needs no undoing here, as
    // the fixture sets English before each test.
    kernel::SetResourceLanguage(kernel::ResourceLanguage::French);
    EXPECT_STREQ(CQueryInputModel::GetOperatorName(6).GetString(), "sup\xE9rieur \xE0");
}

// Poles with repeated, differently cased and empty values.
class CQueryInputModelTest : public EnglishTexts {
  protected:
    void SetUp() override {
        EnglishTexts::SetUp();
        for (const auto& [type, height] : std::vector<std::pair<const char*, std::int32_t>>{{"Wood", 10},
                                                                                            {"Concrete", 45},
                                                                                            {"OAK", 50},
                                                                                            {"Oak wood", 50},
                                                                                            {"wood", 40},
                                                                                            {"", 12},
                                                                                            {"Oaken", 7}})
            set.AddPole({Text(type), Long(height)});
        // The poles have to be added before the set is opened, and the indexes are built on the
        // opened document.
        set.Open();
        // These are the two fields that the tests below search by value.
        for (const std::int32_t field : {QuerySampleSet::kPoleType, QuerySampleSet::kHeight})
            ASSERT_EQ(set.Doc().BuildFieldIndex(&set.Format(), QuerySampleSet::kPole, field),
                      vn_ret::Success);
    }
    CQueryInputModel Model(std::int32_t field, VN_CompareOp op) {
        return CQueryInputModel(set.Doc(), set.Format(), QuerySampleSet::kPole, field, op);
    }
    // Keeps the order of the model's rows, which the tests compare as well as the texts.
    static std::vector<std::string> Rows(const CQueryInputModel& model) {
        std::vector<std::string> rows;
        for (std::uint32_t i = 0; i < model.GetCount(); ++i)
            rows.emplace_back(model.GetRowText(i).GetString());
        return rows;
    }

    tolvan_testing::TempFolder folder;
    // Built from the folder, which must therefore be declared first; it is also destroyed before
    // the folder.
    QuerySampleSet set{folder};
};

TEST_F(CQueryInputModelTest, ThePromptSentenceNamesFieldRecordTypeAndComparison) {
    // The plurals come from adding an "s" to the formatted names: Height gives "Heights", Pole
    // gives "Poles".
    EXPECT_STREQ(Model(QuerySampleSet::kHeight, VN_OpGreater).GetPromptText().GetString(),
                 "Please define data to match the Height field in Pole records.  Poles with Heights greater "
                 "than the defined data will be matched.");
    EXPECT_STREQ(Model(QuerySampleSet::kPoleType, VN_OpContaining).GetPromptText().GetString(),
                 "Please define data to match the Pole_Type field in Pole records.  Poles with Pole_Types "
                 "containing the defined data will be matched.");
}

TEST_F(CQueryInputModelTest, AnEmptyEditListsEveryDistinctValueLastFoundFirst) {
    CQueryInputModel model = Model(QuerySampleSet::kPoleType, VN_OpEqual);
    ASSERT_TRUE(model.CanSearch());
    CZEB_String text;
    model.UpdateMatches(text);
    // The index hands out the values in descending order; equal values ignoring case count once.
    const std::vector<std::string> rows = Rows(model);
    // Seven poles give six rows, since "Wood" and "wood" count as one value. The descending index
    // delivers that value first and the empty one last, and putting each find on top turns the
    // list into ascending order.
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[0], "{No Data}");
    EXPECT_EQ(rows[1], "Concrete");
    EXPECT_EQ(rows[2], "OAK");
    EXPECT_EQ(rows[3], "Oak wood");
    EXPECT_EQ(rows[4], "Oaken");
    // Which of the two spellings stands for the pair is left open.
    EXPECT_TRUE(rows[5] == "Wood" || rows[5] == "wood") << rows[5];
    EXPECT_STREQ(model.GetCountText().GetString(), "6 item(s).");
    // Row 6 is one past the end and gives an empty text instead of failing.
    EXPECT_TRUE(model.GetRowText(6).IsEmpty());
}

TEST_F(CQueryInputModelTest, TypingNarrowsTheList) {
    struct Case {
        std::int32_t field;
        VN_CompareOp op;
        const char* typed;
        std::vector<std::string> rows;
    };
    // Equality on a text matches beginnings, but inequality compares whole values: "Oak" drops
    // only "OAK" and keeps "Oak wood" and "Oaken". Height 50 occurs on two poles and is listed
    // once. The row order 7, 10 shows that heights sort as numbers, since as texts "10" would come
    // first.
    const Case cases[] = {
        {QuerySampleSet::kPoleType, VN_OpEqual, "OA", {"OAK", "Oak wood", "Oaken"}},  // begins with
        {QuerySampleSet::kPoleType, VN_OpEqual, "oak w", {"Oak wood"}},
        {QuerySampleSet::kPoleType,
         VN_OpNotEqual,
         "Oak",
         {"{No Data}", "Concrete", "Oak wood", "Oaken", "Wood"}},
        {QuerySampleSet::kPoleType, VN_OpContaining, "WOOD", {"Oak wood", "Wood"}},
        {QuerySampleSet::kHeight, VN_OpGreater, "40", {"45", "50"}},
        {QuerySampleSet::kHeight, VN_OpEqual, "50", {"50"}},  // numbers: equality
        {QuerySampleSet::kHeight, VN_OpLessOrEqual, "10", {"7", "10"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        CQueryInputModel model = Model(c.field, c.op);
        CZEB_String text = c.typed;
        model.UpdateMatches(text);
        // UpdateMatches takes the text by reference and may change it, as it does for "{No Data}";
        // ordinary input must come back as typed.
        EXPECT_STREQ(text.GetString(), c.typed);
        std::vector<std::string> rows = Rows(model);
        for (std::string& row : rows)
            if (row == "wood") row = "Wood";  // either spelling may stand for the pair
        EXPECT_EQ(rows, c.rows);
    }
}

TEST_F(CQueryInputModelTest, NoDataStandsForTheEmptyValue) {
    CQueryInputModel model = Model(QuerySampleSet::kPoleType, VN_OpEqual);
    CZEB_String text = "OA";
    model.UpdateMatches(text);
    ASSERT_EQ(model.GetCount(), 3u);

    // Picking a value puts it into the edit and searches for it.
    model.Pick(1, text);
    EXPECT_STREQ(text.GetString(), "Oak wood");
    EXPECT_EQ(Rows(model), std::vector<std::string>{"Oak wood"});

    // Typed or picked, "{No Data}" empties the edit and lists every value.
    text = "{No Data}";
    // The marker is replaced by the empty text before the search, so the list goes from one row
    // back to all six.
    model.UpdateMatches(text);
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_EQ(model.GetCount(), 6u);
    // Makes sure that row 0 is the marker before it is picked below.
    ASSERT_STREQ(model.GetRowText(0).GetString(), "{No Data}");
    model.Pick(0, text);
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_EQ(model.GetCount(), 6u);
}

TEST_F(CQueryInputModelTest, AFieldWithoutKeyKindNeverSearches) {
    // Covers a field whose kind cannot be searched and two numbers, 0 and 99, that are treated the
    // same way. The braces convert the constant so that the list has one element type.
    for (const std::int32_t field : {std::int32_t{QuerySampleSet::kOdd}, 0, 99}) {
        SCOPED_TRACE(field);
        CQueryInputModel model = Model(field, VN_OpEqual);
        EXPECT_FALSE(model.CanSearch());
        CZEB_String text;
        // Calling the search anyway is allowed; it leaves an empty list, so even row 0 is past the
        // end.
        model.UpdateMatches(text);
        EXPECT_EQ(model.GetCount(), 0u);
        EXPECT_STREQ(model.GetCountText().GetString(), "0 item(s).");
        EXPECT_TRUE(model.GetRowText(0).IsEmpty());
    }
}

}  // namespace
