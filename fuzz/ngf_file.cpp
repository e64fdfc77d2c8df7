// Fuzz target of the non-graphic record file reader: any bytes open or are refused; the walks end; every
// record found reads with every part through a fixed schema of all nine field kinds, lists its fields,
// and the search over the file ends, all without a read outside the input.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "TolvanCore/CScanProgress.h"
#include "TolvanCore/CZEB_ErrorStack.h"
#include "VN_Doc/VN_DbFormat.h"
#include "VN_Doc/VN_NgfFile.h"

namespace {

// Table 1 holds one field of each kind (string 6, long, double, string list, long list, point list,
// Y/N 1, short, float) and a link field 129; table 2 a string of 3.
VN_DbFormat MakeFormat() {
    auto header = [] {
        std::vector<std::uint8_t> h(32, 0);
        h[0] = 7;
        h[6] = 0x40;
        h[7] = 0x40;
        return h;
    };
    std::vector<std::uint8_t> tables = header();
    std::vector<std::uint8_t> fields = header();
    auto table = [&](const char* name) {
        std::uint8_t entry[36] = {};
        const auto at = static_cast<std::uint32_t>(fields.size());
        std::memcpy(entry, &at, 4);
        std::memcpy(entry + 6, name, std::strlen(name));
        tables.insert(tables.end(), entry, entry + 36);
    };
    auto field = [&](std::uint16_t id, std::uint8_t type, std::uint8_t length, const char* name) {
        std::uint8_t entry[94] = {};
        entry[0] = static_cast<std::uint8_t>(id);
        entry[2] = length;
        entry[22] = type;
        std::memcpy(entry + 32, name, std::strlen(name));
        fields.insert(fields.end(), entry, entry + 94);
    };
    table("All");
    const std::uint8_t types[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    for (const std::uint8_t t : types)
        field(1, t, t == 1 ? 6 : t == 7 ? 1 : 4, "F");
    field(1, 129, 255, "Link");
    table("Small");
    field(2, 1, 3, "S");
    VN_DbFormat format;
    if (format.LoadFromBytes(tables, fields) != vn_ret::Success) std::abort();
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
            record.GetFields(fields, &Format());
            for (VN_Field& f : fields)
                f.GetText();
        }
        VN_Field value;
        ngf.GetFieldValue(at, 4, &Format(), value);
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
