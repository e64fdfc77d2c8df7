// Fuzz target of the non-graphic record file reader: any bytes open or are refused; the walks end; every
// record found reads with every part through a fixed schema of all nine field kinds, lists its fields,
// and the search over the file ends, all without a read outside the input.
// Results are dropped with (void): here only a crash, a hang or a sanitizer report counts.
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "TolvanCore/CScanProgress.h"
#include "TolvanCore/CZEB_ErrorStack.h"
#include "VN_Doc/VN_DbFormat.h"
#include "VN_Doc/VN_NgfFile.h"
#include "VN_Doc_testing/DbSchemaBuilder.h"

namespace {

// Table 1 holds one field of each kind (string 6, long, double, string list, long list, point list,
// Y/N 1, short, float) and a link field 129; table 2 a string of 3.
VN_DbFormat MakeFormat() {
    tolvan_testing::DbSchemaBuilder schema(7);
    schema.Table("All", 1);
    for (const std::uint8_t t : std::initializer_list<std::uint8_t>{1, 2, 3, 4, 5, 6, 7, 8, 9})
        schema.Field(t, t == 1 ? 6 : t == 7 ? 1 : 4, "F");
    schema.LinkField(129, "Link");
    schema.Table("Small", 2).Field(1, 3, "S");
    VN_DbFormat format;
    if (format.LoadFromBytes(schema.TableFile(), schema.FieldFile()) != vn_ret::Success) std::abort();
    return format;
}

const VN_DbFormat& Format() {
    static const VN_DbFormat format = MakeFormat();
    return format;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    VN_NgfFile ngf;
    if (ngf.OpenBytes(bytes) != vn_ret::Success) return 0;
    ngf.SetAnsiTexts(size % 2 == 1);

    std::uint32_t at = VN_NgfFile::kSearchFromStart;
    std::vector<std::uint32_t> records;
    for (std::uint32_t previous = 0; ngf.NextRecord(at) == vn_ret::Success; previous = at) {
        if (at <= previous && previous != 0) std::abort();  // the walk only moves forward
        records.push_back(at);
        VN_NgrRecord record;
        if (ngf.ReadRecord(at, record, &Format(), VN_NgfFile::kPartAll) == vn_ret::Success) {
            std::vector<VN_Field> fields;
            (void)record.GetFields(fields, &Format());
            for (VN_Field& f : fields)
                f.GetText();
        }
        VN_Field value;
        (void)ngf.GetFieldValue(at, 4, &Format(), value);
    }
    // Backward over the same records, from the end.
    at = VN_NgfFile::kSearchFromEnd;
    for (std::size_t i = records.size(); i-- > 0 && ngf.PreviousRecord(at) == vn_ret::Success;)
        if (at != records[i]) break;  // a block inside a record may look like a record from behind

    // Searches with a text taken from the input: as text and, when it is one, as a number.
    const std::string text(reinterpret_cast<const char*>(data), std::min<std::size_t>(size, 4));
    for (const char* probe : {text.c_str(), "1", "Y"}) {
        using F = VN_SearchFlags;
        for (const VN_SearchFlags flags :
             {F::Forward, F::Backward | F::WholeWord, F::Forward | F::MatchCase}) {
            CScanProgress progress;
            std::uint32_t position =
                VN_Has(flags, F::Backward) ? VN_NgfFile::kSearchFromEnd : VN_NgfFile::kSearchFromStart;
            for (std::size_t guard = 0; guard <= records.size() + 1; ++guard)
                if (ngf.Search(progress, &Format(), position, probe, flags) != vn_ret::FoundInRecords) break;
        }
    }
    ClearErrors();
    return 0;
}
