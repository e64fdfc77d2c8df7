// Writes the sample's query files through the query layer's own query file.
#include "QueryWriter.h"

#include <cstdint>

#include "SchemaWriter.h"
#include "query/CQueryFile.h"

namespace tolvan_sample {
namespace {

// Turns a fixed table of queries into query files, one per entry. WriteSampleQueries walks the
// table that Queries returns, fills a new CQueryFile's property bag from the entry and the
// caller's options, splits the entry's columns into parallel arrays of numbers and names, and
// writes the file into the query folder. It stops at the first file that fails, and the files
// written before it stay.
struct Column {
    std::int32_t field;  // a field number, -1 the Ngr#, -2 the centre of the record's graphics
    const char* name;
};

struct SampleQuery {
    const char* file;
    const char* description;
    std::uint16_t recordType;
    const char* recordName;
    const char* expression;
    // True searches the whole database; false is for the query whose district the user picks.
    bool entire;
    std::vector<Column> columns;
};

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid.
const std::vector<SampleQuery>& Queries() {
    static const std::vector<SampleQuery> queries = {
        {"Wooden Poles.QRY",
         "Wooden poles of 15 m and more",
         kSamplePoleTable,
         "Pole",
         "[Material] = Wood & [Height] >= 15",
         true,
         {{-1, "Ngr#"}, {1, "Pole Id"}, {2, "Height"}, {3, "Material"}, {-2, "Position"}}},
        {"Transformers by Rating.QRY",
         "Transformers of a given rating or more, in one district",
         kSampleTransformerTable,
         "Transformer",
         "[Rating] >= [User_Select]",
         false,
         {{1, "Name"}, {2, "Rating"}, {3, "Voltage"}}},
    };
    return queries;
}

}  // namespace

vn_ret WriteSampleQueries(const SampleQueryOptions& options, std::vector<std::string>* paths,
                          std::string* error) {
    for (const SampleQuery& q : Queries()) {
        const std::string path = options.queryDir + "/" + q.file;
        CQueryFile query;
        CZEB_PropertyBag& bag = query.GetBag();
        bag.SetString(CQueryFile::kName, path.c_str());
        bag.SetString(CQueryFile::kDescription, q.description);
        bag.SetString(CQueryFile::kInitialQuery, "");
        bag.SetString(CQueryFile::kDefaultDir, options.queryDir.c_str());
        bag.SetString(CQueryFile::kDefaultDbf, options.dbFormatPath.c_str());
        bag.SetString(CQueryFile::kDbf, options.dbFormatPath.c_str());
        bag.SetLong(CQueryFile::kRecordType, q.recordType);
        bag.SetString(CQueryFile::kRecordName, q.recordName);
        bag.SetString(CQueryFile::kExpression, q.expression);
        bag.SetBool(CQueryFile::kHilite, 1);
        bag.SetBool(CQueryFile::kLocate, 1);
        bag.SetBool(CQueryFile::kReport, 1);
        bag.SetBool(CQueryFile::kEntire, q.entire ? 1 : 0);
        bag.SetBool(CQueryFile::kFindAll, 0);
        // Entry i of both arrays describes the same column. The first query gives the numbers -1,
        // 1, 2, 3, -2 and a count of 5, and the stored count must match the length of both arrays.
        std::vector<std::int32_t> fields;
        std::vector<CZEB_String> names;
        for (const Column& c : q.columns) {
            fields.push_back(c.field);
            names.emplace_back(c.name);
        }
        const auto count = static_cast<std::int32_t>(q.columns.size());
        bag.SetLongs(CQueryFile::kColumnFields, fields.data(), count);
        bag.SetStrings(CQueryFile::kColumnNames, names.data(), count);
        bag.SetLong(CQueryFile::kColumnCount, count);
        if (!query.Write(path.c_str())) {
            if (error != nullptr) *error = "cannot write " + path;
            return vn_ret::WriteFailed;
        }
        // Reached only after a successful write, so on failure paths lists just the files that
        // were written. The list is appended to, not cleared.
        if (paths != nullptr) paths->push_back(path);
    }
    return vn_ret::Success;
}

}  // namespace tolvan_sample
