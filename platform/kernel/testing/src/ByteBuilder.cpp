// The little-endian byte builder of the tests (see kernel_testing/ByteBuilder.h).
#include "kernel_testing/ByteBuilder.h"

#include <algorithm>

#include "kernel/LittleEndian.h"

namespace tolvan_testing {

// Nearly all appends and every Put call reach the buffer through here. Growth fills with zeros, so
// a 4-byte field put at 6 in an empty builder gives 10 bytes, the first six zero. The pointer
// holds only until the buffer next grows, so each caller writes through it at once.
std::uint8_t* ByteBuilder::Slot(std::size_t at, std::size_t size) {
    if (at + size > m_bytes.size()) m_bytes.resize(at + size, 0);
    return m_bytes.data() + at;
}

ByteBuilder& ByteBuilder::U8(std::uint8_t v) {
    // Putting at Size() is what makes an append: Slot then grows the buffer by exactly the field's
    // width.
    return PutU8(Size(), v);
}
ByteBuilder& ByteBuilder::U16(std::uint16_t v) {
    return PutU16(Size(), v);
}
ByteBuilder& ByteBuilder::U32(std::uint32_t v) {
    return PutU32(Size(), v);
}
ByteBuilder& ByteBuilder::U64(std::uint64_t v) {
    kernel::StoreU64(Slot(Size(), 8), v);
    return *this;
}
ByteBuilder& ByteBuilder::F32(float v) {
    return PutF32(Size(), v);
}
ByteBuilder& ByteBuilder::F64(double v) {
    return PutF64(Size(), v);
}
ByteBuilder& ByteBuilder::Raw(std::span<const std::uint8_t> bytes) {
    return PutRaw(Size(), bytes);
}
ByteBuilder& ByteBuilder::Raw(std::initializer_list<std::uint8_t> bytes) {
    return PutRaw(Size(), std::span(bytes.begin(), bytes.size()));
}
ByteBuilder& ByteBuilder::Fill(std::size_t count, std::uint8_t byte) {
    m_bytes.insert(m_bytes.end(), count, byte);
    return *this;
}
ByteBuilder& ByteBuilder::Text(std::string_view text, std::size_t width, char pad) {
    // The start must be taken before Fill moves the end. Text("AB", 4, ' ') first appends four
    // spaces, then overwrites two, giving 41 42 20 20.
    const std::size_t at = Size();
    Fill(width, static_cast<std::uint8_t>(pad));
    return PutText(at, text, width);
}

ByteBuilder& ByteBuilder::PutU8(std::size_t at, std::uint8_t v) {
    *Slot(at, 1) = v;
    return *this;
}
ByteBuilder& ByteBuilder::PutU16(std::size_t at, std::uint16_t v) {
    kernel::StoreU16(Slot(at, 2), v);
    return *this;
}
ByteBuilder& ByteBuilder::PutU32(std::size_t at, std::uint32_t v) {
    kernel::StoreU32(Slot(at, 4), v);
    return *this;
}
ByteBuilder& ByteBuilder::PutF32(std::size_t at, float v) {
    kernel::StoreF32(Slot(at, 4), v);
    return *this;
}
ByteBuilder& ByteBuilder::PutF64(std::size_t at, double v) {
    kernel::StoreF64(Slot(at, 8), v);
    return *this;
}
ByteBuilder& ByteBuilder::PutRaw(std::size_t at, std::span<const std::uint8_t> bytes) {
    std::copy(bytes.begin(), bytes.end(), Slot(at, bytes.size()));
    return *this;
}
ByteBuilder& ByteBuilder::PutText(std::size_t at, std::string_view text, std::size_t width) {
    const std::size_t n = std::min(text.size(), width);
    // Slot is asked for the full width although only n bytes are copied, so a short text at the
    // end still leaves a whole slot. A text that fills the width gets no terminating NUL.
    std::copy_n(text.begin(), n, Slot(at, width));
    return *this;
}

std::vector<std::uint8_t> LeBytes16(std::uint16_t v) {
    std::vector<std::uint8_t> bytes(2);
    kernel::StoreU16(bytes.data(), v);
    return bytes;
}

std::vector<std::uint8_t> LeBytes32(std::uint32_t v) {
    // The store writes through a bare pointer, so the vector must already have its four bytes;
    // 0x12345678 comes out as 78 56 34 12.
    std::vector<std::uint8_t> bytes(4);
    kernel::StoreU32(bytes.data(), v);
    return bytes;
}

}  // namespace tolvan_testing
