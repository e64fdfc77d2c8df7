// Builders of the support-file tests.
#include "SupportBuilders.h"

#include <fstream>
#include <random>

#include "VN_Doc/VN_GraphicsFile.h"
#include "vn_device/CShape.h"

namespace support_test {

namespace {

// Stores the low byte first and overwrites in place, so `out` must already hold at least at + 2
// bytes.
void PutU16(std::vector<uint8_t>& out, size_t at, uint16_t v) {
    out[at] = static_cast<uint8_t>(v);
    out[at + 1] = static_cast<uint8_t>(v >> 8);
}

void PutU32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace

TempDir::TempDir() {
    // The random suffix keeps test runs going on at the same time from sharing a folder.
    std::random_device random;
    m_dir = std::filesystem::temp_directory_path() / ("vn_support_test_" + std::to_string(random()));
    std::filesystem::create_directories(m_dir);
}

TempDir::~TempDir() {
    std::error_code ignored;
    // The error_code overload reports a failed removal through `ignored` instead of throwing out
    // of the destructor.
    std::filesystem::remove_all(m_dir, ignored);
}

std::string TempDir::Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    const std::string path = Path(name);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

std::string TempDir::WriteText(const std::string& name, const std::string& text) const {
    return Write(name, std::vector<uint8_t>(text.begin(), text.end()));
}

// Lays out 16 zero bytes, the count at 16, the offset table from 18, then the entries. Offsets are
// measured from byte 16, not from the start. One entry with one pair: the entry starts at 18 + 2 *
// 2 = 22, so its offset is 6, and after its 4 bytes the closing offset is 10.
std::vector<uint8_t> StrokeTableBytes(const std::vector<StrokeEntry>& entries, bool withClosingInCount) {
    const size_t offsets = entries.size() + 1;
    std::vector<uint8_t> out(18 + 2 * offsets, 0);
    PutU16(out, 16, static_cast<uint16_t>(withClosingInCount ? offsets : entries.size()));
    for (size_t i = 0; i < entries.size(); ++i) {
        // Must run before the entry's bytes are pushed, while the size still marks where the entry
        // starts.
        PutU16(out, 18 + 2 * i, static_cast<uint16_t>(out.size() - 16));
        out.push_back(entries[i].a0);
        out.push_back(entries[i].a1);
        for (const auto& [dx, dy] : entries[i].pairs) {
            out.push_back(static_cast<uint8_t>(dx));
            out.push_back(static_cast<uint8_t>(dy));
        }
    }
    // The closing offset marks the end of the last entry, so each entry's length is the next
    // offset minus its own. With no entries it is the sole offset, 4.
    PutU16(out, 18 + 2 * entries.size(), static_cast<uint16_t>(out.size() - 16));
    return out;
}

std::vector<uint8_t> SymbolIndexBytes(const std::vector<IndexEntry>& entries) {
    std::vector<uint8_t> out(80 * entries.size(), 0);
    for (size_t i = 0; i < entries.size(); ++i) {
        const IndexEntry& e = entries[i];
        const size_t at = 80 * i;
        PutU32(out, at + 4, e.number);
        // Stops at 20 bytes because originX starts at 28; a name of exactly 20 bytes therefore has
        // no NUL after it.
        for (size_t c = 0; c < e.name.size() && c < 20; ++c)
            out[at + 8 + c] = static_cast<uint8_t>(e.name[c]);
        // The cast keeps a negative coordinate's two's complement bits: -1 becomes four 0xFF
        // bytes.
        PutU32(out, at + 28, static_cast<uint32_t>(e.originX));
        PutU32(out, at + 32, static_cast<uint32_t>(e.originY));
        PutU32(out, at + 36, static_cast<uint32_t>(e.x1));
        PutU32(out, at + 40, static_cast<uint32_t>(e.y1));
        PutU32(out, at + 44, static_cast<uint32_t>(e.x2));
        PutU32(out, at + 48, static_cast<uint32_t>(e.y2));
    }
    return out;
}

uint32_t GrfBuilder::Add(const VN_GrRecord& record) {
    // Taken before the append, so the Gr# is the offset at which this record will start; the first
    // record gets 0.
    const auto gr = static_cast<uint32_t>(m_bytes.size());
    std::vector<uint8_t> bytes;
    VN_GraphicsFile::EncodeRecord(record.GetElement(), gr, false, bytes);
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
    return gr;
}

uint32_t GrfBuilder::Line(int16_t fcode, CPoint a, CPoint b, bool deleted) {
    VN_GrRecord record(1);
    record.SetFcode(fcode);
    record.SetColor(1);
    const CPoint points[] = {a, b};
    record.SetVertices(points);
    record.SetDeleteFlag(deleted);
    return Add(record);
}

// Encodes newGr into the record but returns the record's own offset, so the two differ unless the
// caller passes that offset as newGr.
uint32_t GrfBuilder::AlteredLine(int16_t fcode, CPoint a, CPoint b, uint32_t newGr) {
    VN_GrRecord record(1);
    record.SetFcode(fcode);
    const CPoint points[] = {a, b};
    record.SetVertices(points);
    record.MutableElement().header.flags |= VN_GrFormat::kFlagAltered;
    const auto gr = static_cast<uint32_t>(m_bytes.size());
    std::vector<uint8_t> bytes;
    VN_GraphicsFile::EncodeRecord(record.GetElement(), newGr, false, bytes);
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
    return gr;
}

// Measures a line encoded by a throwaway builder, so the length follows the encoder without a
// constant to maintain.
uint32_t GrfBuilder::LineLength() {
    GrfBuilder probe;
    probe.Line(0, {0, 0}, {1, 1});
    return static_cast<uint32_t>(probe.Bytes().size());
}

uint32_t GrfBuilder::Symbol(int16_t fcode, uint16_t number, CPoint at) {
    VN_GrRecord record(3);
    record.SetFcode(fcode);
    record.SetColor(1);
    record.SetOrigin(at);
    record.SetSymbolNumber(number);
    record.SetSymbolSize(100);
    return Add(record);
}

// Copies the points, so they outlast the caller's array.
void RecordingDevice::DrawPolyline(int count, const CPoint* points) {
    polylines.emplace_back(points, points + count);
}

bool RecordingDevice::Lock() {
    ++lockCalls;
    ++lockDepth;
    // The maximum survives unlocking: two nested locks, both released, leave lockDepth 0,
    // maxLockDepth 2 and lockCalls 2.
    if (lockDepth > maxLockDepth) maxLockDepth = lockDepth;
    return true;
}

bool RecordingDevice::Unlock() {
    // Not clamped at zero, so an Unlock without its Lock shows up as a negative depth.
    --lockDepth;
    return true;
}

std::vector<std::vector<CPoint>> ShapePoints(const CSymbolDef& definition) {
    std::vector<std::vector<CPoint>> out;
    for (const auto& shape : definition.Shapes()) {
        const auto* line = dynamic_cast<const CShape_Polyline*>(shape.get());
        // Shapes of other kinds are left out, so an index in the result can differ from the index
        // in Shapes().
        if (line == nullptr) continue;
        out.emplace_back(line->Recorded(), line->Recorded() + line->Count());
    }
    return out;
}

}  // namespace support_test
