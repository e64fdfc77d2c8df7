// A little-endian byte builder for fixtures made in code: fields appended in order or put at their
// offsets, with the stores of kernel/LittleEndian.h, so a test shows only the bytes that matter.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace tolvan_testing {

// Contract: the appending calls add at the end; the Put calls write at an offset and first grow the
// bytes with zeros when the field reaches past the end, so a fixture may set a field of a block not yet
// appended. Every call returns the builder. Bytes() stays valid until the next change.
class ByteBuilder {
  public:
    ByteBuilder() = default;
    // Starts with `size` zero bytes.
    explicit ByteBuilder(std::size_t size) : m_bytes(size, 0) {}
    explicit ByteBuilder(std::vector<std::uint8_t> bytes) : m_bytes(std::move(bytes)) {}

    ByteBuilder& U8(std::uint8_t v);
    ByteBuilder& U16(std::uint16_t v);
    ByteBuilder& U32(std::uint32_t v);
    ByteBuilder& U64(std::uint64_t v);
    ByteBuilder& I16(std::int16_t v) { return U16(static_cast<std::uint16_t>(v)); }
    ByteBuilder& I32(std::int32_t v) { return U32(static_cast<std::uint32_t>(v)); }
    ByteBuilder& F32(float v);
    ByteBuilder& F64(double v);
    ByteBuilder& Raw(std::span<const std::uint8_t> bytes);
    ByteBuilder& Raw(std::initializer_list<std::uint8_t> bytes);
    // `count` copies of the byte.
    ByteBuilder& Fill(std::size_t count, std::uint8_t byte = 0);
    // The text in a slot of `width` bytes: cut to the width, or padded with `pad`.
    ByteBuilder& Text(std::string_view text, std::size_t width, char pad = '\0');

    ByteBuilder& PutU8(std::size_t at, std::uint8_t v);
    ByteBuilder& PutU16(std::size_t at, std::uint16_t v);
    ByteBuilder& PutU32(std::size_t at, std::uint32_t v);
    ByteBuilder& PutI16(std::size_t at, std::int16_t v) { return PutU16(at, static_cast<std::uint16_t>(v)); }
    ByteBuilder& PutI32(std::size_t at, std::int32_t v) { return PutU32(at, static_cast<std::uint32_t>(v)); }
    ByteBuilder& PutF32(std::size_t at, float v);
    ByteBuilder& PutF64(std::size_t at, double v);
    ByteBuilder& PutRaw(std::size_t at, std::span<const std::uint8_t> bytes);
    // The text at `at`, cut to `width` bytes; the rest of the slot is left as it was.
    ByteBuilder& PutText(std::size_t at, std::string_view text, std::size_t width);

    std::size_t Size() const { return m_bytes.size(); }
    void Resize(std::size_t size) { m_bytes.resize(size, 0); }
    const std::vector<std::uint8_t>& Bytes() const& { return m_bytes; }
    std::vector<std::uint8_t>& Bytes() & { return m_bytes; }
    std::vector<std::uint8_t> Bytes() && { return std::move(m_bytes); }

  private:
    // The `size` bytes at `at`, after growing the buffer to hold them.
    std::uint8_t* Slot(std::size_t at, std::size_t size);

    std::vector<std::uint8_t> m_bytes;
};

// The little-endian bytes of one value, for a patch or an expectation.
std::vector<std::uint8_t> LeBytes16(std::uint16_t v);
std::vector<std::uint8_t> LeBytes32(std::uint32_t v);

}  // namespace tolvan_testing
