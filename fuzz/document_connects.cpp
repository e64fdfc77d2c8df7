// Fuzz target of the document's walks over a hostile records file: the field and record-type index
// builds and their searches, record extents and fields, the connectivity display over whatever parent
// and child graph the bytes hold, record highlights and the records text search. Every walk must end,
// without a read outside the input. The input is the records file of a small fixed drawing.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "TolvanCore/CScanProgress.h"
#include "TolvanCore/CZEB_ErrorStack.h"
#include "VN_Doc/VN_AttributeFile.h"
#include "VN_Doc/VN_DbFormat.h"
#include "VN_Doc/VN_Document.h"
#include "VN_Doc/VN_GraphicsFile.h"
#include "VN_Doc/VN_IndexFile.h"
#include "VN_Doc/VN_KeyValue.h"
#include "vn_device/CDrawDevice.h"

namespace {

// Table 12 holds one field of each kind (string 6, long, double, string list, long list, point list,
// Y/N 1, short, float).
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
    std::uint8_t entry[36] = {};
    const auto at = static_cast<std::uint32_t>(fields.size());
    std::memcpy(entry, &at, 4);
    std::memcpy(entry + 6, "Pole", 4);
    tables.insert(tables.end(), entry, entry + 36);
    for (const std::uint8_t type : {1, 2, 3, 4, 5, 6, 7, 8, 9}) {
        std::uint8_t def[94] = {};
        def[0] = 12;
        def[2] = type == 1 ? 6 : type == 7 ? 1 : 4;
        def[22] = type;
        def[32] = 'F';
        fields.insert(fields.end(), def, def + 94);
    }
    VN_DbFormat format;
    if (format.LoadFromBytes(tables, fields) != vn_ret::Success) std::abort();
    return format;
}

void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A drawing of three lines (Gr# 0, 36, 72) with an empty records file and an empty index, opened once.
struct Drawing {
    std::string folder;
    VN_DbFormat format = MakeFormat();
    VN_Document doc;

    Drawing() {
        std::string pattern = (std::filesystem::temp_directory_path() / "fuzzdoc-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        folder = pattern;
        std::vector<std::uint8_t> grf;
        for (std::int32_t i = 0; i < 3; ++i) {
            VN_GrRecord line(1);
            const VN_GrfPoint points[2] = {{10 * i, 0}, {10 * i + 5, 5}};
            line.SetVertices(points);
            std::vector<std::uint8_t> bytes;
            if (VN_GraphicsFile::EncodeRecord(line.GetElement(), static_cast<std::uint32_t>(grf.size()),
                                              false, bytes) != vn_ret::Success)
                std::abort();
            grf.insert(grf.end(), bytes.begin(), bytes.end());
        }
        WriteFile(folder + "/plan.grf", grf);
        WriteFile(folder + "/plan.ngf", std::vector<std::uint8_t>(VN_NgfLayout::kNewHeader.begin(),
                                                                  VN_NgfLayout::kNewHeader.end()));
        VN_AttributeFile header;
        VN_AttributeFile::Record record;
        header.BuildRecord(record);
        WriteFile(folder + "/plan.atb", std::vector<std::uint8_t>(record.begin(), record.end()));
        WriteFile(folder + "/plan.idx", {});
        {
            VN_IndexFile index;
            if (index.Open((folder + "/plan.idx").c_str(), CZEB_MappedFile::kRead | CZEB_MappedFile::kWrite,
                           0) != vn_ret::Success)
                std::abort();
        }
        if (doc.OpenFileSet((folder + "/plan.grf").c_str(), VN_Document::kOpenDrawing) != vn_ret::Success)
            std::abort();
        doc.SetDbFormat(&format);
        ClearErrors();
    }
    ~Drawing() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

Drawing& TheDrawing() {
    static Drawing drawing;
    return drawing;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Drawing& drawing = TheDrawing();
    VN_Document& doc = drawing.doc;
    auto bytes = std::make_shared<std::vector<std::uint8_t>>(data, data + size);
    doc.GetNgfFile().Close();
    if (doc.GetNgfFile().OpenBytes(*bytes, bytes) != vn_ret::Success) return 0;
    if (doc.BeginIndexEdit() != vn_ret::Success) std::abort();  // an empty working copy each time

    // Indexes of a text, a long and a list field and of the record type, then every entry of each.
    for (const std::int32_t field : {1, 2, 4, -1}) {
        doc.BuildFieldIndex(nullptr, 12, field);
        VN_IndexCriterion all;
        doc.SearchFieldIndex(nullptr, 12, all);
    }

    CDrawDevice device;
    device.SetViewRect(CBox(0, 0, 100, 100));
    VN_ConnectSettings settings;
    settings.downDepth = 16;
    settings.upDepth = 16;
    doc.SetConnectSettings(settings);
    std::uint32_t ngr = 0;
    for (int n = 0; n < 64 && doc.GetNgfFile().NextRecord(ngr) == vn_ret::Success; ++n) {
        CBox box;
        doc.GetNgrExtents(ngr, box);
        std::vector<VN_Field> fields;
        doc.GetNgrFields(ngr, fields);
        std::uint32_t first = 0;
        doc.GetNgrFirstGr(ngr, first);
        doc.ShowConnects(ngr, device);
        doc.HighlightNgr(ngr, device, 0, 16);
        doc.IsNgrInPolygon(0, ngr);
    }
    doc.HighlightGr(VN_Document::kAllElements, device, 1, 0);

    CScanProgress progress;
    for (int n = 0; n < 8; ++n) {
        std::uint32_t position = 0;
        if (doc.FindText(position, VN_FindFlags::Records, "1", progress, nullptr) == vn_ret::NothingFound)
            break;
    }
    ClearErrors();
    return 0;
}
