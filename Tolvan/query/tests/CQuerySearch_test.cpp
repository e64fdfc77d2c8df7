// Tests of the comparison search of a query run over a set written by the sample writers: every
// operator on every field kind and its mirror, the number texts of literals, the prompt, the statuses
// of failures, the polygon filter, and one code page chain for literals, typed and picked values.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "VN_Doc/VN_Field.h"
#include "kernel_testing/TempFolder.h"
#include "query/CQueryInputModel.h"
#include "query/CQuerySearch.h"
#include "support/QuerySampleSet.h"

namespace {

using namespace sample_values;
using List = std::vector<std::uint32_t>;
using tolvan_sample::NgfValue;

// Keeps the codes in the order they arrive, repeats included, so a test can compare the whole
// course of a run and not just its last status. The list grows from run to run, so a test that
// compares several runs clears it between them.
class StatusLog : public CQueryStatusSink {
  public:
    void SetStatus(QueryStatus status) override { codes.push_back(status); }
    std::vector<std::int32_t> codes;
};

// Answers with a preset text and notes what was asked. The request is noted and the value filled
// in before cancel is looked at, so a cancelled prompt still counts as asked.
class FakePrompt : public CQueryPrompt {
  public:
    bool AskValue(const CQueryPromptRequest& request, CZEB_String& value) override {
        asked.push_back({request.recordType, request.field, request.op});
        value = answer;
        return !cancel;
    }
    struct Asked {
        std::uint32_t recordType;
        std::int32_t field;
        VN_CompareOp op;
        bool operator==(const Asked&) const = default;
    };
    CZEB_String answer;
    bool cancel = false;
    std::vector<Asked> asked;
};

// Five poles with a value in every field, and a cable whose HEIGHT must never be found by pole queries.
class QuerySearchTest : public ::testing::Test {
  protected:
    // Record order differs from value order: the heights run 10, 40, 45, 5, 12. The last pole's
    // year, 4464, is what 70000 leaves in 16 bits (70000 - 65536), and the [YEAR] = 70000 case
    // finds it by that. Changing a value here means working out the expected poles of the tests
    // below again.
    void SetUp() override {
        set.AddPole({Text("Wood"), Long(10), Double(1.5), NgfValue::Strings({"red", "blue"}),
                     NgfValue::Longs({5, 6}), NgfValue::Points({100, 200}), Flag(true), Short(1990),
                     Float(2.5f)});
        set.AddPole({Text("Concrete"), Long(40), Double(2.0), NgfValue::Strings({"green"}),
                     NgfValue::Longs({7}), NgfValue::Points({300, 400}), Flag(false), Short(2000),
                     Float(3.5f)});
        set.AddPole({Text("Steel"), Long(45), Double(2.5), NgfValue::Strings({"red"}), NgfValue::Longs({8}),
                     NgfValue::Points({500, 600}), Flag(true), Short(2010), Float(4.5f)});
        set.AddPole({Text("Oak wood"), Long(5), Double(0.5), NgfValue::Strings({"blue"}),
                     NgfValue::Longs({9}), NgfValue::Points({700, 800}), Flag(false), Short(1980),
                     Float(1.5f)});
        set.AddPole({Text("\xC9ternit"), Long(12), Double(1.0), NgfValue::Strings({"grey"}),
                     NgfValue::Longs({10}), NgfValue::Points({900, 1000}), Flag(false), Short(4464),
                     Float(0.5f)});
        // The cable's 40 equals the height of pole 1, so a search that mixed record types would
        // return one record too many for [HEIGHT] = 40. It is added last, which leaves the pole
        // indexes 0 to 4 as they are.
        set.AddCable({Text("LV"), Long(40)});
        set.Open();
    }
    // Turns indexes in order of adding into record numbers. They are sorted because the tests
    // compare lists element by element, so a search has to deliver ascending numbers to match.
    List Poles(std::initializer_list<std::size_t> indexes) const {
        List out;
        for (const std::size_t i : indexes)
            out.push_back(set.Ngr(i));
        std::sort(out.begin(), out.end());
        return out;
    }
    // Every search made here reports to the same status log and prompt, which belong to the
    // fixture. What one run leaves in them is still there for the next search of the same test.
    std::unique_ptr<CQuerySearch> Search() {
        auto search = std::make_unique<CQuerySearch>(set.Doc(), set.Format(), &status, &prompt);
        search->SetRecordType(QuerySampleSet::kPole);
        return search;
    }

    // Must stay declared before the set, which is constructed from it. Members are destroyed in
    // reverse order, so the folder also outlives the set.
    tolvan_testing::TempFolder folder;
    QuerySampleSet set{folder};
    StatusLog status;
    FakePrompt prompt;
};

TEST_F(QuerySearchTest, EveryOperatorOnEveryFieldKindAndItsMirror) {
    // The initializer_list only refers to its elements. They live as long as the array below
    // because they are written in its initializer; a Case assigned from a temporary list would be
    // left dangling.
    struct Case {
        const char* expression;
        std::initializer_list<std::size_t> poles;
    };
    // A mirrored case swaps the sides and turns the operator round: 12 > [HEIGHT] means a height
    // below 12, so 10 and 5 match, poles 0 and 3. The % operator looks for contained text, even in
    // numbers: 4 is found in 40 and 45 but not in 10, 5 or 12. Equality needs the whole text, so
    // Oak does not find "Oak wood". A list of numbers is compared by its first value, so 6 does
    // not find the pole holding 5 and 6.
    const Case cases[] = {
        // long
        {"[HEIGHT] = 40", {1}},
        {"[HEIGHT] != 40", {0, 2, 3, 4}},
        {"[HEIGHT] < 12", {0, 3}},
        {"[HEIGHT] <= 12", {0, 3, 4}},
        {"[HEIGHT] > 40", {2}},
        {"[HEIGHT] >= 40", {1, 2}},
        {"[HEIGHT] % 4", {1, 2}},
        {"40 = [HEIGHT]", {1}},
        {"40 != [HEIGHT]", {0, 2, 3, 4}},
        {"12 > [HEIGHT]", {0, 3}},
        {"12 >= [HEIGHT]", {0, 3, 4}},
        {"40 < [HEIGHT]", {2}},
        {"40 <= [HEIGHT]", {1, 2}},
        {"4 % [HEIGHT]", {1, 2}},
        {"5 < [HEIGHT]", {0, 1, 2, 4}},
        {"[HEIGHT] > 5", {0, 1, 2, 4}},
        {"5 <= [HEIGHT]", {0, 1, 2, 3, 4}},
        {"[HEIGHT] >= 5", {0, 1, 2, 3, 4}},
        {"[HEIGHT] = 12abc", {4}},
        // string: names and values compare without regard to case
        {"[POLE_TYPE] = wood", {0}},
        {"[pole_type] = WOOD", {0}},
        {"[[POLE_TYPE]]] = Wood", {0}},
        {"[POLE_TYPE] = Oak", {}},
        {"[POLE_TYPE] = \"Oak wood\"", {3}},
        {"[POLE_TYPE] != Wood", {1, 2, 3, 4}},
        {"[POLE_TYPE] < Oak", {1}},
        {"Oak >= [POLE_TYPE]", {1}},
        {"[POLE_TYPE] % WOOD", {0, 3}},
        {"wood % [POLE_TYPE]", {0, 3}},
        // double, string list, long list and point list (their first value is the key)
        {"[DEPTH] >= 2", {1, 2}},
        {"[DEPTH] = 1.5", {0}},
        {"[DEPTH] < 1", {3}},
        {"[TAGS] = red,blue", {0}},
        {"[TAGS] % blue", {0, 3}},
        {"[IDS] = 5", {0}},
        {"[IDS] = 6", {}},
        {"[IDS] > 7", {2, 3, 4}},
        {"[ROUTE] = 100", {0}},
        {"[ROUTE] >= 700", {3, 4}},
        // flag, short, float
        {"[TREATED] = Y", {0, 2}},
        {"[TREATED] = n", {1, 3, 4}},
        {"[YEAR] < 2000", {0, 3}},
        {"[YEAR] >= 2000", {1, 2, 4}},
        {"[YEAR] = 70000", {4}},
        {"[LOAD] > 3", {1, 2}},
        {"[LOAD] = 2.5", {0}},
        {"[LOAD] <= 1.5", {3, 4}},
        // combinations
        {"[POLE_TYPE] = Wood | [HEIGHT] >= 45", {0, 2}},
        {"[TREATED] = Y & [HEIGHT] > 20", {2}},
        {"([HEIGHT] < 12 | [HEIGHT] > 40) & [TREATED] = N", {3}},
        // literals among themselves select nothing, and nothing is asked
        {"1 = 1", {}},
        {"Wood = Wood", {}},
        {"[User_Select] = 5", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        // A new search for each case, so no expression or index is carried over from the case
        // before.
        const auto search = Search();
        ASSERT_EQ(search->SetExpression(c.expression), kExprSuccess);
        List found;
        // The flag false means the expression decides; true would list every record of the type.
        // An empty result is still a success, as the cases without poles show.
        ASSERT_TRUE(search->Search(false, found));
        EXPECT_EQ(found, Poles(c.poles));
    }
    // The prompt is shared by all the runs above, so one check after the loop covers them,
    // including the case that sets a prompt operand against a literal.
    EXPECT_TRUE(prompt.asked.empty());
}

TEST_F(QuerySearchTest, OperandsOperatorsAndKeys) {
    EXPECT_EQ(CQuerySearch::ClassifyOperand("[_USER_INPUT_]"), kQueryPrompt);
    EXPECT_EQ(CQuerySearch::ClassifyOperand("[User_Select]"), kQueryPrompt);
    // Prompt names are matched with regard to case, unlike field names. In another spelling the
    // operand is taken for an ordinary field.
    EXPECT_EQ(CQuerySearch::ClassifyOperand("[user_select]"), kQueryField);
    EXPECT_EQ(CQuerySearch::ClassifyOperand("[A]"), kQueryField);
    // Both brackets are needed; with one of them missing the text is a plain literal.
    EXPECT_EQ(CQuerySearch::ClassifyOperand("[A"), kQueryLiteral);
    EXPECT_EQ(CQuerySearch::ClassifyOperand("A]"), kQueryLiteral);
    EXPECT_EQ(CQuerySearch::ClassifyOperand(""), kQueryLiteral);

    const auto search = Search();
    EXPECT_EQ(search->FindField("[Height]"), QuerySampleSet::kHeight);
    // Surplus brackets on either side are dropped before the name is looked up, and case does not
    // matter.
    EXPECT_EQ(search->FindField("[[pole_type]]]"), QuerySampleSet::kPoleType);
    EXPECT_EQ(search->FindField("[KIND]"), -1);  // a cable field
    search->SetRecordType(-65526);               // not 10 once taken modulo 2^16
    EXPECT_EQ(search->FindField("[Height]"), -1);
    // The key cases below look up pole fields, so the record type has to be put back first.
    search->SetRecordType(QuerySampleSet::kPole);

    // "12abc" gives 12; a short keeps 70000 in 16 bits as 4464.
    struct KeyCase {
        std::int32_t field;
        const char* text;
        double value;
    };
    // Each text is read as far as it makes a number and the rest is ignored: "1,5" stops at the
    // comma and gives 1, and "x" holds no number and gives 0. The double field also takes an
    // exponent, so "2.5e1x" gives 25.
    const KeyCase keys[] = {{QuerySampleSet::kHeight, "12abc", 12}, {QuerySampleSet::kYear, "70000", 4464},
                            {QuerySampleSet::kYear, "-1", -1},      {QuerySampleSet::kDepth, "2.5e1x", 25},
                            {QuerySampleSet::kLoad, " 0.25", 0.25}, {QuerySampleSet::kIds, "x", 0},
                            {QuerySampleSet::kRoute, "1,5", 1}};
    for (const KeyCase& k : keys) {
        SCOPED_TRACE(k.text);
        // A fresh list for each case, so the key just added is the one at position 0.
        VN_ValueList values;
        ASSERT_TRUE(search->SetKeyValue(values, k.field, k.text));
        const VN_KeyValue& key = *values.GetAt(0);
        EXPECT_EQ(key.GetFieldNumber(), k.field);
        // The key carries the offset of its field as well as the number, and it has to agree with
        // the format's own table for the record type.
        EXPECT_EQ(
            key.GetFieldOffset(),
            set.Format().GetTable(QuerySampleSet::kPole).GetFieldOffset(static_cast<std::uint32_t>(k.field)));
        double got = 0;
        // The casts below are unchecked, so the kind is what tells which class the key really has.
        // A kind without a case fails the test instead of being read as the wrong type.
        switch (key.GetKeyKind()) {
            case VN_KeyLong:
                got = static_cast<const VN_LongValue&>(key).GetValue();
                break;
            case VN_KeyShort:
                got = static_cast<const VN_ShortValue&>(key).GetValue();
                break;
            case VN_KeyDouble:
                got = static_cast<const VN_DoubleValue&>(key).GetValue();
                break;
            case VN_KeyFloat:
                got = static_cast<const VN_FloatValue&>(key).GetValue();
                break;
            default:
                FAIL() << "kind " << key.GetKeyKind();
        }
        // The value read from the float field is 0.25, which a float holds exactly, so widening it
        // to double loses nothing.
        EXPECT_DOUBLE_EQ(got, k.value);
    }
    VN_ValueList texts;
    // A flag gets a string key, not a number, which is why it is checked apart from the numeric
    // cases.
    ASSERT_TRUE(search->SetKeyValue(texts, QuerySampleSet::kTreated, "Y"));
    EXPECT_EQ(texts.GetAt(0)->GetKeyKind(), VN_KeyString);
    VN_ValueList none;
    // A field that cannot be a key and a field number outside the table both return false, and
    // neither leaves a half-made entry in the list.
    EXPECT_FALSE(search->SetKeyValue(none, QuerySampleSet::kOdd, "1"));
    EXPECT_FALSE(search->SetKeyValue(none, 99, "1"));
    EXPECT_EQ(none.GetCount(), 0u);
}

TEST_F(QuerySearchTest, FailuresShowTheirStatusThenTheRunsEnd) {
    struct Case {
        const char* expression;
        std::vector<std::int32_t> statuses;
    };
    // The statuses show how far a run got. An unknown field fails before an index is begun, two
    // fields compared with each other give only the final failure, and [ODD] fails while its index
    // is being built. In the last case the left side completes before the right one fails, and the
    // whole run still counts as failed.
    const Case cases[] = {
        {"[NOSUCH] = 1", {kQueryFailedIndexRetrieve, kQueryCompleteFailed}},
        {"[NOSUCH] = [User_Select]", {kQueryFailedIndexRetrieve, kQueryCompleteFailed}},
        {"[HEIGHT] = [DEPTH]", {kQueryCompleteFailed}},
        {"[ODD] = 1", {kQueryBuildingIndex, kQueryFailedIndexBuild, kQueryCompleteFailed}},
        {"[HEIGHT] = 40", {kQueryBuildingIndex, kQueryProcessing}},
        {"[HEIGHT] = 40 | [NOSUCH] = 2",
         {kQueryBuildingIndex, kQueryProcessing, kQueryFailedIndexRetrieve, kQueryCompleteFailed}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        status.codes.clear();
        // Each new search builds its index again, so both cases that start with [HEIGHT] = 40
        // report kQueryBuildingIndex.
        const auto search = Search();
        ASSERT_EQ(search->SetExpression(c.expression), kExprSuccess);
        List found;
        // The expected return value follows from the list: a run succeeds exactly when its last
        // status is not kQueryCompleteFailed.
        EXPECT_EQ(search->Search(false, found), c.statuses.back() != kQueryCompleteFailed);
        EXPECT_EQ(status.codes, c.statuses);
    }
    // The second case has a prompt operand, but its field is unknown and the run fails before the
    // user would be asked.
    EXPECT_TRUE(prompt.asked.empty());

    // A record type the format lacks fails at its index build.
    status.codes.clear();
    const auto search = Search();
    search->SetRecordType(99);
    List found;
    // Finding all records needs no expression, so none is set here.
    EXPECT_FALSE(search->Search(true, found));
    EXPECT_EQ(status.codes,
              (std::vector<std::int32_t>{kQueryBuildingIndex, kQueryFailedIndexBuild, kQueryCompleteFailed}));
}

TEST_F(QuerySearchTest, FindAllListsEveryRecordOfTheType) {
    const auto search = Search();
    // The 7 stands for an earlier result. Search adds to the list it is given and does not empty
    // it, so a caller that reuses a list has to clear it first.
    List found = {7};
    ASSERT_TRUE(search->Search(true, found));
    List expected = {7};
    const List poles = Poles({0, 1, 2, 3, 4});
    expected.insert(expected.end(), poles.begin(), poles.end());
    EXPECT_EQ(found, expected);
    EXPECT_EQ(status.codes, (std::vector<std::int32_t>{kQueryBuildingIndex, kQueryProcessing}));
}

TEST_F(QuerySearchTest, APromptAsksWithTheMappedOperator) {
    using Asked = FakePrompt::Asked;
    struct Case {
        const char* expression;
        const char* answer;
        Asked asked;
        std::initializer_list<std::size_t> poles;
    };
    // The prompt is told the operator as seen from the field. In the second case the field stands
    // on the right, so "input < height" is asked as height greater than the input; with the answer
    // 40 only the pole of height 45 remains, as in the first case.
    const Case cases[] = {
        {"[HEIGHT] > [User_Select]",
         "40",
         {QuerySampleSet::kPole, QuerySampleSet::kHeight, VN_OpGreater},
         {2}},
        {"[_USER_INPUT_] < [HEIGHT]",
         "40",
         {QuerySampleSet::kPole, QuerySampleSet::kHeight, VN_OpGreater},
         {2}},
        {"[POLE_TYPE] % [User_Select]", "WOOD", {QuerySampleSet::kPole, 1, VN_OpContaining}, {0, 3}},
        {"[POLE_TYPE] = [User_Select]", "", {QuerySampleSet::kPole, 1, VN_OpEqual}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        // Cleared for each case, since the check below expects exactly one request per run.
        prompt.asked.clear();
        prompt.answer = c.answer;
        const auto search = Search();
        ASSERT_EQ(search->SetExpression(c.expression), kExprSuccess);
        List found;
        ASSERT_TRUE(search->Search(false, found));
        EXPECT_EQ(found, Poles(c.poles));
        EXPECT_EQ(prompt.asked, std::vector<Asked>{c.asked});
    }

    // Cancel, or no prompt at all, fails the run.
    prompt.cancel = true;
    status.codes.clear();
    const auto cancelled = Search();
    // The right side alone would find the pole of height 5. A cancelled prompt on the left still
    // fails the run as a whole, so an alternative does not rescue it.
    ASSERT_EQ(cancelled->SetExpression("[HEIGHT] > [User_Select] | [HEIGHT] = 5"), kExprSuccess);
    List found;
    EXPECT_FALSE(cancelled->Search(false, found));
    EXPECT_EQ(status.codes.back(), kQueryCompleteFailed);
    // Made with neither a status sink nor a prompt; the run has to end with false when a value
    // would have to be asked for.
    CQuerySearch unprompted(set.Doc(), set.Format());
    unprompted.SetRecordType(QuerySampleSet::kPole);
    ASSERT_EQ(unprompted.SetExpression("[HEIGHT] > [User_Select]"), kExprSuccess);
    EXPECT_FALSE(unprompted.Search(false, found));
}

// Poles linked to the network's symbols, inside and outside the first district.
TEST(QuerySearchPolygonTest, RecordsOutsideTheChosenPolygonAreDroppedAndTheListStaysSorted) {
    tolvan_testing::TempFolder folder;
    QuerySampleSet set(folder);
    ASSERT_GE(set.Fences().size(), 2u);
    const CBox district = set.Fences()[0].box;
    // Works on the district's box with strict comparisons, so a symbol exactly on the edge counts
    // as outside.
    const auto inside = [&](const QuerySampleSet::Symbol& s) {
        return s.x > district.x1 && s.x < district.x2 && s.y > district.y1 && s.y < district.y2;
    };
    std::vector<const QuerySampleSet::Symbol*> in;
    std::vector<const QuerySampleSet::Symbol*> out;
    for (const QuerySampleSet::Symbol& s : set.Symbols())
        (inside(s) ? in : out).push_back(&s);
    // The order below takes three symbols from each group by index, so the test must stop here if
    // there are fewer.
    ASSERT_GE(in.size(), 3u);
    ASSERT_GE(out.size(), 3u);
    // Heights rise with the record order, so the index hands the records out last first.
    const QuerySampleSet::Symbol* order[] = {out[0], in[0], out[1], in[1], in[2], out[2]};
    // Poles 1, 3 and 4 get the inside symbols. Heights run from 1 to 6, so [HEIGHT] > 0 selects
    // all six.
    for (std::int32_t k = 0; k < 6; ++k)
        set.AddPole({Text("Wood"), Long(k + 1)}, order[k]);
    set.Open();
    std::vector<VN_Field> polygons;
    ASSERT_EQ(set.Doc().GetPolygons(polygons), vn_ret::Success);
    const auto chosen = std::find_if(polygons.begin(), polygons.end(),
                                     [&](const VN_Field& p) { return p.GetIndex() == set.Fences()[0].gr; });
    // Has to hold before the iterator is dereferenced further down.
    ASSERT_NE(chosen, polygons.end());
    // Written out in record order and not sorted here, unlike the lists of the fixture above.
    const List expected = {set.Ngr(1), set.Ngr(3), set.Ngr(4)};

    StatusLog status;
    // The filter has to work the same after an expression as after finding all, so both ways run
    // through the same steps and expect the same lists.
    for (const bool findAll : {false, true}) {
        SCOPED_TRACE(findAll ? "find all" : "expression");
        CQuerySearch search(set.Doc(), set.Format(), &status);
        search.SetRecordType(QuerySampleSet::kPole);
        ASSERT_EQ(search.SetExpression("[HEIGHT] > 0"), kExprSuccess);
        List found;
        ASSERT_TRUE(search.Search(findAll, found));
        // Without SetEntire(false) no polygon limits the search, so all six poles come back.
        EXPECT_EQ(found.size(), 6u);

        search.SetEntire(false);
        search.SetPolygons({*chosen});
        status.codes.clear();
        // Needed because Search appends; the six records of the first run would otherwise still be
        // in the list.
        found.clear();
        ASSERT_TRUE(search.Search(findAll, found));
        EXPECT_EQ(found, expected);
        EXPECT_EQ(status.codes.back(), kQueryProcessingPolygons);

        // With the whole area switched off and no polygon chosen, nothing is selected. The run
        // succeeds with an empty list and does not fall back to all records.
        search.SetPolygons({});
        found.clear();
        ASSERT_TRUE(search.Search(findAll, found));
        EXPECT_TRUE(found.empty());
    }
}

// "Éternit" is stored in OEM; records decode it to OEM or, under "ANSIFonts", to ANSI. A literal, a typed
// value and a value picked from the prompt's list all find it either way.
TEST(QuerySearchCodePageTest, LiteralTypedAndPickedTextsFindTheRecordUnderBothPages) {
    // The byte C9 is the accented capital in ANSI. The hex escape ends at the t, which is not a
    // hex digit; a letter from a to f there would be read as part of the number.
    const char* const kEternit = "\xC9ternit";
    for (const bool ansiFonts : {false, true}) {
        SCOPED_TRACE(ansiFonts ? "ANSIFonts 1" : "ANSIFonts 0");
        tolvan_testing::TempFolder folder;
        QuerySampleSet set(folder);
        set.AddPole({Text("Wood")});
        const std::size_t eternit = set.AddPole({Text(kEternit)});
        // The unaccented spelling is a near miss: it must not be found, so the accent has to
        // survive every conversion.
        set.AddPole({Text("Eternit")});
        set.Open(ansiFonts);
        const List expected = {set.Ngr(eternit)};

        CQueryInputModel model(set.Doc(), set.Format(), QuerySampleSet::kPole, QuerySampleSet::kPoleType,
                               VN_OpEqual);
        FakePrompt prompt;
        CQuerySearch search(set.Doc(), set.Format(), nullptr, &prompt);
        search.SetRecordType(QuerySampleSet::kPole);
        // The model is used here outside a search run, so the test builds the field's index itself
        // before the list is filled.
        ASSERT_TRUE(search.BuildFieldIndex(QuerySampleSet::kPoleType));
        CZEB_String text;
        model.UpdateMatches(text);
        ASSERT_EQ(model.GetCount(), 3u);
        std::uint32_t row = 0;
        // The row is checked against the count first, so no text is asked for past the last row.
        while (row < model.GetCount() && model.GetRowText(row) != kEternit)
            ++row;
        ASSERT_LT(row, model.GetCount()) << "the list shows the value in ANSI";
        // Picking writes the row's text into the variable and narrows the list to that one value.
        model.Pick(row, text);
        EXPECT_STREQ(text.GetString(), kEternit);
        EXPECT_EQ(model.GetCount(), 1u);

        // The first round uses the text as typed, the second the text the list gave back. Both
        // must lead to the same record.
        for (const CZEB_String& typed : {CZEB_String(kEternit), text}) {
            prompt.answer = typed;
            ASSERT_EQ(search.SetExpression("[POLE_TYPE] = [_USER_INPUT_]"), kExprSuccess);
            List found;
            ASSERT_TRUE(search.Search(false, found));
            EXPECT_EQ(found, expected);
        }
        ASSERT_EQ(search.SetExpression("[POLE_TYPE] = \xC9ternit"), kExprSuccess);
        List found;
        ASSERT_TRUE(search.Search(false, found));
        EXPECT_EQ(found, expected);
    }
}

}  // namespace
