// Tests of the document's elements and records as fields and extents, redline element edits, and the
// polygon (named fence) index with its membership tests.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TolvanCore/CZEB_ErrorStack.h"
#include "VN_Doc/VN_Document.h"
#include "VN_Doc/VN_IndexFile.h"
#include "VN_Doc/VN_KeyValue.h"
#include "VN_Doc_testing/DocumentTestSet.h"
#include "VN_Doc_testing/HitTraceTestSet.h"

namespace {

using tolvan_testing::DocumentTestSet;
using tolvan_testing::GrFence;
using tolvan_testing::GrLine;
using tolvan_testing::GrMarker;
using tolvan_testing::GrText;
using tolvan_testing::HitTraceTestSet;
using tolvan_testing::PoleFields;

// The first field with the code is returned, or null if there is none. The pointer leads into the
// caller's vector, so it must not be used after that vector is cleared or filled again.
const VN_Field* FindCode(const std::vector<VN_Field>& fields, std::uint32_t code) {
    for (const VN_Field& f : fields)
        if (f.GetCode() == code) return &f;
    return nullptr;
}

// A null field gives -1, so a missing code fails the caller's comparison instead of crashing the
// test. A field that cannot be read as a number is reported here and the test goes on.
std::int32_t LongOf(const VN_Field* field) {
    std::int32_t value = -1;
    if (field != nullptr) {
        EXPECT_EQ(field->GetLong(value), vn_ret::Success);
    }
    return value;
}

// A set opened as the application's drawing (read-only) or as an overlay (read and write).
class OpenSet {
  public:
    // The set is written to disk and opened right here, so all elements, records and links must be
    // added before this object is made. The outcome is kept in a member because ASSERT macros
    // cannot be used in a constructor; each test checks it first.
    explicit OpenSet(HitTraceTestSet& set, std::uint32_t mode = VN_Document::kOpenDrawing,
                     HitTraceTestSet::Files files = {}) {
        ClearErrors();
        set.Write(files);
        result = doc.OpenFileSet(set.PathOf("grf").c_str(), mode);
        doc.SetDbFormat(&format);
    }
    // The document is given a pointer to this format. Declared before the document, it is
    // destroyed after it.
    VN_DbFormat format = HitTraceTestSet::Format();
    VN_Document doc;
    vn_ret result;
};

// ---- Elements and records -------------------------------------------------------------------------------

TEST(DocumentRecordsTest, ElementFieldsCarryNumbersAndTheRecord) {
    HitTraceTestSet set;
    const std::uint32_t line = set.AddElement(GrLine({{10, 10}, {50, 10}}));
    const std::uint32_t pole = set.AddPole("P1");
    set.Link(pole, line);
    OpenSet open(set);
    ASSERT_EQ(open.result, vn_ret::Success);

    std::vector<VN_Field> fields;
    ASSERT_EQ(open.doc.GetGrFields(line, fields), vn_ret::Success);
    // Code 36 carries the element's own number and 37 the number of the record linked to it.
    EXPECT_EQ(LongOf(FindCode(fields, 36)), static_cast<std::int32_t>(line));
    EXPECT_EQ(LongOf(FindCode(fields, 37)), static_cast<std::int32_t>(pole));
    // Code 32 is 1 for this line; the text added in AddAndDeleteRedlineElements has 2.
    EXPECT_EQ(LongOf(FindCode(fields, 32)), 1);

    std::uint32_t ngr = 0;
    EXPECT_EQ(open.doc.GetGrNgr(line, ngr), vn_ret::Success);
    EXPECT_EQ(ngr, pole);
    fields.clear();
    // Only the number at which an element starts is accepted. One further on is refused, and
    // nothing is appended to the list.
    EXPECT_EQ(open.doc.GetGrFields(line + 1, fields), vn_ret::InvalidElement);
    EXPECT_TRUE(fields.empty());
}

// The set opens normally and the graphics file vanishes afterwards. The operations below then all
// fail with the same code, including those that deal with records or indexes, so callers can meet
// this code long after a successful open.
TEST(DocumentRecordsTest, OperationsOnFilesThatCannotBeReachedGive15) {
    HitTraceTestSet set;
    set.AddElement(GrLine({{10, 10}, {50, 10}}));
    set.AddPole("P1");
    OpenSet open(set);
    ASSERT_EQ(open.result, vn_ret::Success);
    std::filesystem::remove(set.PathOf("grf"));  // no prompt installed: the user "aborts"

    std::vector<VN_Field> fields;
    std::vector<CBox> boxes;
    // Number 0 is the first element and was valid before the removal, so the code speaks of the
    // file and not of the number.
    EXPECT_EQ(open.doc.GetGrFields(0, fields), vn_ret::ReadFailed);
    EXPECT_EQ(open.doc.GetNgrFields(25, fields), vn_ret::ReadFailed);
    EXPECT_EQ(open.doc.BuildFieldIndex(nullptr, HitTraceTestSet::kPole, 1), vn_ret::ReadFailed);
    EXPECT_EQ(open.doc.BuildPolygonIndex(), vn_ret::ReadFailed);
    EXPECT_EQ(open.doc.GetPolygons(fields), vn_ret::ReadFailed);
    EXPECT_EQ(open.doc.GetPolygonExtents(fields, boxes), vn_ret::ReadFailed);
    VN_IndexCriterion criterion;
    EXPECT_EQ(open.doc.SearchFieldIndex(nullptr, HitTraceTestSet::kPole, criterion), vn_ret::ReadFailed);
    EXPECT_TRUE(fields.empty());
}

TEST(DocumentRecordsTest, ExtentOfARecordIsTheUnionOfItsReadableElements) {
    HitTraceTestSet set;
    const std::uint32_t a = set.AddElement(GrLine({{10, 20}, {30, 40}}));
    const std::uint32_t b = set.AddElement(GrLine({{-5, 25}, {15, 90}}));
    // The box follows from three characters 4 wide and 10 high: 100 + 3 * 4 = 112 and 200 + 10 =
    // 210.
    const std::uint32_t c = set.AddElement(GrText(100, 200, "abc", 4, 10));  // (100, 200, 112, 210)
    const std::uint32_t nowhere = c + 3;                                     // inside a record: no element
    struct Case {
        const char* name;
        std::vector<std::uint32_t> links;
        vn_ret result;
        CBox box;
    };
    // A recognisable box shows that a failing call leaves the caller's value as it was.
    const CBox untouched(1, 2, 3, 4);
    // For a and b the union is the smaller of 10 and -5, the smaller of 20 and 25, the larger of
    // 30 and 15 and the larger of 40 and 90, thus (-5, 20, 30, 90).
    const std::vector<Case> cases = {
        {"one element", {a}, vn_ret::Success, CBox(10, 20, 30, 40)},
        {"three elements", {a, b, c}, vn_ret::Success, CBox(-5, 20, 112, 210)},
        {"the third unreadable", {a, b, nowhere}, vn_ret::Success, CBox(-5, 20, 30, 90)},
        {"the first unreadable", {nowhere, a}, vn_ret::InvalidElement, untouched},
        {"no element", {}, vn_ret::NoSuchRecord, untouched},
    };
    std::vector<std::uint32_t> records;
    // One record is made per case, so records and cases share their index in the checks below.
    for (const Case& k : cases) {
        records.push_back(set.AddPole(k.name));
        // The order of the links counts: an unreadable first element fails the whole call, while a
        // later one is left out of the union.
        for (const std::uint32_t gr : k.links)
            set.AddLinkEntry(records.back(), gr);
    }
    OpenSet open(set);
    ASSERT_EQ(open.result, vn_ret::Success);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        CBox box = untouched;
        EXPECT_EQ(open.doc.GetNgrExtents(records[i], box), cases[i].result);
        EXPECT_EQ(box, cases[i].box);
    }
    std::uint32_t first = 0;
    EXPECT_EQ(open.doc.GetNgrFirstGr(records[1], first), vn_ret::Success);
    EXPECT_EQ(first, a);
    EXPECT_EQ(open.doc.GetNgrFirstGr(records[4], first), vn_ret::Success);
    // A record without elements still succeeds and gives 1. Zero could not serve for this, as it
    // is the number of the first element.
    EXPECT_EQ(first, 1u);
    EXPECT_EQ(open.doc.GetNgrFirstGr(records[4] + 1, first), vn_ret::NoSuchRecord);
}

TEST(DocumentRecordsTest, RecordFieldsNeedAFormat) {
    HitTraceTestSet set;
    const std::uint32_t line = set.AddElement(GrLine({{10, 10}, {50, 10}}));
    // The name is stored with two trailing blanks, which the formatted text further down no longer
    // has.
    const std::uint32_t pole = set.AddRecord(HitTraceTestSet::kPole, PoleFields("Pine  ", 12, 2.5, 1999));
    set.Link(pole, line);
    OpenSet open(set);
    ASSERT_EQ(open.result, vn_ret::Success);

    std::vector<VN_Field> fields;
    ASSERT_EQ(open.doc.GetNgrFields(pole, fields), vn_ret::Success);
    // Besides the fields of its table, a record carries codes of its own: 10 is its number and 11
    // its type.
    EXPECT_EQ(LongOf(FindCode(fields, 10)), static_cast<std::int32_t>(pole));
    EXPECT_EQ(LongOf(FindCode(fields, 11)), HitTraceTestSet::kPole);
    ASSERT_NE(FindCode(fields, 19), nullptr);
    const VN_Field* name = FindCode(fields, 1);
    ASSERT_NE(name, nullptr);
    CZEB_String text;
    EXPECT_EQ(name->Format(text, false), vn_ret::Success);
    EXPECT_STREQ(text.GetString(), "Pine");

    VN_Field height;
    // A single field is asked for by its number in the table, here 2, with the format passed along
    // in the call.
    EXPECT_EQ(open.doc.GetNgrField(pole, 2, height, &open.format), vn_ret::Success);
    EXPECT_EQ(LongOf(&height), 12);
    EXPECT_EQ(open.doc.GetNgrField(pole, 2, height, nullptr), vn_ret::Failed);  // no default format here

    VN_NgrRecord record;
    EXPECT_EQ(open.doc.ReadNgr(pole, record), vn_ret::Success);
    EXPECT_EQ(record.GetFieldCount(), 9u);
    // Without a format the document cannot take a record apart, so the calls that worked above are
    // now refused, although the file is unchanged.
    open.doc.SetDbFormat(nullptr);
    // The list still holds the fields of the earlier call; it is cleared so that the check for
    // emptiness below means something.
    fields.clear();
    EXPECT_EQ(open.doc.GetNgrFields(pole, fields), vn_ret::FormatMismatch);
    EXPECT_EQ(open.doc.ReadNgr(pole, record), vn_ret::FormatMismatch);
    EXPECT_TRUE(fields.empty());
}

TEST(DocumentRecordsTest, StandaloneGraphicsHaveNoRecords) {
    DocumentTestSet set;
    const std::uint32_t marker = set.AddMarker(10, 10);
    DocumentTestSet::Files files;
    files.standalone = true;
    set.Write(files);
    VN_DbFormat format = HitTraceTestSet::Format();
    VN_Document doc;
    ASSERT_EQ(doc.OpenFileSet(set.BasePath().c_str(), VN_Document::kOpenDrawing), vn_ret::Success);
    ASSERT_TRUE(doc.IsStandalone());
    // A format is set on purpose, so the refusals below come from the missing records and not from
    // a missing format.
    doc.SetDbFormat(&format);

    // The starting value differs from the expected 0, which proves that the call writes its
    // answer.
    std::uint32_t ngr = 99;
    EXPECT_EQ(doc.GetGrNgr(0xFFFF0, ngr), vn_ret::Success);  // not read at all
    EXPECT_EQ(ngr, 0u);
    std::vector<VN_Field> fields;
    std::vector<CBox> boxes;
    EXPECT_EQ(doc.GetNgrFields(25, fields), vn_ret::FormatMismatch);
    // The codes differ by operation: building an index is refused as not meant for standalone
    // files, while asking for polygon extents just finds nothing.
    EXPECT_EQ(doc.BuildFieldIndex(nullptr, HitTraceTestSet::kPole, 1), vn_ret::NotForStandalone);
    EXPECT_EQ(doc.BuildPolygonIndex(), vn_ret::NotForStandalone);
    EXPECT_EQ(doc.GetPolygonExtents(fields, boxes), vn_ret::NothingFound);
    EXPECT_EQ(doc.ExtendExtents(CBox(0, 0, 1, 1)), vn_ret::Success);
    (void)marker;
}

TEST(DocumentRecordsTest, AddAndDeleteRedlineElements) {
    HitTraceTestSet set;
    const std::uint32_t first = set.AddElement(GrLine({{10, 10}, {50, 10}}));
    // The overlay mode opens the set for writing, which adding and deleting need.
    OpenSet open(set, VN_Document::kOpenOverlay);
    ASSERT_EQ(open.result, vn_ret::Success);
    VN_Document& doc = open.doc;
    ASSERT_FALSE(doc.IsModified());

    // The number does not start an element. The failed delete leaves the document unmodified,
    // unlike a failed add, which AddToAReadOnlyDrawingFailsButMarksItModified covers.
    EXPECT_EQ(doc.DeleteGr(first + 1), vn_ret::Failed);
    EXPECT_FALSE(doc.IsModified());

    VN_GrRecord text = GrText(5, 5, "new");
    ASSERT_EQ(doc.AddGr(text), vn_ret::Success);
    EXPECT_TRUE(doc.IsModified());
    // Adding writes the new number back into the record passed in, and this is how the caller
    // learns it.
    const std::uint32_t added = text.GetGrNumber();
    EXPECT_GT(added, first);
    std::vector<VN_Field> fields;
    ASSERT_EQ(doc.GetGrFields(added, fields), vn_ret::Success);
    EXPECT_EQ(LongOf(FindCode(fields, 32)), 2);

    // The flag is reset so that the next check sees the effect of the delete alone.
    doc.SetModified(false);
    ASSERT_EQ(doc.DeleteGr(first), vn_ret::Success);
    EXPECT_TRUE(doc.IsModified());
    fields.clear();
    // A deleted element can still be read under its old number. Deletion shows as a mark, code 20
    // with 'Y', so code that walks the elements must look at it.
    ASSERT_EQ(doc.GetGrFields(first, fields), vn_ret::Success);
    const VN_Field* deleted = FindCode(fields, 20);
    ASSERT_NE(deleted, nullptr);
    char flag = 0;
    EXPECT_EQ(deleted->GetFlag(flag), vn_ret::Success);
    EXPECT_EQ(flag, 'Y');
}

// The modified mark is set even if the add fails, so it cannot be taken as proof that something
// was written. The delete of a real element, number 0, fails as well in this mode.
TEST(DocumentRecordsTest, AddToAReadOnlyDrawingFailsButMarksItModified) {
    HitTraceTestSet set;
    set.AddElement(GrLine({{10, 10}, {50, 10}}));
    OpenSet open(set);
    ASSERT_EQ(open.result, vn_ret::Success);
    VN_GrRecord text = GrText(5, 5, "new");
    EXPECT_NE(open.doc.AddGr(text), vn_ret::Success);
    EXPECT_TRUE(open.doc.IsModified());
    EXPECT_EQ(open.doc.DeleteGr(0), vn_ret::Failed);
}

// ---- Polygons
// -----------------------------------------------------------------------------------------------

// Names of fields in order, each with its Gr#.
std::vector<std::pair<std::string, std::uint32_t>> Listed(const std::vector<VN_Field>& fields) {
    // The pairs are sorted by name and then by number, so the comparisons do not depend on the
    // order in which the index returns its entries. Expected lists must be written in that order
    // too.
    std::vector<std::pair<std::string, std::uint32_t>> out;
    for (const VN_Field& f : fields) {
        CZEB_String text;
        EXPECT_EQ(f.Format(text, false), vn_ret::Success);
        out.emplace_back(text.GetString(), f.GetIndex());
    }
    std::sort(out.begin(), out.end());
    return out;
}

TEST(DocumentPolygonsTest, TheNameIndexListsEveryNamedFence) {
    HitTraceTestSet set;
    const std::uint32_t north =
        set.AddElement(GrFence({{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}}, "North"));
    set.AddElement(GrLine({{1, 1}, {2, 2}}));
    set.AddElement(GrText(5, 5, "not a fence"));
    // A name of a single blank still counts as a name, so this fence belongs in the index.
    const std::uint32_t blank = set.AddElement(GrFence({{0, 0}, {10, 0}, {0, 10}, {0, 0}}, " "));
    set.AddElement(GrMarker(3, 3));
    set.Graphics().AddRaw({0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE});  // damage the walk steps over
    VN_GrRecord afterDamage = GrFence({{200, 200}, {300, 200}, {300, 300}, {200, 200}}, "South");
    // The next element gets the current size of the graphics file as its number, so the size must
    // be taken before the fence is added.
    const std::uint32_t south = set.Graphics().Size();
    set.Graphics().Add(afterDamage);
    OpenSet open(set);
    ASSERT_EQ(open.result, vn_ret::Success);

    std::vector<VN_Field> polygons;
    // Asking for polygons does not build the index. Until BuildPolygonIndex has run, a file full
    // of named fences gives nothing.
    EXPECT_EQ(open.doc.GetPolygons(polygons), vn_ret::NothingFound);  // no name index anywhere yet
    ASSERT_EQ(open.doc.BuildPolygonIndex(), vn_ret::Success);
    ASSERT_EQ(open.doc.GetPolygons(polygons), vn_ret::Success);
    // The line, the plain text and the marker are absent, and the fence behind the damaged bytes
    // is present. The blank sorts before the letters.
    const std::vector<std::pair<std::string, std::uint32_t>> expected = {
        {" ", blank}, {"North", north}, {"South", south}};
    EXPECT_EQ(Listed(polygons), expected);

    std::vector<VN_Field> names;
    std::vector<CBox> boxes;
    ASSERT_EQ(open.doc.GetPolygonExtents(names, boxes), vn_ret::Success);
    ASSERT_EQ(names.size(), 3u);
    ASSERT_EQ(boxes.size(), 3u);
    // Names and boxes are parallel lists. The entry is looked up by its number because the order
    // of the names is not assumed.
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i].GetIndex() == south) {
            EXPECT_EQ(boxes[i], CBox(200, 200, 300, 300));
        }
    }
}

TEST(DocumentPolygonsTest, ARebuildAfterARelocationListsTheNewVersion) {
    HitTraceTestSet set;
    const std::uint32_t fence = set.AddElement(GrFence({{0, 0}, {100, 0}, {100, 100}, {0, 0}}, "A"));
    const std::uint32_t later = set.AddElement(GrFence({{0, 0}, {50, 0}, {50, 50}, {0, 0}}, "Later"));
    OpenSet open(set, VN_Document::kOpenOverlay);
    ASSERT_EQ(open.result, vn_ret::Success);
    // A longer name moves the fence to the end; its old record stays behind, marked Altered.
    VN_GrRecord renamed = GrFence({{0, 0}, {100, 0}, {100, 100}, {0, 0}}, "A much longer name");
    // The write puts the new number into the record passed in. The check after it makes sure the
    // fence really moved; had it stayed in place, the rebuild would prove nothing about old
    // versions.
    ASSERT_EQ(open.doc.GetGraphicsFile().WriteElement(fence, renamed), vn_ret::Success);
    ASSERT_NE(renamed.GetGrNumber(), fence);

    ASSERT_EQ(open.doc.BuildPolygonIndex(), vn_ret::Success);
    std::vector<VN_Field> polygons;
    ASSERT_EQ(open.doc.GetPolygons(polygons), vn_ret::Success);
    // The old name "A" must not appear: the walk passes the record left behind and lists the fence
    // once, under its new number.
    const std::vector<std::pair<std::string, std::uint32_t>> expected = {
        {"A much longer name", renamed.GetGrNumber()}, {"Later", later}};
    EXPECT_EQ(Listed(polygons), expected);
}

TEST(DocumentPolygonsTest, TheIndexFileComesBeforeTheWorkingCopy) {
    HitTraceTestSet set;
    set.AddElement(GrFence({{0, 0}, {100, 0}, {100, 100}, {0, 0}}, "Fresh"));
    HitTraceTestSet::Files files;
    // The callback returns nothing, as ASSERT macros require. A failure in it ends the callback
    // and not the test itself.
    files.fillIndex = [](VN_IndexFile& index) {
        ASSERT_EQ(index.CreateNameIndex(), vn_ret::Success);
        std::uint32_t root = 0;
        ASSERT_EQ(index.FindNameIndex(&root), vn_ret::Success);
        VN_ValueList key;
        key.Add(VN_StringValue("Stored"));
        // The key says "Stored" for element 0, whose real name is "Fresh". The differing names
        // tell which index answered.
        ASSERT_EQ(index.InsertKey(root, 0, key), vn_ret::Success);
        VN_ValueList bad;
        bad.Add(VN_StringValue("Nowhere"));
        // The index takes a number at which no element exists; the entry is still listed and fails
        // once its extent is wanted.
        ASSERT_EQ(index.InsertKey(root, 99999, bad), vn_ret::Success);
    };
    OpenSet open(set, VN_Document::kOpenDrawing, files);
    ASSERT_EQ(open.result, vn_ret::Success);
    ASSERT_EQ(open.doc.BuildPolygonIndex(), vn_ret::Success);  // into the working copy

    std::vector<VN_Field> polygons;
    ASSERT_EQ(open.doc.GetPolygons(polygons), vn_ret::Success);
    // "Fresh" went into the working copy a moment ago and is still not listed, so a rebuild does
    // not show as long as the index file has a name index.
    const std::vector<std::pair<std::string, std::uint32_t>> expected = {{"Nowhere", 99999}, {"Stored", 0}};
    EXPECT_EQ(Listed(polygons), expected);

    // A fence whose extent cannot be had empties both lists and is reported.
    std::vector<VN_Field> names;
    std::vector<CBox> boxes;
    // "Stored" leads to a readable fence, yet it is dropped as well: the result is complete or
    // empty, never partial.
    EXPECT_EQ(open.doc.GetPolygonExtents(names, boxes), vn_ret::InvalidElement);
    EXPECT_TRUE(names.empty());
    EXPECT_TRUE(boxes.empty());
}

TEST(DocumentPolygonsTest, MembershipByTheFirstVertex) {
    HitTraceTestSet set;
    const std::uint32_t fence =
        set.AddElement(GrFence({{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}}, "Sq"));
    const std::uint32_t inside = set.AddElement(GrMarker(50, 50));
    const std::uint32_t outside = set.AddElement(GrMarker(150, 50));
    // Starts inside, runs far outside: the first vertex decides.
    const std::uint32_t crossing = set.AddElement(GrLine({{10, 10}, {900, 900}}));
    // This line stands in for the fence in one case below, as an element that exists but is of the
    // wrong kind.
    const std::uint32_t plainLine = set.AddElement(GrLine({{500, 500}, {510, 500}}));
    const std::uint32_t in = set.AddPole("in");
    // The record has one element outside the fence and one inside, and still counts as a member:
    // not all of its elements need to lie inside.
    set.Link(in, outside);
    set.Link(in, inside);
    const std::uint32_t out = set.AddPole("out");
    set.Link(out, outside);
    // This record has no links at all, so there is no vertex to judge it by.
    const std::uint32_t none = set.AddPole("none");
    OpenSet open(set);
    ASSERT_EQ(open.result, vn_ret::Success);
    VN_Document& doc = open.doc;

    struct Case {
        const char* name;
        std::uint32_t fence;
        std::uint32_t element;
        int expected;
    };
    // The answer 0 has two meanings: the element lies outside, or one of the two numbers cannot be
    // used. Callers cannot tell them apart from the result.
    const std::vector<Case> elements = {
        {"marker inside", fence, inside, 1},       {"marker outside", fence, outside, 0},
        {"line from inside", fence, crossing, 1},  {"fence is no fence", plainLine, inside, 0},
        {"no such element", fence, inside + 1, 0}, {"no such fence", fence + 1, inside, 0},
    };
    for (const Case& k : elements) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(doc.IsGrInPolygon(k.fence, k.element), k.expected);
    }
    // Records follow the same pattern: an unlinked record, a number that starts no record and a
    // number that starts no fence all give 0, the same as a record that lies outside.
    EXPECT_EQ(doc.IsNgrInPolygon(fence, in), 1);
    EXPECT_EQ(doc.IsNgrInPolygon(fence, out), 0);
    EXPECT_EQ(doc.IsNgrInPolygon(fence, none), 0);
    EXPECT_EQ(doc.IsNgrInPolygon(fence, none + 1), 0);
    EXPECT_EQ(doc.IsNgrInPolygon(fence + 1, in), 0);
}

}  // namespace
