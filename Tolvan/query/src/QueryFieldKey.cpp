// Typed search keys from texts, with the number text of the runtime (locale-independent).
#include "QueryFieldKey.h"

#include "VN_Doc/VN_Field.h"
#include "kernel/NumberText.h"

// Turns a text into the typed key that an index search compares with a field. A caller gets the
// table from QueryTableOf, takes the field's definition from it and passes that to
// MakeQueryFieldKey. The definition's type picks the key class, and the key is then marked with
// the field's number and record offset. A null result means there is no such table or no key kind,
// so callers must test for it.
const VN_DbTable* QueryTableOf(const VN_DbFormat& format, std::int32_t recordType) {
    // Tested before the cast, since 65536 cut to 16 bits would name table 0.
    if (recordType < 0 || recordType > 0xFFFF) return nullptr;
    const auto id = static_cast<std::uint16_t>(recordType);
    return format.HasTable(id) ? &format.GetTable(id) : nullptr;
}

bool QueryFieldHasKey(const VN_FieldDef& def) {
    return def.GetType() >= 1 && def.GetType() <= 9;
}

std::unique_ptr<VN_KeyValue> MakeQueryFieldKey(const VN_FieldDef& def, std::int32_t field, const char* text) {
    const char* const value = text != nullptr ? text : "";
    std::unique_ptr<VN_KeyValue> key;
    switch (static_cast<VN_FieldKind>(def.GetType())) {
        case VN_FieldKind::String:
        case VN_FieldKind::StringList:
        case VN_FieldKind::Flag:
            key = std::make_unique<VN_StringValue>(value);
            break;
        case VN_FieldKind::Long:
        case VN_FieldKind::LongList:
            key = std::make_unique<VN_LongValue>(kernel::atol(value));
            break;
        case VN_FieldKind::Double:
        case VN_FieldKind::PointList:
            key = std::make_unique<VN_DoubleValue>(kernel::atof(value));
            break;
        case VN_FieldKind::Short:
            // Only the low 16 bits are kept: 40000 becomes -25536 and 70000 becomes 4464.
            key = std::make_unique<VN_ShortValue>(
                static_cast<std::int16_t>(static_cast<std::uint16_t>(kernel::atoi(value))));
            break;
        case VN_FieldKind::Float:
            key = std::make_unique<VN_FloatValue>(static_cast<float>(kernel::atof(value)));
            break;
        default:
            return nullptr;
    }
    key->SetFieldNumber(field);
    key->SetFieldOffset(def.GetRecordOffset());
    return key;
}
