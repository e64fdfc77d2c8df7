// The typed search key of a record field, shared by the comparison search and the input prompt's live
// search: one key kind per field type, made from a text the way the query language reads numbers.
#pragma once

#include <cstdint>
#include <memory>

#include "VN_Doc/VN_DbFormat.h"
#include "VN_Doc/VN_KeyValue.h"

// The table of a record type number; null when the format has none (also outside the 16-bit ids).
const VN_DbTable* QueryTableOf(const VN_DbFormat& format, std::int32_t recordType);

// Whether a field of this type has a key kind (types 1 to 9).
bool QueryFieldHasKey(const VN_FieldDef& def);

// A key of the field's kind from text (already in the records' code page), with the field's number and
// record offset: texts as they are, longs by atol, doubles by atof, shorts by atoi kept in 16 bits,
// floats by atof kept as a float. Null for a type without key kind.
std::unique_ptr<VN_KeyValue> MakeQueryFieldKey(const VN_FieldDef& def, std::int32_t field, const char* text);
