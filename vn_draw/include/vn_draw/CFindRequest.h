// CFindRequest: one text search as the Find dialog hands it to a map view and the view hands it to its
// render thread: the search flags, the text, a record number and the record types the search leaves out.
#pragma once

#include <cstdint>
#include <vector>

#include "TolvanCore/CZEB_String.h"

// A plain value: copies (also CFindRequest::operator=) take the flags, the text, the number and the
// record types. The text is in the ANSI code page, as the drawing-data layer searches it; the dialog
// converts what the user typed.
struct CFindRequest {
    // The flags are the document's text-search flags, passed unchanged to the search.
    static constexpr uint32_t kSearchGraphics = 16;  // the texts of the graphics file
    static constexpr uint32_t kSearchRecords = 32;   // the fields of the non-graphic records
    static constexpr uint32_t kRestart = 64;         // from the start (the end when backward)
    static constexpr uint32_t kBackward = 128;
    static constexpr uint32_t kWholeWord = 0x100;
    static constexpr uint32_t kMatchCase = 0x200;

    uint32_t flags = 0;
    CZEB_String text;
    uint32_t recordNumber = 0;
    std::vector<int32_t> recordTypes;  // record types (table ids) the search skips
};
