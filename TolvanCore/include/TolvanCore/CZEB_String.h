// CZEB_String: the reference-counted, copy-on-write text type of the core library and the data layer.
// Texts are single-byte ANSI (Windows-1252) characters; ordering and equality are by unsigned byte value.
#pragma once

#include <atomic>
#include <cstdarg>
#include <cstdint>
#include <iosfwd>

class CZEB_Archive;

// The shared representation. A new block starts with count 1 and no buffer. The count is atomic so that
// copies of one text may be held and released on different threads (render threads copy configuration
// strings); the text itself is only written after detaching, so readers of a shared block never race.
struct CZEB_StringData {
    uint32_t capacity = 0;              // bytes allocated for buffer, NUL included; 0 while there is none
    std::atomic<uint32_t> refCount{1};  // handles sharing this block
    char* buffer = nullptr;             // NUL-terminated text, or null for the empty text
};

// A handle to shared text data; copying costs a pointer copy and an atomic increment, and the text is
// duplicated only when a handle that shares it is about to change it.
//
// Thread rules: one CZEB_String object is used by one thread at a time. Different objects that share
// data may live on different threads.
//
// Failures: every allocation that fails throws CZEB_MemoryException (code -2). A failure while Empty()
// attaches fresh data leaves the handle null; a null handle reads as a null text of length 0. Text shared
// with other handles is never damaged by a failed allocation.
//
// Sizes and indexes are int as the stored formats use 32-bit lengths; a text that would grow past
// INT_MAX - 1 bytes throws CZEB_MemoryException instead of wrapping.
class CZEB_String {
  public:
    CZEB_String();
    CZEB_String(const CZEB_String& other);     // shares other's data
    CZEB_String(const char* text);             // NOLINT(google-explicit-constructor): texts convert freely
    CZEB_String(const char* text, int count);  // exactly the first count bytes (caller guarantees them)
    ~CZEB_String();

    CZEB_String& operator=(const CZEB_String& other);  // shares other's data; self-assignment does nothing
    CZEB_String& operator=(const char* text);          // a null pointer leaves the string unchanged

    void Empty();    // releases the data and attaches fresh empty data
    void Release();  // drops this handle's reference; the handle becomes null

    // Access. GetString is null only for a null handle; a string without buffer gives a static "".
    const char* GetString() const;
    operator const char*() const { return GetString(); }  // NOLINT(google-explicit-constructor)
    int GetLength() const;
    bool IsEmpty() const { return GetLength() == 0; }
    char GetAt(int index) const;  // 0 outside 0 .. length - 1
    char operator[](int index) const { return GetAt(index); }

    // A writable buffer of at least size bytes (-1 keeps the current size), detached from other handles.
    // Grows to exactly size bytes when the capacity is short; may return null when there is no buffer
    // and size does not exceed 0. The pointer is valid until the next change of this string.
    char* GetBuffer(int size = -1);
    bool SetAt(int index, char c);  // false outside 0 .. length - 1; c = 0 cuts the text at index

    // Changing the text (each detaches shared data first).
    CZEB_String& operator+=(const CZEB_String& text);
    CZEB_String& operator+=(const char* text);  // null appends nothing
    CZEB_String& operator+=(char c);            // 0 appends nothing
    // Inserts the first count characters of text at pos (clamped to 0 .. length); count below 0 or above
    // strlen(text) means the whole text. Returns the number of characters inserted.
    int Insert(const char* text, int pos, int count = -1);
    int Prepend(const char* text, int count = -1) { return Insert(text, 0, count); }
    // Replaces the first occurrence of oldText (found as by Find(const char*, int)); false when absent.
    bool Replace(const char* oldText, const char* newText, int ignoreCase = 0);
    void SetLength(int length, char fill = ' ');  // cuts, or pads with fill
    // Case and code-page changes use the fixed Windows-1252 / OEM tables, never the process locale.
    void MakeUpper();
    void MakeLower();
    void OemToAnsi();
    void AnsiToOem();
    // Trimming modes: 0 the start, 1 the end, 2 both; any other mode changes nothing.
    void Trim(const char* set, int mode);
    void Trim(int mode = 2);  // tab, LF, VT, FF, CR and blank
    void Trim(char c, int mode);

    // printf-like formatting into this string; returns the number of characters written (0 on a format
    // the C library rejects, leaving the text empty). The buffer gets EstimateFormatLength bytes, or
    // exactly the output's size when that is larger, so the output never exceeds it. Conversions use the
    // "C" locale whatever the process locale is: a French desktop still writes "1.5".
    // '%ld' takes a long (64-bit here): pass int32_t values with '%d'. The compiler checks the arguments.
    int Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
    int FormatV(const char* format, va_list args) __attribute__((format(printf, 2, 0)));
    // The buffer estimate of Format: 1 for the NUL, then per conversion as its type allows (32 for an
    // integer or pointer, 128 for a floating-point number, the text's length for '%s', widened to the
    // width and precision). Walks a copy of args; stops at positional arguments ('%1$d').
    static int EstimateFormatLength(const char* format, va_list args);

    // Copies of parts.
    CZEB_String Left(int count) const;
    CZEB_String Mid(int start, int count = -1) const;  // empty when start is outside 0 .. length - 1
    CZEB_String Right(int count) const;                // Mid(length - count); empty when count > length

    // Search; each returns an index or -1 (always -1 in an empty string). The flags run opposite ways:
    // for a text a NON-ZERO flag ignores case, for a character and for FindOneOf a ZERO flag does.
    int Find(const char* text, int ignoreCase = 0) const;  // an empty text is found at 0
    int Find(char c, int matchCase = 1, int reverse = 0) const;
    int FindOneOf(const char* set, int matchCase = 1, int reverse = 0) const;

    // -1, 0 or 1 in unsigned byte order, the NUL taking part (a proper prefix orders first); -1 for a
    // null handle, 1 for a null text. Ignoring case compares upper-cased copies, so '_' orders after 'a'.
    int Compare(const char* text, int ignoreCase = 0) const;
    bool operator==(const CZEB_String& other) const { return Compare(other.GetString()) == 0; }
    bool operator==(const char* text) const { return Compare(text) == 0; }
    bool operator!=(const CZEB_String& other) const { return !(*this == other); }
    bool operator!=(const char* text) const { return !(*this == text); }
    bool operator<(const CZEB_String& other) const { return Compare(other.GetString()) < 0; }
    bool operator<(const char* text) const { return Compare(text) < 0; }
    bool operator<=(const char* text) const { return Compare(text) <= 0; }
    bool operator>=(const char* text) const { return Compare(text) >= 0; }

    // Stores or loads the string record of the property archive (i32 length + 1, the text, its NUL),
    // as CZEB_Archive::SerializeString; false when the archive failed or refused the record.
    bool Serialize(CZEB_Archive& ar);

    // Inspection of the representation (tests and diagnostics): 0 for a null handle.
    uint32_t GetRefCount() const;
    uint32_t GetCapacity() const;

  private:
    static CZEB_StringData* NewData();  // throws CZEB_MemoryException
    void AppendBytes(const char* bytes, int count);
    void CopyFrom(const char* text, int count);

    CZEB_StringData* m_data;
};

CZEB_String operator+(const CZEB_String& a, const CZEB_String& b);

// Writes the length as an unsigned decimal number immediately followed by the text ('abc' writes "3abc").
std::ostream& operator<<(std::ostream& os, const CZEB_String& s);
