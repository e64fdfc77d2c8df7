// The buffered raw-byte archive over a standard stream in which property bags (query files ".qry" and
// every other stored bag) are kept. One archive serves one pass in one direction: stores gather in a
// write buffer, loads read straight from the stream and treat its bytes as hostile.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <vector>

class CZEB_String;

// Layout of the stream: a 4-byte header word (written as 0, read and ignored), then the root node
// record. Integers are little-endian two's complement, doubles IEEE 754 binary64 little-endian, with no
// padding anywhere. A string record is an i32 n = length + 1 followed by n bytes, the last one a NUL.
class CZEB_Archive {
  public:
    static constexpr int32_t kLoad = 0;
    static constexpr int32_t kStore = 1;
    static constexpr uint32_t kDefaultBufferSize = 4096;
    // The deepest node nesting that is stored or loaded; deeper trees are refused in both directions
    // so that a hostile file cannot exhaust the stack.
    static constexpr int kMaxNodeDepth = 256;

    // The stream must outlive the archive. Store mode writes to its output side, starting at its
    // current position; load mode reads from its input side, and reads the header word at once.
    // Throws CZEB_MemoryException when the write buffer cannot be allocated.
    CZEB_Archive(std::iostream& stream, int32_t mode, uint32_t bufferSize = kDefaultBufferSize);
    // Flushes (store mode); a caller that must know whether the bytes arrived calls Flush first.
    ~CZEB_Archive();
    CZEB_Archive(const CZEB_Archive&) = delete;
    CZEB_Archive& operator=(const CZEB_Archive&) = delete;

    bool IsStoring() const { return m_mode == kStore; }
    bool IsLoading() const { return m_mode != kStore; }

    // The header word: read from the stream the first time (load mode), 0 when storing.
    uint32_t ReadHeader();

    // Store mode only (else 0). The first bytes are preceded by the header word. Returns n.
    uint32_t Write(const void* data, uint32_t n);
    // Load mode only (else 0). Reads up to n bytes; returns the number read. A short read marks the
    // archive failed.
    uint32_t Read(void* data, uint32_t n);
    // Store mode: writes the buffered bytes and flushes the stream; true only when every byte written
    // through this archive reached the stream without error. Load mode: false.
    bool Flush();

    // 4- and 8-byte values. A failed read leaves the destination 0 and marks the archive failed.
    CZEB_Archive& operator<<(int32_t value);
    CZEB_Archive& operator<<(double value);
    CZEB_Archive& operator>>(int32_t& value);
    CZEB_Archive& operator>>(double& value);

    // Checked reads for loaders: false (and the archive failed) when the stream ends first.
    bool ReadInt32(int32_t& value);
    bool ReadDouble(double& value);
    // Reads n bytes only when at least n bytes are known to remain, so that a stated length never makes
    // a loader allocate more than the stream holds.
    bool ReadExact(void* data, uint32_t n);
    // Replaces `out` by the next n bytes, with the same bound; a stream of unknown size is read in
    // pieces, so memory grows only with the bytes that arrive. Throws CZEB_MemoryException when the
    // block cannot be allocated.
    bool ReadBlock(std::vector<unsigned char>& out, uint32_t n);
    // True when n more bytes may remain: always for a stream whose size is unknown (one that cannot
    // seek); for the others, n does not exceed what is left.
    bool MayHold(uint64_t n) const;

    // The string record in either direction. Loading refuses (false, string unchanged) a length below 1,
    // a length beyond the bytes left, and a record whose last byte is not a NUL; the text ends at the
    // first NUL. Storing writes the text and its NUL.
    bool SerializeString(CZEB_String& text);

    // False once a read fell short, a record was refused, or (store mode) the stream reported an error.
    bool IsOk() const { return !m_failed; }
    // Marks the archive failed; loaders call it when a record breaks the format.
    void SetFailed() { m_failed = true; }

  private:
    bool WriteHeaderOnce();
    bool WriteToStream(const void* data, uint64_t n);

    const int32_t m_mode;
    const uint32_t m_bufferSize;
    uint32_t m_used = 0;
    std::unique_ptr<char[]> m_buffer;  // store mode only
    std::iostream& m_stream;
    bool m_headerDone = false;
    uint32_t m_header = 0;
    bool m_failed = false;
    bool m_sizeKnown = false;  // load mode: the stream could seek, so m_left is exact
    uint64_t m_left = 0;       // load mode: bytes between the read position and the end
};
