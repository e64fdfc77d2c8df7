// Reading a query run's settings from its query file.
#include "query/CQueryRunSettings.h"

#include <algorithm>

#include "TolvanCore/CZEB_Path.h"
#include "query/CQueryFile.h"

namespace {

bool ReadBool(CZEB_PropertyBag& bag, const char* key, bool absent) {
    // Preset to the default, which stands when the file has no such entry.
    std::int32_t value = absent ? 1 : 0;
    bag.GetBool(key, value);
    return value != 0;
}

}  // namespace

// Only a missing record type makes the read fail. Other entries fall back, and a report without
// usable columns still succeeds with an empty list.
bool CQueryRunSettings::Read(CQueryFile& query) {
    CZEB_PropertyBag& bag = query.GetBag();
    if (bag.GetLong(CQueryFile::kRecordType, recordType) == 0) return false;
    bag.GetString(CQueryFile::kDbf, dbf);
    bag.GetString(CQueryFile::kExpression, expression);
    hilite = ReadBool(bag, CQueryFile::kHilite, false);
    locate = ReadBool(bag, CQueryFile::kLocate, false);
    report = ReadBool(bag, CQueryFile::kReport, false);
    // The one flag that is on by default: a file that does not mention it runs without a polygon
    // choice.
    entire = ReadBool(bag, CQueryFile::kEntire, true);
    findAll = ReadBool(bag, CQueryFile::kFindAll, false);
    // Find-all replaces whatever expression the file holds.
    if (findAll) expression = kFindAllExpression;

    columns.clear();
    if (!report) return true;
    std::int32_t count = 0;
    bag.GetLong(CQueryFile::kColumnCount, count);
    if (count <= 0) return true;
    const CZEB_PropertyNode& root = bag.GetRoot();
    const CZEB_PropertyValue* fields = root.FindValue(CQueryFile::kColumnFields);
    const CZEB_PropertyValue* names = root.FindValue(CQueryFile::kColumnNames);
    if (fields == nullptr || names == nullptr) return true;
    // Cut to the shortest of the three: a stored count of 5 with 4 fields and 3 names gives 3
    // columns.
    count = std::min({count, fields->GetCount(), names->GetCount()});
    for (std::int32_t i = 0; i < count; ++i) {
        // The field only carries the column: its index is the field number to read and its text
        // the heading that CQueryReport::Build shows.
        VN_Field column(static_cast<std::uint32_t>(VN_FieldKind::String));
        column.SetIndex(static_cast<std::uint32_t>(fields->GetLong(i)));
        (void)column.SetText(names->GetString(i).GetString());  // a string field takes any text
        columns.push_back(column);
    }
    return true;
}

// Only the name parts of the two paths are compared, in lower case, so the folders and the letter
// case may differ.
bool CQueryRunSettings::SameFormat(const CZEB_String& configurationFormat, const CZEB_String& queryDbf) {
    CZEB_String ours = CZEB_Path(configurationFormat).GetFname();
    CZEB_String theirs = CZEB_Path(queryDbf).GetFname();
    ours.MakeLower();
    theirs.MakeLower();
    return ours == theirs;
}

// Writes the file only when the document differs from the stored one.
bool CQueryRunSettings::NoteLastDocument(CQueryFile& query, const CZEB_String& path,
                                         const CZEB_String& document) {
    CZEB_String stored;
    const bool present = query.GetBag().GetString(CQueryFile::kLastDocument, stored) != 0;
    if (present && stored == document) return true;
    query.GetBag().SetString(CQueryFile::kLastDocument, document);
    if (query.Write(path)) return true;
    // The write failed, so the bag is put back to match the file: the old value returns, or the
    // entry is removed if there was none.
    if (present)
        query.GetBag().SetString(CQueryFile::kLastDocument, stored);
    else
        query.GetBag().GetRoot().SetValue(CQueryFile::kLastDocument, nullptr);
    return false;
}
