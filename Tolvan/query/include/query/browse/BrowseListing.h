// What the browse windows show of one record or element, worked out from its fields without a window:
// the list rows and caption of a record browse and of an attribute browse, and the items of the
// connectivity tree.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CRecordCodePage;
class VN_Field;

// One row of the browse list: number, label and value columns (ANSI).
struct CBrowseRow {
    std::string number, label, value;
    friend bool operator==(const CBrowseRow&, const CBrowseRow&) = default;
};

struct CBrowseRecordListing {
    std::vector<CBrowseRow> rows;
    // A list field (codes 4 to 6) was shown over several rows: the list's headers stop sorting.
    bool listField = false;
    // "Browse - <record type> - " (without a type field: empty) followed by "Mode <n>", " (Existing)" for
    // mode 2, " (New)" for 3 (without a mode field: nothing).
    std::string caption;
};

struct CBrowseAttributeListing {
    std::vector<CBrowseRow> rows;
    // "Attribute - <graphic type>"; none without a graphic type field.
    std::optional<std::string> caption;
    uint32_t recordNumber = 0;  // the element's Ngr# (code 37); 0 for none
};

struct CConnectivityItem {
    // The images of the connectivity tree.
    static constexpr int kRecordImage = 0;
    static constexpr int kParentImage = 4;
    static constexpr int kChildImage = 5;
    static constexpr int kLinkImage = 6;
    static constexpr int kNoImage = -1;

    std::string text;  // ANSI
    int image = kRecordImage;
    uint32_t number = 0;  // the record's Ngr# (images 0, 4, 5) or the element's Gr# (6)
    friend bool operator==(const CConnectivityItem&, const CConnectivityItem&) = default;
};

struct CConnectivityListing {
    CConnectivityItem root;                 // "this", or the record type with the record's Ngr#
    std::vector<CConnectivityItem> others;  // parents, children and links, in the fields' order
};

// The record's data fields (codes 1 to 9) one row each, numbered by the field number; a list field's
// entries one row each, the first in the field's row, the others with empty number and label. Data
// values are record texts: they reach ANSI through `page`. The record type (11) and mode (13) make the
// caption; other codes are skipped. The fields' list separators become ", ".
CBrowseRecordListing ListRecordFields(std::vector<VN_Field>& fields, const CRecordCodePage& page);

// The element's attribute fields (codes 20 to 68 but 24 and 27) one row each, numbered from 1, labelled
// by AttributeLabel.
CBrowseAttributeListing ListAttributeFields(std::vector<VN_Field>& fields);

// The root named by the record type (11) with the record's Ngr#, then a parent (14), child (16) or link
// (18) item for each such field, by its long value; other codes are skipped.
CConnectivityListing ListConnectivity(std::vector<VN_Field>& fields, uint32_t recordNumber);

// The label of an attribute field code; empty for a code without one.
std::string AttributeLabel(uint32_t code);
