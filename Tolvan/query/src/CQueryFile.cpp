// CQueryFile's whole-file passes, through the file-operation seam of the core library.
#include "query/CQueryFile.h"

#include <unistd.h>

#include <string>

#include "TolvanCore/CZEB_FileSystem.h"

CQueryFile::~CQueryFile() = default;

// A null path, a file that cannot be read or a failed load all give false; the bag is loaded only
// after the access test.
bool CQueryFile::Read(const CZEB_String& path) {
    if (path.GetString() == nullptr) return false;
    const std::string file = path.GetString();
    if (CZEB_FileSystem::Current().Access(file, R_OK) != 0) return false;
    return m_bag.LoadFile(file) == 0;
}

bool CQueryFile::Write(const CZEB_String& path) {
    if (path.GetString() == nullptr) return false;
    return m_bag.StoreFile(path.GetString()) == 0;
}

// Uses a temporary query file, so no open one is touched. An unreadable file gives an empty
// string.
CZEB_String CQueryFile::GetLastDocument(const CZEB_String& path) {
    CQueryFile query;
    CZEB_String document;
    if (query.Read(path)) query.GetBag().GetString(kLastDocument, document);
    return document;
}
