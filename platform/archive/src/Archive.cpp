// CArchive: little-endian codecs of the framework archive's integers, counts and strings.
#include "archive/Archive.h"

#include <bit>
#include <cstring>

#include "kernel/CodePage.h"
#include "kernel/LittleEndian.h"

namespace {

// Lengths 0 to 254 fit the single byte, so 255 is free to announce the longer forms.
constexpr uint8_t kLongStringByte = 0xFF;       // the byte length form is full: a u16 follows
// Being a marker, 0xFFFE can't also be a u16 length; WriteString moves a text of that size to the
// u32 form.
constexpr uint16_t kWideMarker = 0xFFFE;        // in the u16 form: 16-bit characters, length follows
constexpr uint16_t kLongerStringWord = 0xFFFF;  // in the u16 form: a u32 length follows
constexpr uint16_t kLongCountWord = 0xFFFF;

// Appends the bytes of v, least significant first.
template <typename T>
void PutLittleEndian(std::vector<uint8_t>& out, T v) {
    // An offset rather than a pointer, because resize may move the buffer. T must be 2, 4 or 8
    // bytes wide: any other size would fall into the 64-bit branch.
    const size_t at = out.size();
    out.resize(at + sizeof(T));
    if constexpr (sizeof(T) == 2)
        kernel::StoreU16(out.data() + at, v);
    else if constexpr (sizeof(T) == 4)
        kernel::StoreU32(out.data() + at, v);
    else
        kernel::StoreU64(out.data() + at, v);
}

// Reads sizeof(T) bytes without a bound of its own, so p must come from Take or from a range
// already checked. T is 2, 4 or 8 bytes wide, as for PutLittleEndian.
template <typename T>
T GetLittleEndian(const uint8_t* p) {
    if constexpr (sizeof(T) == 2)
        return kernel::LoadU16(p);
    else if constexpr (sizeof(T) == 4)
        return kernel::LoadU32(p);
    else
        return kernel::LoadU64(p);
}

}  // namespace

const char* CArchiveException::what() const noexcept {
    switch (m_cause) {
        case endOfFile:
            return "archive: read past the end";
        case readOnly:
            return "archive: store on a loading archive";
        case writeOnly:
            return "archive: load from a storing archive";
        case badIndex:
            return "archive: bad index or magic";
        case badClass:
            return "archive: bad class";
        case badSchema:
            return "archive: bad schema";
        default:
            // Also reached by none, generic and any other integer, since the constructor accepts
            // every int.
            return "archive: error";
    }
}

// A null pointer forces the size to 0, so a later load fails the bounds check in Take instead of
// dereferencing null.
CArchive::CArchive(const void* data, size_t size) noexcept
    : m_loading(true), m_in(static_cast<const uint8_t*>(data)), m_size(data ? size : 0) {}

void CArchive::RequireStoring() const {
    if (m_loading) throw CArchiveException(CArchiveException::readOnly);
}

void CArchive::RequireLoading() const {
    if (!m_loading) throw CArchiveException(CArchiveException::writeOnly);
}

// ---- storing ----

void CArchive::Write(const void* data, size_t size) {
    // Checked before the size, so that even an empty write on a loading archive throws.
    RequireStoring();
    // An empty write may come with a null pointer, which must not reach the pointer arithmetic
    // below.
    if (size == 0) return;
    const auto* p = static_cast<const uint8_t*>(data);
    m_out.insert(m_out.end(), p, p + size);
}

CArchive& CArchive::operator<<(uint8_t v) {
    RequireStoring();
    m_out.push_back(v);
    return *this;
}

CArchive& CArchive::operator<<(uint16_t v) {
    RequireStoring();
    PutLittleEndian(m_out, v);
    return *this;
}

CArchive& CArchive::operator<<(uint32_t v) {
    RequireStoring();
    PutLittleEndian(m_out, v);
    return *this;
}

CArchive& CArchive::operator<<(float v) {
    // The u32 overload makes the direction check and stores the IEEE bits unchanged.
    return *this << std::bit_cast<uint32_t>(v);
}

CArchive& CArchive::operator<<(double v) {
    RequireStoring();
    PutLittleEndian(m_out, std::bit_cast<uint64_t>(v));
    return *this;
}

void CArchive::WriteCount(uint32_t count) {
    // 0xFFFF is the escape word, so that count itself needs the long form: 0xFFFE is stored as FE
    // FF, 0xFFFF as FF FF FF FF 00 00.
    if (count < kLongCountWord) {
        *this << static_cast<uint16_t>(count);
    } else {
        *this << kLongCountWord << count;
    }
}

void CArchive::WriteString(std::string_view text) {
    RequireStoring();
    const uint64_t length = text.size();
    // Refused before the first byte is stored, so the buffer keeps no half-written string.
    if (length > UINT32_MAX) throw CArchiveException(CArchiveException::generic);
    // The first form whose range holds the length is taken: 254 gives FE, 255 gives FF FF 00, and
    // 0xFFFE gives FF FF FF FE FF 00 00.
    if (length < kLongStringByte) {
        *this << static_cast<uint8_t>(length);
    } else if (length < kWideMarker) {
        *this << kLongStringByte << static_cast<uint16_t>(length);
    } else {
        *this << kLongStringByte << kLongerStringWord << static_cast<uint32_t>(length);
    }
    Write(text.data(), text.size());
}

// ---- loading ----

const uint8_t* CArchive::Take(size_t size) {
    RequireLoading();
    // Compared with the bytes left rather than as m_pos + size, which could overflow. Throwing
    // before m_pos moves means a failed load consumes nothing.
    if (size > BytesLeft()) throw CArchiveException(CArchiveException::endOfFile);
    const uint8_t* p = m_in + m_pos;
    m_pos += size;
    // Points into the caller's bytes, not a copy, and is good for size bytes only.
    return p;
}

size_t CArchive::Read(void* data, size_t size) {
    RequireLoading();
    const size_t n = size < BytesLeft() ? size : BytesLeft();
    // With nothing to copy either pointer may be null, which memcpy doesn't allow.
    if (n) std::memcpy(data, m_in + m_pos, n);
    m_pos += n;
    return n;
}

void CArchive::ReadExact(void* data, size_t size) {
    const uint8_t* p = Take(size);
    if (size) std::memcpy(data, p, size);
}

CArchive& CArchive::operator>>(uint8_t& v) {
    // Take throws before the assignment, so v keeps its old value on failure; the other loads
    // behave alike.
    v = *Take(1);
    return *this;
}

CArchive& CArchive::operator>>(int8_t& v) {
    v = static_cast<int8_t>(*Take(1));
    return *this;
}

CArchive& CArchive::operator>>(uint16_t& v) {
    v = GetLittleEndian<uint16_t>(Take(2));
    return *this;
}

CArchive& CArchive::operator>>(int16_t& v) {
    v = static_cast<int16_t>(GetLittleEndian<uint16_t>(Take(2)));
    return *this;
}

CArchive& CArchive::operator>>(uint32_t& v) {
    v = GetLittleEndian<uint32_t>(Take(4));
    return *this;
}

CArchive& CArchive::operator>>(int32_t& v) {
    v = static_cast<int32_t>(GetLittleEndian<uint32_t>(Take(4)));
    return *this;
}

CArchive& CArchive::operator>>(float& v) {
    v = std::bit_cast<float>(GetLittleEndian<uint32_t>(Take(4)));
    return *this;
}

CArchive& CArchive::operator>>(double& v) {
    v = std::bit_cast<double>(GetLittleEndian<uint64_t>(Take(8)));
    return *this;
}

// The result isn't compared with the bytes left, so a caller must bound it before allocating. If
// the u32 is cut off, the escape word stays consumed; there is no rewind as in ReadString.
uint32_t CArchive::ReadCount() {
    uint16_t word = 0;
    *this >> word;
    if (word != kLongCountWord) return word;
    uint32_t count = 0;
    *this >> count;
    return count;
}

// Reads one length form; a wide marker switches to 16-bit characters and reads the length that follows.
// A second marker is malformed.
uint32_t CArchive::ReadStringLength(bool& wide) {
    wide = false;
    // The second pass runs only after a wide marker: FF FE FF 03 sets wide in the first pass and
    // returns 3 in the second.
    for (int pass = 0; pass < 2; ++pass) {
        uint8_t byte = 0;
        *this >> byte;
        if (byte < kLongStringByte) return byte;
        uint16_t word = 0;
        *this >> word;
        // Tested before the plain u16 length, because 0xFFFE is also below 0xFFFF and would pass
        // as one.
        if (word == kWideMarker) {
            if (wide) break;
            wide = true;
            continue;
        }
        if (word < kLongerStringWord) return word;
        uint32_t length = 0;
        *this >> length;
        return length;
    }
    // Reached only through the break on a second marker.
    throw CArchiveException(CArchiveException::generic);
}

std::string CArchive::ReadString() {
    const size_t start = m_pos;
    try {
        bool wide = false;
        // Held in 64 bits so that doubling can't wrap: 0xFFFFFFFF wide characters need 0x1FFFFFFFE
        // bytes.
        const uint64_t length = ReadStringLength(wide);
        const uint64_t bytes = wide ? length * 2 : length;
        // Checked in 64 bits before the cast to size_t, which could truncate the value where
        // size_t is 32 bits.
        if (bytes > BytesLeft()) throw CArchiveException(CArchiveException::endOfFile);
        const uint8_t* p = Take(static_cast<size_t>(bytes));
        if (!wide) return std::string(reinterpret_cast<const char*>(p), static_cast<size_t>(length));
        std::string text;
        // By now the length is known to be at most half of the bytes that were left, so a forged
        // one can't cause a huge allocation.
        text.reserve(static_cast<size_t>(length));
        // Each 16-bit unit becomes one char on its own, so a surrogate pair gives two characters.
        for (uint64_t i = 0; i < length; ++i)
            text.push_back(
                static_cast<char>(kernel::UnicodeToAnsiBestFit(GetLittleEndian<uint16_t>(p + 2 * i))));
        return text;
    } catch (...) {
        m_pos = start;  // a failed string read consumes nothing
        throw;
    }
}
