// The property archive: a write buffer in front of the stream when storing, checked reads bounded by
// the bytes left when loading.
#include "TolvanCore/CZEB_Archive.h"

#include <algorithm>
#include <cstring>
#include <istream>
#include <new>
#include <ostream>
#include <vector>

#include "TolvanCore/CZEB_Exception.h"
#include "TolvanCore/CZEB_String.h"
#include "kernel/LittleEndian.h"

namespace {

// A block of a stream whose size is unknown is read in pieces of this size, so a stated length costs
// memory only as the bytes actually arrive.
constexpr uint32_t kUnknownSizeChunk = 64 * 1024;

}  // namespace

// Any mode but kStore loads. When loading, the distance from the current position to the end of
// the stream becomes m_left, the limit that later reads are checked against, and the header is
// read at once, so it is already taken off m_left: of 100 bytes, 96 remain.
CZEB_Archive::CZEB_Archive(std::iostream& stream, int32_t mode, uint32_t bufferSize)
    : m_mode(mode == kStore ? kStore : kLoad), m_bufferSize(bufferSize), m_stream(stream) {
    if (IsStoring()) {
        if (m_bufferSize > 0) {
            m_buffer.reset(new (std::nothrow) char[m_bufferSize]);
            if (!m_buffer) throw CZEB_MemoryException();
        }
        return;
    }
    const std::streampos start = m_stream.tellg();
    if (start != std::streampos(-1)) {
        if (m_stream.seekg(0, std::ios::end)) {
            const std::streampos end = m_stream.tellg();
            if (end != std::streampos(-1) && end >= start) {
                m_sizeKnown = true;
                m_left = static_cast<uint64_t>(end - start);
            }
        }
        // A failed seek leaves the stream in a failed state in which seekg does nothing, so the
        // state is cleared before going back to the start.
        m_stream.clear();
        m_stream.seekg(start);
    }
    m_stream.clear();  // a stream that cannot seek is read where it stands
    ReadHeader();
}

// Writes out what is still buffered, so the stream must outlive the archive. The result is lost
// here; a caller who needs it calls Flush first.
CZEB_Archive::~CZEB_Archive() {
    if (IsStoring()) Flush();
}

// Reads the header word only once; later calls return the stored value. If the word cannot be
// read, m_header keeps its initial value and the archive is marked as failed.
uint32_t CZEB_Archive::ReadHeader() {
    if (m_headerDone || IsStoring()) return m_header;
    m_headerDone = true;
    int32_t word = 0;
    if (ReadInt32(word)) m_header = static_cast<uint32_t>(word);
    return m_header;
}

// m_failed is never reset here, so after one failed write each later non-empty write reports
// failure too.
bool CZEB_Archive::WriteToStream(const void* data, uint64_t n) {
    if (n == 0) return true;
    m_stream.write(static_cast<const char*>(data), static_cast<std::streamsize>(n));
    if (!m_stream) m_failed = true;
    return !m_failed;
}

// The header goes straight to the stream, past the buffer. The order still holds because Write
// calls this before it buffers its first byte. An archive that is never written to gets no header.
bool CZEB_Archive::WriteHeaderOnce() {
    if (m_headerDone) return true;
    m_headerDone = true;
    unsigned char word[4];
    kernel::StoreU32(word, m_header);
    return WriteToStream(word, sizeof word);
}

// Returns n even when the stream refuses the data; the failure shows in m_failed and in the result
// of Flush.
uint32_t CZEB_Archive::Write(const void* data, uint32_t n) {
    if (!IsStoring() || n == 0) return 0;
    WriteHeaderOnce();
    // The sum is made in 64 bits so that a large n cannot wrap around. With a buffer of 100 and 80
    // used, 30 more bytes first write out the 80 and are then buffered at the start.
    if (static_cast<uint64_t>(m_used) + n > m_bufferSize) {
        WriteToStream(m_buffer.get(), m_used);
        m_used = 0;
    }
    // A block larger than the whole buffer goes directly to the stream; the buffer was emptied
    // above, so the order is kept. With a buffer size of 0 each write takes this path and the null
    // buffer is never touched.
    if (n > m_bufferSize) {
        WriteToStream(data, n);
    } else {
        std::memcpy(m_buffer.get() + m_used, data, n);
        m_used += n;
    }
    return n;
}

bool CZEB_Archive::Flush() {
    if (!IsStoring()) return false;
    WriteToStream(m_buffer.get(), m_used);
    m_used = 0;
    m_stream.flush();
    if (!m_stream) m_failed = true;
    return !m_failed;
}

uint32_t CZEB_Archive::Read(void* data, uint32_t n) {
    if (IsStoring() || n == 0) return 0;
    if (m_sizeKnown && n > m_left) {
        // Read what is there, then report the short read.
        const uint32_t there = static_cast<uint32_t>(m_left);
        // This call asks for exactly m_left bytes, so it does not come here again. With 10 bytes
        // left and 16 wanted, it delivers 10 and the archive is marked as failed.
        const uint32_t got = Read(data, there);
        m_failed = true;
        return got;
    }
    m_stream.read(static_cast<char*>(data), static_cast<std::streamsize>(n));
    const uint32_t got = static_cast<uint32_t>(m_stream.gcount());
    if (m_sizeKnown) m_left -= got;
    if (got != n) m_failed = true;
    return got;
}

// True when the size is unknown, so a true result does not promise that the bytes will arrive.
bool CZEB_Archive::MayHold(uint64_t n) const {
    return !m_sizeKnown || n <= m_left;
}

// Unlike Read, this takes nothing from the stream when the known size shows that n bytes are not
// there.
bool CZEB_Archive::ReadExact(void* data, uint32_t n) {
    if (!MayHold(n)) {
        m_failed = true;
        return false;
    }
    return Read(data, n) == n;
}

bool CZEB_Archive::ReadBlock(std::vector<unsigned char>& out, uint32_t n) {
    out.clear();
    if (!MayHold(n)) {
        m_failed = true;
        return false;
    }
    try {
        if (m_sizeKnown) {
            // MayHold has limited n to the bytes left, so a damaged length cannot ask for more
            // memory than the stream has data.
            out.resize(n);
            return Read(out.data(), n) == n;
        }
        // Of unknown size: read in pieces, so memory grows only with the bytes that really arrive.
        while (out.size() < n) {
            const size_t have = out.size();
            // For n = 150000 the pieces are 65536, 65536 and 18928 bytes.
            const size_t piece = std::min<size_t>(n - have, kUnknownSizeChunk);
            out.resize(have + piece);
            if (Read(out.data() + have, static_cast<uint32_t>(piece)) != piece) return false;
        }
        return true;
    } catch (const std::bad_alloc&) {
        throw CZEB_MemoryException();
    }
}

// The value is 0 after a failed read, so operator>>, which drops the result, never leaves an old
// value behind.
bool CZEB_Archive::ReadInt32(int32_t& value) {
    unsigned char bytes[4];
    value = 0;
    if (!ReadExact(bytes, sizeof bytes)) return false;
    value = static_cast<int32_t>(kernel::LoadU32(bytes));
    return true;
}

bool CZEB_Archive::ReadDouble(double& value) {
    unsigned char bytes[8];
    value = 0.0;
    if (!ReadExact(bytes, sizeof bytes)) return false;
    const uint64_t bits = kernel::LoadU64(bytes);
    // The bit pattern is copied, not converted, so the stored double comes back exactly.
    std::memcpy(&value, &bits, sizeof value);
    return true;
}

CZEB_Archive& CZEB_Archive::operator<<(int32_t value) {
    unsigned char bytes[4];
    kernel::StoreU32(bytes, static_cast<uint32_t>(value));
    Write(bytes, sizeof bytes);
    return *this;
}

CZEB_Archive& CZEB_Archive::operator<<(double value) {
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    unsigned char bytes[8];
    kernel::StoreU64(bytes, bits);
    Write(bytes, sizeof bytes);
    return *this;
}

CZEB_Archive& CZEB_Archive::operator>>(int32_t& value) {
    ReadInt32(value);
    return *this;
}

CZEB_Archive& CZEB_Archive::operator>>(double& value) {
    ReadDouble(value);
    return *this;
}

// The record is a 32-bit count that includes the closing NUL, then the characters and the NUL:
// "abc" is stored as 4 and four bytes, an empty string as 1 and one byte.
bool CZEB_Archive::SerializeString(CZEB_String& text) {
    if (IsStoring()) {
        const int length = text.GetLength();
        *this << static_cast<int32_t>(length + 1);
        Write(text.GetString() != nullptr ? text.GetString() : "", static_cast<uint32_t>(length) + 1);
        return IsOk();
    }
    int32_t n = 0;
    if (!ReadInt32(n)) return false;
    // Even an empty string has its NUL, so a count below 1 is damaged. Testing that first also
    // keeps a negative count out of the unsigned cast.
    if (n < 1 || !MayHold(static_cast<uint32_t>(n))) {
        m_failed = true;
        return false;
    }
    // The record is read into a private block first: the string changes only when the whole record,
    // with its NUL, has arrived.
    std::vector<unsigned char> bytes;
    if (!ReadBlock(bytes, static_cast<uint32_t>(n))) return false;
    if (bytes.back() != '\0') {
        m_failed = true;
        return false;
    }
    // The text ends at the first NUL, so bytes after an earlier NUL in the record are dropped.
    text = CZEB_String(reinterpret_cast<const char*>(bytes.data()));
    return true;
}
