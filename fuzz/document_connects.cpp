// Fuzz target of the document's walks over a hostile records file: the field and record-type index
// builds and their searches, record extents and fields, the connectivity display over whatever parent
// and child graph the bytes hold, record highlights and the records text search. Every walk must end,
// without a read outside the input. The input is the records file of a small fixed drawing.
// Results are dropped with (void): here only a crash, a hang or a sanitizer report counts.
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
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
#include "VN_Doc_testing/DbSchemaBuilder.h"
#include "VN_Doc_testing/GrTestFiles.h"
#include "kernel_testing/FileBytes.h"
#include "kernel_testing/TempFolder.h"
#include "vn_device/CDrawDevice.h"

namespace {

// Table 12 holds one field of each kind (string 6, long, double, string list, long list, point list,
// Y/N 1, short, float).
VN_DbFormat MakeFormat() {
    tolvan_testing::DbSchemaBuilder schema(7);
    schema.Table("Pole", 12);
    for (const std::uint8_t type : std::initializer_list<std::uint8_t>{1, 2, 3, 4, 5, 6, 7, 8, 9})
        schema.Field(type, type == 1 ? 6 : type == 7 ? 1 : 4, "F");
    VN_DbFormat format;
    if (format.LoadFromBytes(schema.TableFile(), schema.FieldFile()) != vn_ret::Success) std::abort();
    return format;
}

// A drawing of three lines (Gr# 0, 36, 72) with an empty records file and an empty index, opened once.
struct Drawing {
    const std::string folder = tolvan_testing::ProcessTempFolder("fuzz_document_connects").Path();
    VN_DbFormat format = MakeFormat();
    VN_Document doc;

    Drawing() {
        tolvan_testing::GrRecordFile grf;
        for (std::int32_t i = 0; i < 3; ++i)
            grf.Add(tolvan_testing::GrLine({{10 * i, 0}, {10 * i + 5, 5}}));
        grf.WriteTo(folder + "/plan.grf");
        tolvan_testing::WriteFileBytes(folder + "/plan.ngf", VN_NgfLayout::kNewHeader);
        VN_AttributeFile header;
        VN_AttributeFile::Record record;
        header.BuildRecord(record);
        tolvan_testing::WriteFileBytes(folder + "/plan.atb", record);
        tolvan_testing::WriteFileBytes(folder + "/plan.idx", "");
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
        (void)doc.BuildFieldIndex(nullptr, 12, field);
        VN_IndexCriterion all;
        (void)doc.SearchFieldIndex(nullptr, 12, all);
    }

    CDrawDevice device;
    device.SetViewRect(CBox(0, 0, 100, 100));
    VN_ConnectSettings settings;
    settings.downDepth = 16;
    settings.upDepth = 16;
    (void)doc.SetConnectSettings(settings);
    std::uint32_t ngr = 0;
    for (int n = 0; n < 64 && doc.GetNgfFile().NextRecord(ngr) == vn_ret::Success; ++n) {
        CBox box;
        (void)doc.GetNgrExtents(ngr, box);
        std::vector<VN_Field> fields;
        (void)doc.GetNgrFields(ngr, fields);
        std::uint32_t first = 0;
        (void)doc.GetNgrFirstGr(ngr, first);
        (void)doc.ShowConnects(ngr, device);
        (void)doc.HighlightNgr(ngr, device, 0, 16);
        doc.IsNgrInPolygon(0, ngr);
    }
    (void)doc.HighlightGr(VN_Document::kAllElements, device, 1, 0);

    CScanProgress progress;
    for (int n = 0; n < 8; ++n) {
        std::uint32_t position = 0;
        if (doc.FindText(position, VN_FindFlags::Records, "1", progress, nullptr) == vn_ret::NothingFound)
            break;
    }
    ClearErrors();
    return 0;
}
