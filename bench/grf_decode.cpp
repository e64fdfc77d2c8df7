// Decode throughput of graphics element files: a file of realistic line elements (street and cable
// polylines with small deltas, some arcs and fences) walked record by record and every line decoded,
// against the peer, a plain scan that walks the same records and copies each body with memcpy.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "VN_Doc/VN_GrFormat.h"

using namespace VN_GrFormat;

namespace {

struct LineFile {
    std::vector<std::uint8_t> bytes;
    std::uint32_t last = 0;
    std::uint64_t elements = 0;
    std::uint64_t vertices = 0;
    std::int64_t checksum = 0;  // sum of all x and y, to check the decoder's output
};

// Lines of 2 to 60 vertices: mostly 1- and 2-byte deltas (centimetre units, a few metres apart), now
// and then a long 3-byte jump; one line in ten has an arc, one in twenty is a named fence.
LineFile BuildLineFile(std::uint32_t count) {
    LineFile file;
    std::mt19937 random(7);
    std::vector<std::uint8_t> body(kMaxLineBodyWithoutFence + 32);
    for (std::uint32_t e = 0; e < count; ++e) {
        const std::uint32_t n = 2 + random() % 59;
        std::vector<VN_GrfPoint> vertices(n);
        vertices[0] = {static_cast<std::int32_t>(random() % 50000000),
                       static_cast<std::int32_t>(random() % 50000000)};
        for (std::uint32_t i = 1; i < n; ++i) {
            const std::int32_t reach = random() % 16 == 0 ? 2000000 : (random() % 2 ? 20000 : 100);
            vertices[i].x = vertices[i - 1].x + static_cast<std::int32_t>(random() % (2 * reach)) - reach;
            vertices[i].y = vertices[i - 1].y + static_cast<std::int32_t>(random() % (2 * reach)) - reach;
        }
        const std::vector<std::uint8_t> arcs =
            n >= 3 && random() % 10 == 0 ? std::vector<std::uint8_t>{2} : std::vector<std::uint8_t>{};
        LineInput line;
        line.vertices = vertices;
        line.listA = arcs;
        line.fence = random() % 20 == 0;
        line.fenceName = "SERVICE AREA";
        std::size_t length = 0;
        if (EncodeLineBody(line, body, length) != vn_ret::Success) std::abort();

        GrfElementHeader header;
        header.graphicType = kTypeLine;
        header.flags = line.fence ? kFlagFence : 0;
        header.colour = static_cast<std::uint8_t>(e % 16);
        header.byteCount = static_cast<std::uint16_t>(length);
        header.grNumber = static_cast<std::uint32_t>(file.bytes.size());
        std::uint8_t head[kHeaderSize];
        EncodeHeader(header, std::span<std::uint8_t, kHeaderSize>(head));
        file.last = header.grNumber;
        file.bytes.insert(file.bytes.end(), head, head + kHeaderSize);
        file.bytes.insert(file.bytes.end(), body.begin(), body.begin() + static_cast<std::ptrdiff_t>(length));
        file.elements += 1;
        file.vertices += n;
        for (const auto& v : vertices)
            file.checksum += std::int64_t{v.x} + v.y;
    }
    return file;
}

const LineFile& TheFile() {
    static const LineFile file = BuildLineFile(20000);
    return file;
}

void ReportRates(benchmark::State& state, const LineFile& file) {
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["elements/s"] =
        benchmark::Counter(iterations * static_cast<double>(file.elements), benchmark::Counter::kIsRate);
    state.counters["vertices/s"] =
        benchmark::Counter(iterations * static_cast<double>(file.vertices), benchmark::Counter::kIsRate);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(file.bytes.size()));
}

// Walk and decode every line, as a whole-file draw pass does (one LineBuffer per thread, no allocation).
void BM_DecodeLines(benchmark::State& state) {
    const LineFile& file = TheFile();
    LineBuffer line;
    for (auto _ : state) {
        std::int64_t checksum = 0;
        std::uint32_t offset = 0;
        do {
            RecordView record;
            if (ReadRecord(file.bytes, offset, record) != vn_ret::Success ||
                DecodeLineBody(record.body, record.header.flags & kFlagFence, line) != vn_ret::Success)
                std::abort();
            for (std::uint32_t i = 0; i < line.count; ++i)
                checksum += std::int64_t{line.vertices[i].x} + line.vertices[i].y;
        } while (NextRecord(file.bytes, file.last, offset) == vn_ret::Success);
        if (checksum != file.checksum) state.SkipWithError("decoded vertices differ from the encoded ones");
        benchmark::DoNotOptimize(checksum);
    }
    ReportRates(state, file);
}
BENCHMARK(BM_DecodeLines);

// The peer: the same record walk, each body copied out with memcpy and touched, nothing decoded.
void BM_MemcpyScan(benchmark::State& state) {
    const LineFile& file = TheFile();
    std::uint8_t scratch[65536];
    for (auto _ : state) {
        std::uint64_t sum = 0;
        std::uint64_t offset = 0;
        while (offset + kHeaderSize <= file.bytes.size()) {
            const std::uint8_t* head = file.bytes.data() + offset;
            const std::uint16_t byteCount = LoadU16(head + 10);
            std::memcpy(scratch, head + kHeaderSize, byteCount);
            sum += scratch[0] + scratch[byteCount - 1];
            offset += kHeaderSize + byteCount;
        }
        benchmark::DoNotOptimize(sum);
        benchmark::ClobberMemory();
    }
    ReportRates(state, file);
}
BENCHMARK(BM_MemcpyScan);

}  // namespace
