// The Query Wizard tests' format files and query presets.
#include "support/WizardFixture.h"

#include "SchemaWriter.h"

namespace wizard_testing {

// Writes small format files for the wizard tests, presets a query file, and reads its keys back as
// plain C++ values for comparison. Cable, id 20, is added ahead of Pole, id 10, so a list that
// shows Pole first does not follow this order.
std::string WriteFormat(const tolvan_testing::TempFolder& folder) {
    tolvan_sample::Schema schema;
    schema.formatId = 77;
    schema.tables.push_back({static_cast<std::uint16_t>(kCableTable), "Cable", {{"KIND", 1, 4, ""}}, {}});
    schema.tables.push_back({static_cast<std::uint16_t>(kPoleTable),
                             "Pole",
                             {{"POLE_TYPE", 1, 12, ""}, {"HEIGHT", 2, 4, ""}, {"DEPTH", 3, 8, ""}},
                             {}});
    (void)tolvan_sample::WriteSchema(folder / "records", schema);
    return folder / "records.fmt";
}

// Each table gets one field, F. The base name differs from WriteFormat's, so both files can stand
// in one folder.
std::string WriteTables(const tolvan_testing::TempFolder& folder,
                        const std::vector<std::pair<std::uint16_t, std::string>>& tables) {
    tolvan_sample::Schema schema;
    schema.formatId = 78;
    for (const auto& [id, name] : tables)
        schema.tables.push_back({id, name, {{"F", 2, 4, ""}}, {}});
    (void)tolvan_sample::WriteSchema(folder / "tables", schema);
    return folder / "tables.fmt";
}

void Preset(CQueryFile& query, const std::string& defaultDir, const std::string& dbf) {
    CZEB_PropertyBag& bag = query.GetBag();
    bag.SetString(CQueryFile::kInitialQuery, "");
    bag.SetString(CQueryFile::kDefaultDir, defaultDir.c_str());
    bag.SetString(CQueryFile::kDefaultDbf, dbf.c_str());
    bag.SetBool(CQueryFile::kHilite, 1);
    bag.SetBool(CQueryFile::kEntire, 1);
}

// The outcome of the lookup is not passed on; whether a key is there at all is asked through Has.
std::string Text(CQueryFile& query, const char* key) {
    CZEB_String value;
    query.GetBag().GetString(key, value);
    return value.GetString();
}

bool Has(CQueryFile& query, const char* key) {
    return query.GetBag().GetRoot().FindValue(key) != nullptr;
}

std::int32_t Long(CQueryFile& query, const char* key) {
    // This is what comes back when GetLong writes nothing, so a missing value does not pass for 0.
    std::int32_t value = -99;
    query.GetBag().GetLong(key, value);
    return value;
}

std::vector<std::int32_t> Longs(CQueryFile& query, const char* key) {
    std::vector<std::int32_t> values(32);
    // The buffer takes 32 values and is then cut to the count read: 3 stored numbers give a vector
    // of 3.
    values.resize(static_cast<size_t>(query.GetBag().GetLongs(key, values.data(), 32)));
    return values;
}

std::vector<std::string> Strings(CQueryFile& query, const char* key) {
    std::vector<CZEB_String> values(32);
    // The count bounds the loop below, so the unused slots of the 32 are not returned as empty
    // strings.
    const std::int32_t count = query.GetBag().GetStrings(key, values.data(), 32);
    std::vector<std::string> texts;
    for (std::int32_t i = 0; i < count; ++i)
        texts.emplace_back(values[static_cast<size_t>(i)].GetString());
    return texts;
}

}  // namespace wizard_testing
