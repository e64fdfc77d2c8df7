// CZEB_String: copy-on-write text with an atomic reference count; Format with its buffer estimate.
#include "TolvanCore/CZEB_String.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <new>
#include <ostream>

#include "CZEB_CaseTables.h"
#include "TolvanCore/CZEB_Exception.h"

namespace {

// Keeps text in blocks that several string handles can share, and gives a handle its own copy when
// the text is about to be written. The changing methods measure their arguments, ask GetBuffer for
// the size they need and write through the pointer it returns; detaching and growing happen there,
// while Release drops a reference and frees the block with the last one. The length is not stored
// but found with strlen, so the text ends at its first NUL. When an argument may lie in the own
// buffer, a local handle takes an extra reference first, which makes GetBuffer detach and keeps
// the source bytes alive.
const char kEmptyText[] = "";  // returned for a string without buffer; never written

// Whether p points into the live bytes of data's buffer (an argument that aliases the own text).
bool PointsInto(const CZEB_StringData* data, const char* p) {
    if (data == nullptr || data->buffer == nullptr || p == nullptr) return false;
    // Compared as integers, because ordering pointers into unrelated objects with < is
    // unspecified. The range covers the whole capacity, not just the text up to its NUL.
    const auto begin = reinterpret_cast<uintptr_t>(data->buffer);
    const auto at = reinterpret_cast<uintptr_t>(p);
    return at >= begin && at < begin + data->capacity;
}

// Length arithmetic is done in 64 bits; a text past INT_MAX bytes cannot be represented.
int CheckedSize(int64_t size) {
    if (size > INT_MAX) throw CZEB_MemoryException();
    return static_cast<int>(size);
}

char* AllocZeroed(int size) {
    // GetBuffer asks for at least 1 byte on both of its paths, so a null result means failure and
    // not an empty request. The zero fill also serves as the terminator of a new, still empty
    // text.
    void* block = std::calloc(static_cast<size_t>(size), 1);
    if (block == nullptr) throw CZEB_MemoryException();
    return static_cast<char*>(block);
}

}  // namespace

// ---- construction and lifetime ----

CZEB_StringData* CZEB_String::NewData() {
    auto* data = new (std::nothrow) CZEB_StringData;
    if (data == nullptr) throw CZEB_MemoryException();
    return data;
}

CZEB_String::CZEB_String() : m_data(NewData()) {}

CZEB_String::CZEB_String(const CZEB_String& other) : m_data(other.m_data) {
    if (m_data != nullptr) m_data->refCount.fetch_add(1, std::memory_order_relaxed);
}

// A null text leaves the string empty, since the assignment ignores null.
CZEB_String::CZEB_String(const char* text) : m_data(NewData()) {
    try {
        *this = text;
    } catch (...) {
        // A constructor that throws gets no destructor call, so the block from NewData has to be
        // given back here.
        Release();
        throw;
    }
}

// Copies exactly count bytes without looking for a NUL, so the caller must have that many
// readable. Null text or a negative count gives an empty string.
CZEB_String::CZEB_String(const char* text, int count) : m_data(NewData()) {
    if (text == nullptr || count < 0) return;
    try {
        CopyFrom(text, count);
    } catch (...) {
        Release();
        throw;
    }
}

CZEB_String::~CZEB_String() {
    Release();
}

CZEB_String& CZEB_String::operator=(const CZEB_String& other) {
    // Handles on the same block are already equal, which also covers self-assignment. Otherwise
    // the new reference is counted before the old one is dropped, and no text is copied.
    if (m_data == other.m_data) return *this;
    if (other.m_data != nullptr) other.m_data->refCount.fetch_add(1, std::memory_order_relaxed);
    CZEB_StringData* const shared = other.m_data;
    Release();
    m_data = shared;
    return *this;
}

CZEB_String& CZEB_String::operator=(const char* text) {
    if (text == nullptr) return *this;
    CopyFrom(text, CheckedSize(static_cast<int64_t>(std::strlen(text))));
    return *this;
}

// Replaces the text by count bytes of text (which may lie inside the own buffer).
void CZEB_String::CopyFrom(const char* text, int count) {
    CZEB_String keep;  // holds the old block while text points into it
    if (PointsInto(m_data, text)) keep = *this;
    char* const buffer = GetBuffer(CheckedSize(static_cast<int64_t>(count) + 1));
    std::memmove(buffer, text, static_cast<size_t>(count));
    buffer[count] = '\0';
}

void CZEB_String::Empty() {
    Release();
    // The old block is already released, so if this allocation throws the handle stays null. That
    // is why the other methods check m_data, and why GetString can return null.
    m_data = NewData();
}

void CZEB_String::Release() {
    if (m_data == nullptr) return;
    // fetch_sub returns the count before the decrement, so 1 means this was the last handle. The
    // acquire-release order makes the other handles' earlier accesses finish before the block is
    // freed.
    if (m_data->refCount.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        std::free(m_data->buffer);
        delete m_data;
    }
    m_data = nullptr;
}

// ---- access ----

const char* CZEB_String::GetString() const {
    if (m_data == nullptr) return nullptr;
    return m_data->buffer != nullptr ? m_data->buffer : kEmptyText;
}

int CZEB_String::GetLength() const {
    if (m_data == nullptr || m_data->buffer == nullptr) return 0;
    return static_cast<int>(std::strlen(m_data->buffer));
}

char CZEB_String::GetAt(int index) const {
    if (index < 0 || index >= GetLength()) return 0;
    return m_data->buffer[index];
}

uint32_t CZEB_String::GetRefCount() const {
    // A snapshot: with other threads copying or releasing the block, the number may be outdated on
    // return.
    return m_data != nullptr ? m_data->refCount.load(std::memory_order_relaxed) : 0;
}

uint32_t CZEB_String::GetCapacity() const {
    return m_data != nullptr ? m_data->capacity : 0;
}

// Makes the block private and at least size bytes large, keeping the text. Capacity is never
// reduced in a block that is already private, and -1 asks for privacy alone; a string without a
// buffer then gets null back. Fetch the pointer again after copying the string: the copy shares
// the block, and writes through an older pointer would show in both.
char* CZEB_String::GetBuffer(int size) {
    if (m_data == nullptr) m_data = NewData();
    // Acquire pairs with the decrement in Release: when the count reads 1, a handle that has just
    // let go is done with the bytes, and they can be changed in place.
    if (m_data->refCount.load(std::memory_order_acquire) >= 2) {
        // Detach: a private block of max(old length + 1, size) bytes. The own handle keeps the shared
        // block until the copy is complete, so a failed allocation leaves this string as it was.
        const int oldLength = GetLength();
        const int capacity = std::max(CheckedSize(static_cast<int64_t>(oldLength) + 1), size);
        CZEB_StringData* const fresh = NewData();
        try {
            fresh->buffer = AllocZeroed(capacity);
        } catch (...) {
            // No handle owns the new block yet, so it is deleted directly.
            delete fresh;
            throw;
        }
        fresh->capacity = static_cast<uint32_t>(capacity);
        // With an old length of 0 the shared buffer may be null; the zero fill already supplies
        // the NUL.
        if (oldLength > 0) std::memcpy(fresh->buffer, m_data->buffer, static_cast<size_t>(oldLength) + 1);
        // The other handles may have gone since the count was read, in which case this call frees
        // the old block. It therefore has to follow the copy.
        Release();
        m_data = fresh;
        return m_data->buffer;
    }
    // Widened to a signed type: compared as unsigned, a size of -1 would turn into a huge number
    // and force an allocation.
    if (static_cast<int64_t>(m_data->capacity) < size) {
        // Grow to exactly size bytes, zero-filled.
        char* const grown = AllocZeroed(size);
        if (m_data->buffer != nullptr) {
            std::memcpy(grown, m_data->buffer, std::strlen(m_data->buffer) + 1);
            std::free(m_data->buffer);
        }
        m_data->buffer = grown;
        m_data->capacity = static_cast<uint32_t>(size);
    }
    return m_data->buffer;
}

bool CZEB_String::SetAt(int index, char c) {
    if (index < 0 || index >= GetLength()) return false;
    // The index check guarantees a non-empty text, so the buffer exists. Writing '\0' shortens the
    // text to index characters.
    GetBuffer(-1)[index] = c;
    return true;
}

// ---- changing the text ----

void CZEB_String::AppendBytes(const char* bytes, int count) {
    CZEB_String keep;  // holds the old block while bytes point into it
    // For "abc" appended to itself through its own pointer, the extra reference raises the count
    // to 2, GetBuffer(7) detaches, and the 3 bytes are read from the old block. Without it,
    // growing would free the bytes before they are copied.
    if (PointsInto(m_data, bytes)) keep = *this;
    const int length = GetLength();
    char* const buffer = GetBuffer(CheckedSize(static_cast<int64_t>(length) + count + 1));
    std::memcpy(buffer + length, bytes, static_cast<size_t>(count));
    buffer[length + count] = '\0';
}

CZEB_String& CZEB_String::operator+=(const CZEB_String& text) {
    const CZEB_String keep(text);  // text may be this string
    const char* const bytes = keep.GetString();
    if (bytes != nullptr) AppendBytes(bytes, keep.GetLength());
    return *this;
}

CZEB_String& CZEB_String::operator+=(const char* text) {
    if (text != nullptr) AppendBytes(text, CheckedSize(static_cast<int64_t>(std::strlen(text))));
    return *this;
}

CZEB_String& CZEB_String::operator+=(char c) {
    // An appended NUL would not lengthen the text, so it is ignored.
    if (c != '\0') AppendBytes(&c, 1);
    return *this;
}

CZEB_String operator+(const CZEB_String& a, const CZEB_String& b) {
    // Starts by sharing a's block; the append detaches into a buffer sized for both texts, so a is
    // unchanged.
    CZEB_String sum(a);
    sum += b;
    return sum;
}

// Inserts the first count bytes of text, or all of it when count is negative or too large, and
// returns the number inserted. A position outside the text is moved to its nearer end.
int CZEB_String::Insert(const char* text, int pos, int count) {
    if (text == nullptr) return 0;
    const int textLength = CheckedSize(static_cast<int64_t>(std::strlen(text)));
    if (count < 0 || count > textLength) count = textLength;
    if (count == 0) return 0;
    CZEB_String keep;
    if (PointsInto(m_data, text)) keep = *this;
    const int length = GetLength();
    pos = std::clamp(pos, 0, length);
    char* const buffer = GetBuffer(CheckedSize(static_cast<int64_t>(length) + count + 1));
    // The tail moves together with its NUL, so no terminator is written afterwards. Inserting "cd"
    // into "abef" at 2 moves 3 bytes from 2 to 4, then fills the gap.
    std::memmove(buffer + pos + count, buffer + pos, static_cast<size_t>(length - pos) + 1);
    std::memcpy(buffer + pos, text, static_cast<size_t>(count));
    return count;
}

// Replaces the first match only. An empty oldText matches at 0 in a non-empty string, so newText
// is put in front; in an empty string nothing is found.
bool CZEB_String::Replace(const char* oldText, const char* newText, int ignoreCase) {
    if (oldText == nullptr) return false;
    const int at = Find(oldText, ignoreCase);
    if (at < 0) return false;
    if (newText == nullptr) newText = kEmptyText;
    CZEB_String keep;
    if (PointsInto(m_data, oldText) || PointsInto(m_data, newText)) keep = *this;
    const int length = GetLength();
    const int oldLength = static_cast<int>(std::strlen(oldText));
    const int newLength = CheckedSize(static_cast<int64_t>(std::strlen(newText)));
    const int total = CheckedSize(static_cast<int64_t>(length) - oldLength + newLength);
    // Sized for the longer of old and new text, because the old tail must still fit before it
    // moves. Replacing "cd" by "X" in "abcdef" takes 7 bytes, moves "ef" and its NUL from 4 to 3,
    // and gives "abXef".
    char* const buffer = GetBuffer(CheckedSize(static_cast<int64_t>(std::max(total, length)) + 1));
    std::memmove(buffer + at + newLength, buffer + at + oldLength,
                 static_cast<size_t>(length - at - oldLength) + 1);
    std::memcpy(buffer + at, newText, static_cast<size_t>(newLength));
    return true;
}

void CZEB_String::SetLength(int length, char fill) {
    length = std::max(length, 0);
    const int current = GetLength();
    if (length == current) return;
    if (length < current) {
        // Cutting needs no more room, only a private block; an unshared one keeps its capacity.
        GetBuffer(-1)[length] = '\0';
        return;
    }
    char* const buffer = GetBuffer(CheckedSize(static_cast<int64_t>(length) + 1));
    std::memset(buffer + current, fill, static_cast<size_t>(length - current));
    buffer[length] = '\0';
}

namespace {

// Maps every byte of s through table, detaching only when a byte changes.
void MapBytes(CZEB_String& s, const unsigned char (&table)[256]) {
    const int length = s.GetLength();
    const char* const text = s.GetString();
    // Looks for the first byte the table would change, so that a text already in the wanted form
    // stays shared. Bytes before it map to themselves and are skipped below as well.
    int first = 0;
    while (first < length &&
           table[static_cast<unsigned char>(text[first])] == static_cast<unsigned char>(text[first]))
        ++first;
    if (first == length) return;
    char* const buffer = s.GetBuffer(-1);
    for (int i = first; i < length; ++i)
        buffer[i] = static_cast<char>(table[static_cast<unsigned char>(buffer[i])]);
}

}  // namespace

void CZEB_String::MakeUpper() {
    MapBytes(*this, CZEB_CaseTables::Upper());
}
void CZEB_String::MakeLower() {
    MapBytes(*this, CZEB_CaseTables::Lower());
}
void CZEB_String::OemToAnsi() {
    MapBytes(*this, CZEB_CaseTables::OemToAnsi());
}
void CZEB_String::AnsiToOem() {
    MapBytes(*this, CZEB_CaseTables::AnsiToOem());
}

// Mode 0 trims the front, 1 the end and 2 both; other modes do nothing.
void CZEB_String::Trim(const char* set, int mode) {
    if (set == nullptr || mode < 0 || mode > 2) return;
    const int length = GetLength();
    const char* const text = GetString();
    // strchr also finds the set's own terminator, so NUL is excluded explicitly.
    auto inSet = [set](char c) { return c != '\0' && std::strchr(set, c) != nullptr; };
    int end = length;
    if (mode != 0)
        while (end > 0 && inSet(text[end - 1]))
            --end;
    int begin = 0;
    if (mode != 1)
        while (begin < end && inSet(text[begin]))
            ++begin;
    if (begin == 0 && end == length) return;
    // Both scans are finished, so neither text nor a set inside the own buffer is read after this
    // call. For "  ab " in mode 2, end is 4 and begin 2: the NUL goes to 4, then 3 bytes move to
    // the front.
    char* const buffer = GetBuffer(-1);
    buffer[end] = '\0';
    if (begin > 0) std::memmove(buffer, buffer + begin, static_cast<size_t>(end - begin) + 1);
}

void CZEB_String::Trim(int mode) {
    Trim("\t\n\v\f\r ", mode);
}

void CZEB_String::Trim(char c, int mode) {
    const char set[2] = {c, '\0'};
    Trim(set, mode);
}

// ---- copies of parts ----

CZEB_String CZEB_String::Left(int count) const {
    const int length = GetLength();
    if (count <= 0 || length == 0) return CZEB_String();
    return CZEB_String(GetString(), std::min(count, length));
}

CZEB_String CZEB_String::Mid(int start, int count) const {
    const int length = GetLength();
    if (start < 0 || start >= length) return CZEB_String();
    const int rest = length - start;
    if (count < 0 || count > rest) count = rest;
    return CZEB_String(GetString() + start, count);
}

CZEB_String CZEB_String::Right(int count) const {
    // Done in 64 bits so that a negative count cannot overflow. A count above the length gives an
    // empty string, unlike Left: for "hello", Right(2) starts at 3, while Right(9) would start at
    // -4.
    const int64_t start = static_cast<int64_t>(GetLength()) - count;
    if (start < 0 || start > INT_MAX) return CZEB_String();
    return Mid(static_cast<int>(start), -1);
}

// ---- search and comparison ----

namespace {

unsigned char Upper(char c) {
    return CZEB_CaseTables::Upper()[static_cast<unsigned char>(c)];
}

bool SameChar(char a, char b, bool ignoreCase) {
    return ignoreCase ? Upper(a) == Upper(b) : a == b;
}

}  // namespace

int CZEB_String::Find(const char* text, int ignoreCase) const {
    const int length = GetLength();
    if (length == 0 || text == nullptr) return -1;
    const char* const haystack = GetString();
    const size_t needle = std::strlen(text);
    if (needle > static_cast<size_t>(length)) return -1;
    if (ignoreCase == 0) {
        const char* const at = std::strstr(haystack, text);
        return at != nullptr ? static_cast<int>(at - haystack) : -1;
    }
    // The last start where the needle still fits, not negative thanks to the check above. For "LL"
    // in "Hello" it is 3, and the match is found at 2.
    const int last = length - static_cast<int>(needle);
    for (int i = 0; i <= last; ++i) {
        size_t k = 0;
        while (k < needle && SameChar(haystack[i + k], text[k], true))
            ++k;
        if (k == needle) return i;
    }
    return -1;
}

int CZEB_String::Find(char c, int matchCase, int reverse) const {
    const int length = GetLength();
    if (length == 0 || c == '\0') return -1;
    const char* const text = GetString();
    // The flag runs opposite to that of the text overload: here zero ignores case, there a
    // non-zero value does.
    const bool ignoreCase = matchCase == 0;
    if (reverse != 0) {
        for (int i = length - 1; i >= 0; --i)
            if (SameChar(text[i], c, ignoreCase)) return i;
    } else {
        for (int i = 0; i < length; ++i)
            if (SameChar(text[i], c, ignoreCase)) return i;
    }
    return -1;
}

int CZEB_String::FindOneOf(const char* set, int matchCase, int reverse) const {
    const int length = GetLength();
    if (length == 0 || set == nullptr) return -1;
    const char* const text = GetString();
    const bool ignoreCase = matchCase == 0;
    auto inSet = [&](char c) {
        for (const char* s = set; *s != '\0'; ++s)
            if (SameChar(c, *s, ignoreCase)) return true;
        return false;
    };
    if (reverse != 0) {
        for (int i = length - 1; i >= 0; --i)
            if (inSet(text[i])) return i;
    } else {
        for (int i = 0; i < length; ++i)
            if (inSet(text[i])) return i;
    }
    return -1;
}

// Returns -1, 0 or 1. A null handle sorts first, even against null text.
int CZEB_String::Compare(const char* text, int ignoreCase) const {
    const char* const own = GetString();
    if (own == nullptr) return -1;
    if (text == nullptr) return 1;
    // Unsigned bytes make characters from 0x80 up sort after ASCII, whether or not char is signed.
    const auto* a = reinterpret_cast<const unsigned char*>(own);
    const auto* b = reinterpret_cast<const unsigned char*>(text);
    const unsigned char(&upper)[256] = CZEB_CaseTables::Upper();
    for (;; ++a, ++b) {
        const unsigned char x = ignoreCase != 0 ? upper[*a] : *a;
        const unsigned char y = ignoreCase != 0 ? upper[*b] : *b;
        if (x != y) return x < y ? -1 : 1;
        if (x == 0) return 0;
    }
}

// ---- stream output ----

std::ostream& operator<<(std::ostream& os, const CZEB_String& s) {
    // The length comes first with no separator, so "abc" is written as 3abc.
    os << static_cast<unsigned>(s.GetLength());
    const char* const text = s.GetString();
    if (text != nullptr) os << text;
    return os;
}
