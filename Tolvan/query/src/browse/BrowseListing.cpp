// The browse windows' listings of a record's fields, an element's attributes and a record's
// connectivity.
#include "query/browse/BrowseListing.h"

#include "VN_Doc/VN_Field.h"
#include "kernel/NumberText.h"
#include "kernel/StringTable.h"
#include "query/CRecordCodePage.h"

namespace {

constexpr uint32_t kAttributeText = 33493;  // "Attribute"
constexpr uint32_t kBrowseText = 33494;     // "Browse"
constexpr uint32_t kFirstLabel = 33495;     // code 20; then in code order, without 24, 27 and 65
constexpr uint32_t kSplineLabel = 33579;    // code 65
constexpr uint32_t kLengthLabel = 33595;    // code 68
constexpr uint32_t kThisText = 34530;       // "this"
constexpr uint32_t kModeText = 34531, kExistingText = 34532, kNewText = 34533;

// Codes 1 to 9 become rows of the record listing, and 4 to 6 among them are read as lists of
// strings. ListRecordFields tests the list range inside the data range, so a list code outside 1
// to 9 would never be seen.
constexpr uint32_t kFirstDataCode = 1, kLastDataCode = 9;
constexpr uint32_t kFirstListCode = 4, kLastListCode = 6;
constexpr uint32_t kRecordTypeCode = 11, kModeCode = 13, kParentCode = 14, kChildCode = 16, kLinkCode = 18;
constexpr uint32_t kFirstAttributeCode = 20, kLastAttributeCode = 68;
constexpr uint32_t kGraphicTypeCode = 32, kNgrCode = 37;
constexpr int32_t kExistingMode = 2, kNewMode = 3;
const char* const kSeparator = ", ";

// GetString can give null, which a std::string must not be built from, so null becomes the empty
// string.
std::string Text(const CZEB_String& text) {
    return text.GetString() != nullptr ? text.GetString() : "";
}

// The field formatted through its display template, its lists joined by ", ".
std::string Formatted(VN_Field& field) {
    // The separator goes on the caller's own field, not on a copy, and has to be there before
    // Format joins the lists.
    field.SetListSeparator(kSeparator);
    CZEB_String text;
    (void)field.Format(text, true);  // an untyped field shows nothing
    return Text(text);
}

std::string Number(uint32_t number) {
    // The cast makes the argument match %lu on platforms where unsigned long is wider than 32
    // bits.
    return kernel::FormatC("%lu", static_cast<unsigned long>(number));
}

}  // namespace

// One pass builds both rows and caption. The caption's two halves are kept apart until the end, so
// the type and mode fields may come in either order and among the data fields. Fields with other
// codes are dropped.
CBrowseRecordListing ListRecordFields(std::vector<VN_Field>& fields, const CRecordCodePage& page) {
    CBrowseRecordListing listing;
    std::string captionText, modeText;
    for (VN_Field& field : fields) {
        const uint32_t code = field.GetCode();
        if (code >= kFirstDataCode && code <= kLastDataCode) {
            // The number shown is the field's own index, so it can have gaps, unlike the running
            // count in ListAttributeFields.
            CBrowseRow row{Number(field.GetIndex()), Text(field.GetLabel(false)), {}};
            if (code < kFirstListCode || code > kLastListCode) {
                row.value = Text(page.AnsiFromRecord(CZEB_String(Formatted(field).c_str())));
                listing.rows.push_back(std::move(row));
                continue;
            }
            // Set even when the list proves empty. CBrowseView::OnBrowseNgr then turns off sorting
            // by the header, because the continuation rows below carry no number or label and
            // would lose their place under the first row.
            listing.listField = true;
            std::vector<CZEB_String> entries;
            (void)field.GetStringList(entries);  // an empty list leaves the value empty
            // The first entry shares the row of the number and label. With entries A, B and C,
            // field 5 gives the rows (5, label, A), (blank, blank, B) and (blank, blank, C).
            if (!entries.empty()) row.value = Text(page.AnsiFromRecord(entries.front()));
            listing.rows.push_back(std::move(row));
            for (size_t i = 1; i < entries.size(); ++i)
                listing.rows.push_back({{}, {}, Text(page.AnsiFromRecord(entries[i]))});
        } else if (code == kRecordTypeCode) {
            // Ends in a dash because modeText is appended after the loop.
            captionText = kernel::FormatC("%s - %s - ", kernel::LoadResString(kBrowseText).c_str(),
                                          Formatted(field).c_str());
        } else if (code == kModeCode) {
            // Starts at zero so that the number formatted below is defined whatever GetLong
            // returns.
            int32_t mode = 0;
            (void)field.GetLong(mode);
            // The loaded string is itself the format, so any conversion in it has to match a long.
            modeText = kernel::FormatC(kernel::LoadResString(kModeText).c_str(), static_cast<long>(mode));
            if (mode == kExistingMode) modeText += kernel::LoadResString(kExistingText);
            if (mode == kNewMode) modeText += kernel::LoadResString(kNewText);
        }
    }
    listing.caption = captionText + modeText;
    return listing;
}

CBrowseAttributeListing ListAttributeFields(std::vector<VN_Field>& fields) {
    CBrowseAttributeListing listing;
    // Counts rows, not fields: codes 20, 24 and 21 give rows 1 and 2, as code 24 has no label and
    // is skipped before the count moves.
    uint32_t number = 1;
    for (VN_Field& field : fields) {
        const uint32_t code = field.GetCode();
        const std::string label = AttributeLabel(code);
        if (label.empty()) continue;
        const std::string value = Formatted(field);
        // Without a field of this code the caption stays unset, and CBrowseView::OnBrowseGr then
        // leaves the frame's caption as it was.
        if (code == kGraphicTypeCode)
            listing.caption =
                kernel::FormatC("%s - %s", kernel::LoadResString(kAttributeText).c_str(), value.c_str());
        // This field is shown as a row like the others, and its number is also kept so that the
        // browse can go on from the element to its record.
        if (code == kNgrCode) {
            int32_t ngr = 0;
            (void)field.GetLong(ngr);
            listing.recordNumber = static_cast<uint32_t>(ngr);
        }
        listing.rows.push_back({Number(number++), label, value});
    }
    return listing;
}

// The root takes recordNumber only when a record type field is met; otherwise it keeps the default
// text and its initial number. Parents, children and links go to others in field order, and fields
// with other codes are left out.
CConnectivityListing ListConnectivity(std::vector<VN_Field>& fields, uint32_t recordNumber) {
    CConnectivityListing listing;
    listing.root.text = kernel::LoadResString(kThisText);
    for (VN_Field& field : fields) {
        const uint32_t code = field.GetCode();
        if (code == kRecordTypeCode) {
            listing.root.text = Formatted(field);
            listing.root.number = recordNumber;
            continue;
        }
        // The image is more than a picture: the tree stores it with the item and later reads it to
        // tell a record from an element.
        int image = 0;
        if (code == kParentCode)
            image = CConnectivityItem::kParentImage;
        else if (code == kChildCode)
            image = CConnectivityItem::kChildImage;
        else if (code == kLinkCode)
            image = CConnectivityItem::kLinkImage;
        else
            continue;
        // For a link this is an element's number, for a parent or child a record's;
        // CBrowseConnectivityView::OnItemAction relies on that.
        int32_t number = 0;
        (void)field.GetLong(number);
        listing.others.push_back({Formatted(field), image, static_cast<uint32_t>(number)});
    }
    return listing;
}

std::string AttributeLabel(uint32_t code) {
    // An empty label is how ListAttributeFields learns that a code is no attribute, so these codes
    // yield no row.
    if (code < kFirstAttributeCode || code > kLastAttributeCode || code == 24 || code == 27) return {};
    if (code == 65) return kernel::LoadResString(kSplineLabel);
    if (code == kLastAttributeCode) return kernel::LoadResString(kLengthLabel);
    // The ids run without holes while the codes have three, so each hole below the code takes one
    // off. Code 23 gives 33498, code 25 gives 33499, code 28 gives 33501 and code 66 gives 33538.
    uint32_t id = kFirstLabel + (code - kFirstAttributeCode);
    if (code > 24) --id;
    if (code > 27) --id;
    if (code > 65) --id;
    return kernel::LoadResString(id);
}
