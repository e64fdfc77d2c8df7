// CArchive: the byte layout of the framework's binary serialisation archive, for the data the drawing
// layer stores (layer archives, the workspace file): little-endian integers and floats, counts, strings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Thrown by CArchive on a read past the end, a malformed length or an operation of the wrong direction;
// also thrown by the serialisers above it for a bad magic or schema. The causes keep the framework's values.
class CArchiveException : public std::exception {
  public:
    enum Cause : int {
        none = 0,
        generic = 1,
        readOnly = 2,   // a store on a loading archive
        endOfFile = 3,  // a read past the bytes left
        writeOnly = 4,  // a load from a storing archive
        badIndex = 5,   // bad magic or a reference that names nothing
        badClass = 6,
        badSchema = 7,
    };

    explicit CArchiveException(int cause) noexcept : m_cause(cause) {}
    const char* what() const noexcept override;

    const int m_cause;
};

// An archive either stores (bytes accumulate in an owned buffer that the caller then writes out, all or
// nothing) or loads (reads from caller-owned bytes, which must stay alive and unchanged while it reads).
// Every load is bounded by the bytes left: a read past them throws endOfFile, and no length read from the
// bytes allocates more than the bytes that remain. Not thread-safe; one archive belongs to one caller.
class CArchive {
  public:
    // A storing archive with an empty buffer.
    CArchive() = default;
    // A loading archive over [data, data + size).
    CArchive(const void* data, size_t size) noexcept;
    explicit CArchive(std::span<const uint8_t> bytes) noexcept : CArchive(bytes.data(), bytes.size()) {}

    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    bool IsStoring() const noexcept { return !m_loading; }
    bool IsLoading() const noexcept { return m_loading; }

    // ---- storing (each throws readOnly on a loading archive) ----
    void Write(const void* data, size_t size);
    CArchive& operator<<(uint8_t v);
    CArchive& operator<<(int8_t v) { return *this << static_cast<uint8_t>(v); }
    CArchive& operator<<(uint16_t v);
    CArchive& operator<<(int16_t v) { return *this << static_cast<uint16_t>(v); }
    CArchive& operator<<(uint32_t v);
    CArchive& operator<<(int32_t v) { return *this << static_cast<uint32_t>(v); }
    CArchive& operator<<(float v);
    CArchive& operator<<(double v);
    // A count: u16 below 0xFFFF, else u16 0xFFFF and the count as u32.
    void WriteCount(uint32_t count);
    // A string: its length as a byte below 255, else 0xFF and u16 below 0xFFFE, else 0xFF, u16 0xFFFF
    // and u32; then the single-byte characters without a terminator.
    void WriteString(std::string_view text);

    // The stored bytes so far.
    const std::vector<uint8_t>& GetBuffer() const noexcept { return m_out; }
    std::vector<uint8_t> TakeBuffer() noexcept { return std::move(m_out); }

    // ---- loading (each throws writeOnly on a storing archive) ----
    // Copies up to size bytes and returns how many were left to copy (fewer at the end).
    size_t Read(void* data, size_t size);
    // Copies exactly size bytes or throws endOfFile (then nothing is consumed).
    void ReadExact(void* data, size_t size);
    CArchive& operator>>(uint8_t& v);
    CArchive& operator>>(int8_t& v);
    CArchive& operator>>(uint16_t& v);
    CArchive& operator>>(int16_t& v);
    CArchive& operator>>(uint32_t& v);
    CArchive& operator>>(int32_t& v);
    CArchive& operator>>(float& v);
    CArchive& operator>>(double& v);
    uint32_t ReadCount();
    // Reads a string in the form WriteString writes. A length of 0xFFFE in the u16 form marks text of
    // 16-bit characters (its length follows in the same forms); it is returned in the ANSI code page,
    // a character the page lacks folded as Windows folds it (a similar ASCII character or '?').
    std::string ReadString();

    size_t GetPosition() const noexcept { return m_pos; }
    size_t BytesLeft() const noexcept { return m_size - m_pos; }

  private:
    void RequireStoring() const;
    void RequireLoading() const;
    const uint8_t* Take(size_t size);  // bounded: throws endOfFile when size passes the bytes left
    uint32_t ReadStringLength(bool& wide);

    bool m_loading = false;
    std::vector<uint8_t> m_out;
    const uint8_t* m_in = nullptr;
    size_t m_size = 0;
    size_t m_pos = 0;
};
