// Building a field index through the document: every record of a generated records file of 100 000 or
// 1 000 000 poles inserted into a new B-tree in the index working copy, by a text field, a long field and
// the record type itself. Each iteration starts from an empty working copy (outside the timing). Before
// timing, the built index must find a record by its field value.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "AttributeWriter.h"
#include "GrfSampleWriter.h"
#include "NgfWriter.h"
#include "SampleFiles.h"
#include "SchemaWriter.h"
#include "VN_Doc/VN_DbFormat.h"
#include "VN_Doc/VN_Document.h"
#include "VN_Doc/VN_IndexFile.h"
#include "VN_Doc/VN_KeyValue.h"
#include "kernel_testing/FileBytes.h"
#include "kernel_testing/TempFolder.h"

namespace {

constexpr std::uint16_t kPole = 10;
constexpr std::uint32_t kFormatId = 4711;

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "field_index_build: %s\n", what);
    std::exit(1);
}

// A drawing set whose records file holds `count` poles {Name "P<n>" (string 12), Height n % 1000 (long)}.
struct PoleSet {
    const tolvan_testing::TempFolder scratch{"tolvan-bench-fieldindex"};
    const std::string folder = scratch.Path();
    VN_DbFormat format;
    VN_Document doc;

    explicit PoleSet(std::uint32_t count) {
        const std::string base = folder + "/plan";
        tolvan_sample::Schema schema;
        schema.formatId = kFormatId;
        schema.tables.push_back({kPole, "Pole", {{"Name", 1, 12, ""}, {"Height", 2, 0, ""}}, {}});
        if (tolvan_sample::WriteSchema(folder + "/schema", schema) != vn_ret::Success) Fail("schema");
        if (format.Load((folder + "/schema.fmt").c_str()) != vn_ret::Success) Fail("schema load");

        tolvan_sample::GrfSampleReport graphics;
        if (tolvan_sample::WriteSampleGraphics(base + ".grf", 50, 3, &graphics) != vn_ret::Success)
            Fail("grf");
        if (tolvan_sample::WriteSampleAttributes(base + ".atb", CBox(0, 0, 100000, 100000)) !=
            vn_ret::Success)
            Fail("atb");
        {
            tolvan_sample::NgfEncoder encoder(format, kFormatId);
            for (std::uint32_t n = 0; n < count; ++n) {
                tolvan_sample::NgfRecordInput pole;
                pole.type = kPole;
                pole.values = {tolvan_sample::NgfValue::String("P" + std::to_string(n)),
                               tolvan_sample::NgfValue::Long(static_cast<std::int32_t>(n % 1000))};
                encoder.Add(std::move(pole));
            }
            std::vector<std::uint8_t> bytes;
            if (encoder.Encode(bytes) != vn_ret::Success) Fail("encode");
            if (!tolvan_sample::WriteWholeFile(base + ".ngf", bytes)) Fail("ngf");
        }
        std::filesystem::remove(base + ".idx");
        {
            VN_IndexFile index;  // an empty file opened for writing becomes a valid, empty index
            tolvan_testing::WriteFileBytes(base + ".idx", "");
            if (index.Open((base + ".idx").c_str(), CZEB_MappedFile::kRead | CZEB_MappedFile::kWrite, 0) !=
                vn_ret::Success)
                Fail("idx open");
        }
        std::filesystem::remove(base + ".qud");
        if (doc.OpenFileSet((base + ".grf").c_str(), VN_Document::kOpenDrawing) != vn_ret::Success)
            Fail("open");
        doc.SetDbFormat(&format);
    }
};

PoleSet& SetOf(std::uint32_t count) {
    static std::map<std::uint32_t, std::unique_ptr<PoleSet>> sets;
    auto& set = sets[count];
    if (!set) set = std::make_unique<PoleSet>(count);
    return *set;
}

// The built index finds pole n by its name.
void Check(PoleSet& set, std::int32_t field, std::uint32_t count) {
    if (field != 1) return;
    const std::uint32_t n = count / 2;
    VN_StringValue name(("P" + std::to_string(n)).c_str());
    name.SetFieldNumber(1);
    name.SetFieldOffset(set.format.GetTable(kPole).GetField(1).GetRecordOffset());
    VN_ValueList values;
    values.Add(name);
    VN_IndexCriterion criterion;
    criterion.SetValues(values);
    if (set.doc.SearchFieldIndex(nullptr, kPole, criterion) != vn_ret::Success ||
        criterion.GetResults().size() != 1)
        Fail("the built index does not find its record");
}

void BM_BuildFieldIndex(benchmark::State& state) {
    const auto count = static_cast<std::uint32_t>(state.range(0));
    const auto field = static_cast<std::int32_t>(state.range(1));
    PoleSet& set = SetOf(count);
    bool checked = false;
    for (auto _ : state) {
        state.PauseTiming();
        if (set.doc.BeginIndexEdit() != vn_ret::Success) Fail("reset of the working copy");
        state.ResumeTiming();
        if (set.doc.BuildFieldIndex(nullptr, kPole, field) != vn_ret::Success) Fail("build");
        state.PauseTiming();
        if (!checked) Check(set, field, count);
        checked = true;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * count);
    state.SetLabel(field == -1 ? "record type" : field == 1 ? "text field" : "long field");
}

}  // namespace

BENCHMARK(BM_BuildFieldIndex)
    ->ArgsProduct({{100000, 1000000}, {1, 2, -1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
