// CQueryFile: one query, a property bag stored as a query file (".QRY"), with the names of its keys.
// The wizard writes query files, the query run reads them and writes back "Last Document", and the
// workspace browser and the user tools read the description and the last document.
#pragma once

#include "TolvanCore/CZEB_PropertyBag.h"
#include "TolvanCore/CZEB_String.h"

// Texts are Windows-1252. Path values ("Name", "Dbf", "Last Document", ...) and the paths given to Read
// and Write are paths as the system holds them (ANSI), which the file seam names on disk in UTF-8. A query
// file is used by one thread at a time.
class CQueryFile {
  public:
    // Keys: plain names at the bag's root.
    static constexpr const char* kName = "Name";                   // string: the file's own full path
    static constexpr const char* kDescription = "Description";     // string
    static constexpr const char* kInitialQuery = "Initial Query";  // string: the file the wizard opened
    static constexpr const char* kDefaultDir = "Default Dir";      // string: folder for new queries
    static constexpr const char* kDefaultDbf = "Default Dbf";      // string: the opening view's format
    static constexpr const char* kDbf = "Dbf";                     // string: the format file (".fmt")
    static constexpr const char* kRecordType = "Record #";         // long: the table id
    static constexpr const char* kRecordName = "Record Name";      // string
    static constexpr const char* kExpression = "Expression";       // string
    static constexpr const char* kHilite = "Hilite";               // BOOL
    static constexpr const char* kLocate = "Locate";               // BOOL
    static constexpr const char* kReport = "Report";               // BOOL
    static constexpr const char* kEntire = "Entire";               // BOOL: 0 asks for polygons
    static constexpr const char* kFindAll = "Find All";            // BOOL: every record of the type
    static constexpr const char* kColumnFields = "Column Fields";  // longs: field, -1 Ngr#, -2 centre
    static constexpr const char* kColumnNames = "Column Names";    // strings
    static constexpr const char* kColumnCount = "Column Count";    // long
    static constexpr const char* kLastDocument = "Last Document";  // string
    static constexpr const char* kRetainScale = "Retain Scale";    // BOOL, 1 when absent

    CQueryFile() = default;
    virtual ~CQueryFile();

    // The keys, read and written with the bag's own getters and setters. A getter leaves its variable
    // untouched when the key is absent.
    CZEB_PropertyBag& GetBag() { return m_bag; }
    const CZEB_PropertyBag& GetBag() const { return m_bag; }

    // Replaces the bag by the file's content. False, the bag unchanged, when the file cannot be read
    // (it is then not opened), does not open, or is damaged, truncated or larger than the bag's limit.
    bool Read(const CZEB_String& path);
    // Stores the bag all or nothing: path keeps its old bytes unless the whole file was written. False
    // when it was not, also for a read-only file, which stays refused.
    bool Write(const CZEB_String& path);

    // The "Last Document" of the query file at path; empty when the file cannot be read or lacks it.
    static CZEB_String GetLastDocument(const CZEB_String& path);

  private:
    CZEB_PropertyBag m_bag;
};
