// CQueryRunSettings: what a query run takes from its query file, the check that the query fits the
// view's records format, and the write-back of the document it last ran on. The query run dialog loads
// them; they are plain values for its tests.
#pragma once

#include <cstdint>
#include <vector>

#include "TolvanCore/CZEB_String.h"
#include "VN_Doc/VN_Field.h"

class CQueryFile;

struct CQueryRunSettings {
    // The expression a "find all" query parses instead of its own; it is never evaluated.
    static constexpr const char* kFindAllExpression = "1 = 1";

    CZEB_String dbf;
    std::int32_t recordType = 0;
    CZEB_String expression;
    bool hilite = false;
    bool locate = false;
    bool report = false;
    bool entire = true;
    bool findAll = false;
    // With "Report": one string field per column, its index the column's field number (-1 the Ngr#, -2
    // the centre of the record's graphics, as unsigned), its value the heading.
    std::vector<VN_Field> columns;

    // Reads the run's keys. False without "Record #" (the settings are then unspecified). An absent BOOL
    // reads as 0, an absent "Entire" as 1; with "Find All" the expression is kFindAllExpression. The
    // columns stop at the smallest of "Column Count", the "Column Fields" and the "Column Names" held.
    bool Read(CQueryFile& query);

    // Whether the query addresses the format file of the view's configuration: the two file names
    // without folder and extension, lower-cased, are equal.
    static bool SameFormat(const CZEB_String& configurationFormat, const CZEB_String& queryDbf);

    // Stores the document's path as "Last Document" and writes the query file at path, all or nothing,
    // when the stored text differs. True when the file holds the path afterwards; on a failed write the
    // file and the query keep their old "Last Document".
    static bool NoteLastDocument(CQueryFile& query, const CZEB_String& path, const CZEB_String& document);
};
