// Fuzz target of the graphics element codec: walks the input as a graphics element file, decodes every
// record's body, decodes the input itself as each kind of body, and checks that every line and text it
// decodes encodes back to bytes that decode the same, and that the one-pass decoder of plain lines agrees.
// Results are dropped with (void): here only a crash, a hang or a sanitizer report counts.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "VN_Doc/VN_GrFormat.h"

using namespace VN_GrFormat;

namespace {

// A decoded line must survive encoding: same vertices, lists, fence name and kept header bits.
void CheckLineRoundTrip(const LineBuffer& line) {
    LineInput input;
    input.header = line.header;
    input.vertices = std::span<const VN_GrfPoint>(line.vertices.data(), line.count);
    input.listA = line.listA;
    input.listB = line.listB;
    input.fence = line.hasFenceName;
    input.fenceName = line.fenceName;
    std::vector<std::uint8_t> body(LineBodySize(input));
    if (body.empty()) std::abort();  // whatever decodes must be storable
    std::size_t length = 0;
    if (EncodeLineBody(input, body, length) != vn_ret::Success || length != body.size()) std::abort();
    LineBuffer again;
    if (DecodeLineBody(body, line.hasFenceName, again) != vn_ret::Success) std::abort();
    if (again.count != line.count || again.fenceName != line.fenceName) std::abort();
    for (std::uint32_t i = 0; i < line.count; ++i)
        if (!(again.vertices[i] == line.vertices[i])) std::abort();
    if (!std::equal(again.listA.begin(), again.listA.end(), line.listA.begin(), line.listA.end()) ||
        !std::equal(again.listB.begin(), again.listB.end(), line.listB.begin(), line.listB.end()))
        std::abort();
    if ((again.header.compression & 0xF0) != (line.header.compression & 0xF0)) std::abort();
    double x = 0, y = 0;
    for (std::uint32_t j = 0; j + 2 < line.count; ++j)
        line.ExactCentre(j, x, y);
}

// The one-pass decoder of a line without fence name takes only what the full decoder takes without arcs,
// with the same vertices; `line` is the full decoder's result, null when it refused the body.
void CheckPlainLine(std::span<const std::uint8_t> body, const LineBuffer* line) {
    std::array<VN_GrfPoint, kMaxVertices> vertices;
    bool repeats = false;
    const std::uint32_t n = DecodePlainLine(body, vertices.data(), repeats);
    const bool plain = line != nullptr && line->listA.empty() && line->listB.empty();
    if (n != (plain ? line->count : 0u)) std::abort();
    if (n == 0) return;
    if (repeats != line->repeatsVertex) std::abort();
    for (std::uint32_t i = 0; i < n; ++i)
        if (!(vertices[i] == line->vertices[i])) std::abort();
}

void CheckTextRoundTrip(const TextView& text) {
    const TextInput input{text.part, text.angle, text.font, text.slant, text.space, text.text};
    std::vector<std::uint8_t> body(TextBodySize(input));
    std::size_t length = 0;
    if (body.empty() || EncodeTextBody(input, body, length) != vn_ret::Success) std::abort();
    TextView again;
    if (DecodeTextBody(body, again) != vn_ret::Success) std::abort();
    if (!(again.part == text.part) || again.text != text.text || again.textOffset != text.textOffset)
        std::abort();
}

void DecodeBody(std::uint8_t graphicType, bool fence, std::span<const std::uint8_t> body) {
    switch (graphicType) {
        case kTypeLine: {
            LineBuffer line;
            const bool decoded = DecodeLineBody(body, fence, line) == vn_ret::Success;
            if (decoded) CheckLineRoundTrip(line);
            if (!fence) CheckPlainLine(body, decoded ? &line : nullptr);
            break;
        }
        case kTypeText: {
            TextView text;
            if (DecodeTextBody(body, text) == vn_ret::Success) CheckTextRoundTrip(text);
            break;
        }
        case kTypeSymbol: {
            SymbolView symbol;
            (void)DecodeSymbolBody(body, symbol);
            break;
        }
        case kTypeMarker: {
            GrfMarkerPart marker;
            (void)DecodeMarkerBody(body, marker);
            break;
        }
        case kTypeHeader: {
            GrfHeaderElement header;
            if (DecodeHeaderElement(body, header) == vn_ret::Success) {
                header.GetScale();
                header.GetRange();
            }
            break;
        }
        default:
            break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> file(data, size);

    // The input as one body of every type.
    for (std::uint8_t type = kTypeLine; type <= kTypeHeader; ++type)
        DecodeBody(type, type == kTypeLine, file);
    DecodeBody(kTypeLine, false, file);

    // The input as a file: forward from 0 through live and Altered records, decoding the live ones.
    std::uint32_t last = 0;
    if (FindLastRecord(file, last) == vn_ret::Success) {
        std::uint32_t offset = 0;
        for (int steps = 0; steps < 4096; ++steps) {
            RecordView record;
            if (ReadRecord(file, offset, record) == vn_ret::Success) {
                record.GetGroupBlock();
                record.GetOvExtractBlock().GetBdbp();
                DecodeBody(record.header.graphicType, record.header.flags & kFlagFence, record.body);
            }
            if (NextRecord(file, last, offset) != vn_ret::Success) break;
        }
        // Backward from the end.
        offset = static_cast<std::uint32_t>(size);
        for (int steps = 0; steps < 64 && PreviousRecord(file, offset) == vn_ret::Success && offset != 0;
             ++steps) {
        }
    }
    IsOwnOverlay(file);
    return 0;
}
