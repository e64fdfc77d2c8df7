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
    VN_FindFlags flags = VN_FindFlags::None;  // the document's text-search flags, passed unchanged
    CZEB_String text;
    uint32_t recordNumber = 0;
    std::vector<int32_t> recordTypes;  // record types (table ids) the search skips
};
