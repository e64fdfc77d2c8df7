// Test builder of graphics element files (see GrfTestFile.h).
#include "VN_Doc_testing/GrfTestFile.h"

#include <stdexcept>

namespace tolvan_testing {

using namespace VN_GrFormat;

// Writes graphics elements at byte level, so that a test controls the header flags and the
// optional blocks. The typed helpers encode a body and pass it with a header to Append, which
// stores header, optional blocks and body in that order and returns the element's offset. Headers
// already stored can be read back or overwritten at that offset.
std::uint32_t GrfTestFile::Append(GrfElementHeader header, std::span<const std::uint8_t> body,
                                  const GroupBlock& group, const OvExtractBlock& ov) {
    const std::uint32_t gr = Size();
    header.grNumber = gr;
    // Only the body is counted, not the optional blocks. The count is cut to 16 bits, so a body
    // must stay below 65536 bytes.
    header.byteCount = static_cast<std::uint16_t>(body.size());
    std::uint8_t head[kHeaderSize];
    EncodeHeader(header, std::span<std::uint8_t, kHeaderSize>(head));
    m_bytes.insert(m_bytes.end(), head, head + kHeaderSize);
    // The flags alone decide which blocks are written: a group passed without kFlagGroup is
    // ignored. The order group, extract, extra is part of the layout.
    if (header.flags & kFlagGroup) {
        std::uint8_t block[kGroupBlockSize];
        EncodeGroupBlock(group, std::span<std::uint8_t, kGroupBlockSize>(block));
        m_bytes.insert(m_bytes.end(), block, block + kGroupBlockSize);
    }
    if (header.flags & kFlagOvExtract) m_bytes.insert(m_bytes.end(), ov.bytes.begin(), ov.bytes.end());
    if (header.flags & kFlagExtra) m_bytes.insert(m_bytes.end(), kExtraBlockSize, std::uint8_t{0xEE});
    m_bytes.insert(m_bytes.end(), body.begin(), body.end());
    return gr;
}

std::uint32_t GrfTestFile::AppendLine(std::vector<VN_GrfPoint> vertices, std::vector<std::uint8_t> listA,
                                      std::vector<std::uint8_t> listB, std::uint8_t flags) {
    LineInput line;
    line.vertices = vertices;
    line.listA = listA;
    line.listB = listB;
    line.fence = flags & kFlagFence;
    // The buffer starts at the largest size for a body without a fence and is then cut to the
    // length the encoder reports.
    std::vector<std::uint8_t> body(kMaxLineBodyWithoutFence);
    std::size_t length = 0;
    if (EncodeLineBody(line, body, length) != vn_ret::Success) throw std::invalid_argument("bad test line");
    body.resize(length);
    return Append(GrfHeaderOfType(kTypeLine, flags), body);
}

std::uint32_t GrfTestFile::AppendMarker(std::int32_t x, std::int32_t y, std::uint8_t flags) {
    std::uint8_t body[kMarkerSize];
    std::size_t length = 0;
    if (EncodeMarkerBody(GrfMarkerPart{7, x, y}, body, length) != vn_ret::Success)
        throw std::invalid_argument("bad test marker");
    return Append(GrfHeaderOfType(kTypeMarker, flags), std::span<const std::uint8_t>(body, length));
}

void GrfTestFile::RewriteHeader(std::uint32_t offset, const GrfElementHeader& header) {
    // Unlike Append, this stores grNumber and byteCount just as given, so a test can make them
    // disagree with the element. A whole header must lie at offset.
    EncodeHeader(header, std::span<std::uint8_t, kHeaderSize>(m_bytes.data() + offset, kHeaderSize));
}

GrfElementHeader GrfTestFile::HeaderAt(std::uint32_t offset) const {
    return DecodeHeader(std::span<const std::uint8_t, kHeaderSize>(m_bytes.data() + offset, kHeaderSize));
}

GrfElementHeader GrfHeaderOfType(std::uint8_t graphicType, std::uint8_t flags) {
    GrfElementHeader header;
    // Number and byte count are left for Append to fill in.
    header.graphicType = graphicType;
    header.flags = flags;
    return header;
}

}  // namespace tolvan_testing
