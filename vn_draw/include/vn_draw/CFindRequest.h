// CFindRequest: one text search as the Find dialog hands it to a map view and the view hands it to its
// render thread: the search flags, the text, a record number and the record types the search leaves out.
#pragma once

#include <cstdint>
#include <vector>

#include "TolvanCore/CZEB_String.h"
#include "VN_Doc/VN_FindFlags.h"

// A plain value: copies (also CFindRequest::operator=) take the flags, the text, the number and the
// record types. The text is in the ANSI code page, as the drawing-data layer searches it; the dialog
// converts what the user typed.
struct CFindRequest {
    // The request's own bits beside the document's search flags. The map view acts on the two selections
    // by number itself; the text-search and regular-expression bits travel to the document unchanged,
    // which searches plain text whatever they say.
    static constexpr VN_FindFlags kSelectGr = static_cast<VN_FindFlags>(0x01);   // record number: a Gr#
    static constexpr VN_FindFlags kSelectNgr = static_cast<VN_FindFlags>(0x02);  // record number: an Ngr#
    static constexpr VN_FindFlags kTextSearch = static_cast<VN_FindFlags>(0x04);
    static constexpr VN_FindFlags kRegExpr = static_cast<VN_FindFlags>(0x400);

    VN_FindFlags flags = VN_FindFlags::None;  // the document's text-search flags, passed unchanged
    CZEB_String text;
    uint32_t recordNumber = 0;
    std::vector<int32_t> recordTypes;  // record types (table ids) the search skips
};
