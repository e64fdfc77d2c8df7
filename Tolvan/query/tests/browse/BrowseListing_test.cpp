// The browse listings without a window: a list field over several rows, the caption table, record texts
// through the code page, the attribute labels with their ids and spellings, and the connectivity items.
#include "query/browse/BrowseListing.h"

#include <gtest/gtest.h>

#include <vector>

#include "VN_Doc/VN_Field.h"
#include "query/CRecordCodePage.h"

// Readable failures: found by the tests' own lookup of PrintTo beside the types.
void PrintTo(const CBrowseRow& row, std::ostream* out) {
    *out << "{" << row.number << "|" << row.label << "|" << row.value << "}";
}
void PrintTo(const CConnectivityItem& item, std::ostream* out) {
    *out << "{" << item.text << "|" << item.image << "|" << item.number << "}";
}

namespace {

VN_Field Named(VN_Field field, const char* name) {
    field.SetName(name);
    return field;
}

// A long field shown through a display template, as the data layer makes the record type (11), the
// graphic type (32) and the connections: "'POLE'" shows POLE.
VN_Field Shown(int32_t value, uint32_t code, const char* displayTemplate) {
    // The template's digit stands for the value and its quoted part is copied: value 10 with "[9]
    // 'POLE'" shows "[10] POLE", and value 8 with "'POLE' 9" shows "POLE 8".
    VN_Field field(value, code);
    (void)field.SetDisplayTemplate(displayTemplate);  // never empty here
    return field;
}

// false: record texts are still in the OEM code page and get converted; true leaves them as they
// are.
const CRecordCodePage kOem(false);

TEST(BrowseListing, AListFieldFillsARowAnEntry) {
    std::vector<VN_Field> fields;
    fields.push_back(Named(VN_Field("H-12", 1, 1), "POLE_TYPE"));
    // A row's number is the field's last constructor argument, not its position, which is why
    // HEIGHT comes last below and still shows 2. The three entries here fill three rows, and only
    // the first carries the number and the label.
    fields.push_back(Named(
        VN_Field(std::vector<CZEB_String>{CZEB_String("red"), CZEB_String("tall"), CZEB_String("old")}, 4, 4),
        "TAGS"));
    // An empty list still takes one row, with its number and name and an empty value.
    fields.push_back(Named(VN_Field(std::vector<CZEB_String>{}, 4, 5), "NONE"));
    fields.push_back(Named(VN_Field(int32_t{14}, 2, 2), "HEIGHT"));
    const CBrowseRecordListing listing = ListRecordFields(fields, kOem);
    EXPECT_TRUE(listing.listField);
    const std::vector<CBrowseRow> rows = {{"1", "POLE_TYPE", "H-12"}, {"4", "TAGS", "red"},
                                          {"", "", "tall"},           {"", "", "old"},
                                          {"5", "NONE", ""},          {"2", "HEIGHT", "14"}};
    EXPECT_EQ(listing.rows, rows);
    EXPECT_EQ(listing.caption, "");

    std::vector<VN_Field> scalars;
    scalars.push_back(Named(VN_Field(int32_t{3}, 2, 2), "HEIGHT"));
    EXPECT_FALSE(ListRecordFields(scalars, kOem).listField) << "sorting stays on";
}

TEST(BrowseListing, CaptionTable) {
    struct Case {
        const char* type;  // the type's display template; null: no record type field
        int mode;          // -1: no mode field
        const char* caption;
    };
    // The type field gives "Browse - ", its shown text and " - "; the mode follows as "Mode n",
    // with a name in brackets for 2 and 3 but none for 0 and 5. With neither field the caption
    // stays empty.
    const Case cases[] = {
        {nullptr, -1, ""},
        {"'POLE'", -1, "Browse - POLE - "},
        {nullptr, 2, "Mode 2 (Existing)"},
        {"[9] 'POLE'", 3, "Browse - [10] POLE - Mode 3 (New)"},
        {"'CABLE'", 5, "Browse - CABLE - Mode 5"},
        {nullptr, 0, "Mode 0"},
    };
    for (const Case& c : cases) {
        std::vector<VN_Field> fields;
        fields.emplace_back(int32_t{77}, 10);  // the record's own Ngr#: skipped
        if (c.type != nullptr) fields.push_back(Shown(10, 11, c.type));
        // Mode 0 is a mode like the others and gets its field; only -1 leaves the field out.
        if (c.mode >= 0) fields.emplace_back(int32_t{c.mode}, 13);
        const CBrowseRecordListing listing = ListRecordFields(fields, kOem);
        EXPECT_EQ(listing.caption, c.caption) << (c.type ? c.type : "-") << " " << c.mode;
        EXPECT_TRUE(listing.rows.empty());
    }
}

TEST(BrowseListing, RecordTextsPassTheCodePage) {
    std::vector<VN_Field> fields;
    fields.push_back(Named(VN_Field("caf\x82", 1, 1), "NAME"));  // "café" in the OEM page
    // List entries are converted one by one, like a plain text: both 0x82 bytes become 0xE9.
    fields.push_back(Named(VN_Field(std::vector<CZEB_String>{CZEB_String("\x82t\x82")}, 4, 2), "TAGS"));
    EXPECT_EQ(ListRecordFields(fields, kOem).rows[0].value, "caf\xE9");
    EXPECT_EQ(ListRecordFields(fields, kOem).rows[1].value, "\xE9t\xE9");
    EXPECT_EQ(ListRecordFields(fields, CRecordCodePage(true)).rows[0].value, "caf\x82") << "decoded already";
}

TEST(BrowseListing, AttributeLabels) {
    // An empty text means the code has no label, as for 19, 24, 27 and 69; the attribute listing
    // shows no row for 24 either.
    const std::pair<uint32_t, const char*> cases[] = {
        {19, ""},
        {20, "Delete Flag"},
        {23, "Fence"},
        {24, ""},
        {25, "Group Flag"},
        {27, ""},
        {28, "Visibility Bits"},
        {53, "TEXT_ANGLE"},
        {64, "Line Ellipse Encoded"},
        {65, "Line Spline Encoded"},
        {66, "Line Vertices"},
        {67, "Fence Name"},
        {68, "Line Legth"},
        {69, ""},
    };
    for (const auto& [code, label] : cases)
        EXPECT_EQ(AttributeLabel(code), label) << code;
}

TEST(BrowseListing, AttributesNumberTheirRowsAndNameTheRecord) {
    std::vector<VN_Field> fields;
    fields.emplace_back(int32_t{0}, 20);
    fields.emplace_back(int32_t{1}, 24);  // never produced, never shown
    fields.push_back(Shown(130, 32, "'Symbol'"));
    fields.emplace_back(int32_t{4242}, 37);
    fields.emplace_back(int32_t{9}, 70);
    const CBrowseAttributeListing listing = ListAttributeFields(fields);
    // Rows are numbered as they are produced, so skipped fields leave no gap: code 20 becomes row
    // 1 with 0 shown as "N", 24 is dropped, 32 becomes row 2, 37 row 3, and 70 is dropped. Code 32
    // also names the caption and code 37 gives the record number.
    const std::vector<CBrowseRow> rows = {
        {"1", "Delete Flag", "N"}, {"2", "Graphic Type", "Symbol"}, {"3", "Ngr#", "4242"}};
    EXPECT_EQ(listing.rows, rows);
    EXPECT_EQ(listing.caption, "Attribute - Symbol");
    EXPECT_EQ(listing.recordNumber, 4242u);

    // Code 36 alone brings neither a graphic type nor a record number, so the optional caption
    // stays unset and the number stays 0.
    std::vector<VN_Field> bare;
    bare.emplace_back(int32_t{7}, 36);
    const CBrowseAttributeListing none = ListAttributeFields(bare);
    EXPECT_FALSE(none.caption.has_value());
    EXPECT_EQ(none.recordNumber, 0u) << "an element without a record";
}

TEST(BrowseListing, ConnectivityItemsInTheFieldsOrder) {
    std::vector<VN_Field> fields;
    fields.emplace_back(int32_t{3}, 16);
    fields.push_back(Shown(10, 11, "'POLE'"));
    fields.push_back(Shown(8, 14, "'POLE' 9"));
    fields.emplace_back(std::vector<int32_t>{8}, 15);
    fields.emplace_back(int32_t{17}, 18);
    // The root joins the type's text from code 11 with the number passed in, 55. Codes 16, 14 and
    // 18 become items with the images 5, 4 and 6 in the order of the fields; the list in code 15
    // adds no item.
    const CConnectivityListing listing = ListConnectivity(fields, 55);
    EXPECT_EQ(listing.root, (CConnectivityItem{"POLE", 0, 55}));
    const std::vector<CConnectivityItem> others = {{"3", 5, 3}, {"POLE 8", 4, 8}, {"17", 6, 17}};
    EXPECT_EQ(listing.others, others);

    // Without a type field the 55 passed in is not used: the root's number is 0.
    std::vector<VN_Field> untyped;
    untyped.emplace_back(int32_t{8}, 14);
    const CConnectivityListing bare = ListConnectivity(untyped, 55);
    EXPECT_EQ(bare.root, (CConnectivityItem{"this", 0, 0})) << "no record type: \"this\" and 0";
}

}  // namespace
