// A full text search of the non-graphic record file (every field of every record, a text found nowhere)
// against a plain memmem scan of the same mapped bytes. The records are the sample set's for a generated
// 300 000-element drawing. Before timing, a text taken from a record in the middle must be found by the
// search in the record where memmem first meets it. BM_Both times the two in turn and reports the
// search's time over memmem's as "ratio".
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "GrfSampleWriter.h"
#include "NgfWriter.h"
#include "SchemaWriter.h"
#include "TolvanCore/CScanProgress.h"
#include "VN_Doc/VN_DbFormat.h"
#include "VN_Doc/VN_NgfFile.h"
#include "kernel_testing/TempFolder.h"

namespace {

constexpr std::uint64_t kElements = 300000;
constexpr const char* kAbsent = "QZXJ";

struct Records {
    const tolvan_testing::TempFolder scratch{"tolvan-bench-ngf"};
    const std::string folder = scratch.Path();
    std::string ngfPath;
    VN_DbFormat format;
    VN_NgfFile ngf;
    tolvan_sample::NgfSampleReport report;
    const std::uint8_t* bytes = nullptr;  // our own mapping, for memmem
    std::size_t size = 0;

    Records() {
        const std::string grf = folder + "/plan.grf";
        ngfPath = folder + "/plan.ngf";
        tolvan_sample::NgfSampleOptions options;
        options.linkElements = false;
        if (tolvan_sample::WriteSampleGraphics(grf, kElements, 3) != vn_ret::Success ||
            tolvan_sample::WriteSampleRecords(grf, ngfPath, folder + "/network", options, &report) !=
                vn_ret::Success ||
            format.Load((folder + "/network.fmt").c_str()) != vn_ret::Success ||
            ngf.Open(ngfPath.c_str(), CZEB_File_w32::kModeRead) != vn_ret::Success) {
            std::fprintf(stderr, "cannot generate the records\n");
            std::exit(1);
        }
        const int fd = ::open(ngfPath.c_str(), O_RDONLY);
        struct stat info {};
        ::fstat(fd, &info);
        size = static_cast<std::size_t>(info.st_size);
        bytes = static_cast<const std::uint8_t*>(::mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0));
        ::close(fd);
        std::fprintf(stderr, "records: %u transformers, %u poles, %u customers, %u cables; %zu bytes\n",
                     report.transformers, report.poles, report.customers, report.cables, size);
    }
    ~Records() {
        ::munmap(const_cast<std::uint8_t*>(bytes), size);
        ngf.Close();
    }
};

Records& TheRecords() {
    static Records records;
    return records;
}

vn_ret SearchAll(Records& r, const char* text, VN_SearchFlags flags, std::uint32_t& at) {
    CScanProgress progress;
    at = VN_NgfFile::kSearchFromStart;
    return r.ngf.Search(progress, &r.format, at, text, flags);
}

// A customer's meter number from the middle of the file, found where memmem first meets it.
void CheckAgreement() {
    static bool checked = false;
    if (checked) return;
    checked = true;
    Records& r = TheRecords();
    std::uint32_t at = static_cast<std::uint32_t>(r.size / 2);
    std::uint32_t type = 0;
    while (r.ngf.NextRecord(at, &type) == vn_ret::Success && type != tolvan_sample::kSampleCustomerTable) {
    }
    VN_NgrRecord record;
    VN_Field meter;
    if (r.ngf.ReadRecord(at, record, &r.format, VN_NgfFile::kPartAll) != vn_ret::Success ||
        record.GetField(4, meter) != vn_ret::Success) {
        std::fprintf(stderr, "no customer record\n");
        std::abort();
    }
    const std::string text = meter.GetText().GetString();
    std::uint32_t found = 0;
    if (SearchAll(r, text.c_str(), VN_SearchFlags::Forward | VN_SearchFlags::MatchCase, found) !=
        vn_ret::FoundInRecords) {
        std::fprintf(stderr, "search misses %s\n", text.c_str());
        std::abort();
    }
    const void* hit = ::memmem(r.bytes, r.size, text.data(), text.size());
    // The hit lies in the found record: at or after it, and before the next one when there is one.
    std::uint32_t next = found;
    const bool hasNext = r.ngf.NextRecord(next) == vn_ret::Success && next > found;
    const auto offset = static_cast<std::size_t>(static_cast<const std::uint8_t*>(hit) - r.bytes);
    if (hit == nullptr || offset < found || (hasNext && offset >= next)) {
        std::fprintf(stderr, "search and memmem disagree on %s: record %u, offset %zu\n", text.c_str(), found,
                     offset);
        std::abort();
    }
    if (SearchAll(r, kAbsent, VN_SearchFlags::Forward, found) != vn_ret::Failed) std::abort();
}

VN_SearchFlags FlagsOf(const benchmark::State& state) {
    return VN_SearchFlags::Forward | static_cast<VN_SearchFlags>(state.range(0));
}

void BM_Search(benchmark::State& state) {
    Records& r = TheRecords();
    CheckAgreement();
    const VN_SearchFlags flags = FlagsOf(state);
    for (auto _ : state) {
        std::uint32_t at = 0;
        benchmark::DoNotOptimize(SearchAll(r, kAbsent, flags, at));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * r.size));
}

void BM_Memmem(benchmark::State& state) {
    Records& r = TheRecords();
    for (auto _ : state)
        benchmark::DoNotOptimize(::memmem(r.bytes, r.size, kAbsent, std::strlen(kAbsent)));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * r.size));
}

void BM_Both(benchmark::State& state) {
    Records& r = TheRecords();
    CheckAgreement();
    const VN_SearchFlags flags = FlagsOf(state);
    double searchSeconds = 0.0;
    double memmemSeconds = 0.0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        std::uint32_t at = 0;
        benchmark::DoNotOptimize(SearchAll(r, kAbsent, flags, at));
        const auto t1 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(::memmem(r.bytes, r.size, kAbsent, std::strlen(kAbsent)));
        const auto t2 = std::chrono::steady_clock::now();
        searchSeconds += std::chrono::duration<double>(t1 - t0).count();
        memmemSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["search_ms"] = 1e3 * searchSeconds / n;
    state.counters["memmem_ms"] = 1e3 * memmemSeconds / n;
    state.counters["ratio"] = searchSeconds / memmemSeconds;
}

// Arguments: extra search flags (0 case-insensitive, 8 match case, 4 whole word).
BENCHMARK(BM_Search)
    ->Arg(0)
    ->Arg(ToNumber(VN_SearchFlags::MatchCase))
    ->Arg(ToNumber(VN_SearchFlags::WholeWord))
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Memmem)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Both)->Arg(0)->Arg(ToNumber(VN_SearchFlags::MatchCase))->Unit(benchmark::kMillisecond);

}  // namespace
