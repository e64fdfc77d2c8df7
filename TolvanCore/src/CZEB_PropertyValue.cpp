// The five property value arrays: conversions, diagnostic dumps and their archive payloads.
#include "TolvanCore/CZEB_PropertyValue.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <ostream>

#include "TolvanCore/CZEB_Archive.h"
#include "TolvanCore/CZEB_Exception.h"
#include "kernel/Arithmetic.h"
#include "kernel/NumberText.h"

namespace {

// The smallest stored size of one element of each type: a loader refuses a count that the bytes left
// cannot hold before it reads a single element.
constexpr uint32_t kMinStringElement = 5;  // length word and the NUL
constexpr uint32_t kMinBlobElement = 4;    // length word
// One lower bound serves both number types. It need not be exact: a count that passes and is still
// too large fails when an element cannot be read.
constexpr uint32_t kMinNumberElement = 4;

// Reads the element count of a payload: refused when negative or more than the bytes left can hold.
bool ReadCount(CZEB_Archive& ar, uint32_t minElementSize, int32_t& count) {
    if (!ar.ReadInt32(count)) return false;
    // The negative test must come before the cast to unsigned. A count of 1000 with 5-byte
    // elements needs 5000 bytes left, worked out in 64 bits so that it cannot wrap.
    if (count < 0 || !ar.MayHold(static_cast<uint64_t>(count) * minElementSize)) {
        ar.SetFailed();
        return false;
    }
    return true;
}

// These overloads let SerializeItems read its element type without a branch; a new number type
// needs one of its own.
bool ReadElement(CZEB_Archive& ar, int32_t& value) {
    return ar.ReadInt32(value);
}
bool ReadElement(CZEB_Archive& ar, double& value) {
    return ar.ReadDouble(value);
}

CZEB_String Decimal(int32_t value) {
    return CZEB_String(kernel::_ltoa(value, 10).c_str());
}

// Room for the elements of a count that the bytes left can hold, capped because a stream of unknown
// size cannot tell; beyond the cap the array grows as elements really arrive.
template <class T>
void Reserve(std::vector<T>& items, int32_t count) {
    constexpr int32_t kReserveCap = 4096;
    try {
        // The count must not be negative, which ReadCount has ensured, or the cast would ask for a
        // huge size. A count of 1000000 reserves 4096 places.
        items.reserve(static_cast<size_t>(std::min(count, kReserveCap)));
    } catch (const std::bad_alloc&) {
        throw CZEB_MemoryException();
    }
}

// Appends the loaded elements only when the whole payload has arrived.
template <class T>
void AppendAll(std::vector<T>& to, std::vector<T>& loaded) {
    try {
        // All the room is taken before the first element moves, so running out of memory here
        // leaves the target array unchanged, and the loop below does not reallocate it.
        to.reserve(to.size() + loaded.size());
    } catch (const std::bad_alloc&) {
        throw CZEB_MemoryException();
    }
    for (auto& item : loaded)
        to.push_back(std::move(item));
}

void DumpBlock(std::ostream& os, const CZEB_Blob& block) {
    constexpr size_t kPerLine = 16;
    // Two hex digits, a blank and the closing NUL.
    char hex[4];
    for (size_t line = 0; line < block.size(); line += kPerLine) {
        const size_t end = std::min(block.size(), line + kPerLine);
        // Runs over the full 16 columns even on a short line, so the text column stays aligned: a
        // block of 20 bytes gives one full line, then one with 4 bytes and 12 blanks of the same
        // width.
        for (size_t i = line; i < line + kPerLine; ++i) {
            if (i < end) {
                std::snprintf(hex, sizeof hex, "%02x ", block[i]);
                os << hex;
            } else {
                os << "   ";
            }
            // An extra gap after the eighth column splits the line in halves; short lines get it
            // too, for the same alignment.
            if (i - line == 7) os << ' ';
        }
        for (size_t i = line; i < end; ++i) {
            // Unsigned, so bytes from 0x80 up do not turn negative in the comparison. Only 0x20 to
            // 0x7e are printed as they are.
            const unsigned char c = block[i];
            os << (c >= 0x20 && c < 0x7f ? static_cast<char>(c) : '.');
        }
        os << '\n';
    }
}

}  // namespace

// Gives an empty value for a stored type number, ready to be filled by Serialize. An unknown
// number gives null, which LoadRecord treats as a broken record.
std::unique_ptr<CZEB_PropertyValue> CZEB_PropertyValue::Create(int32_t type) {
    switch (type) {
        case kStrings:
            return std::make_unique<CZEB_StringArrayValue>();
        case kBlobs:
            return std::make_unique<CZEB_BlobArrayValue>();
        case kLongs:
            return std::make_unique<CZEB_LongArrayValue>();
        case kDoubles:
            return std::make_unique<CZEB_DoubleArrayValue>();
        case kBools:
            return std::make_unique<CZEB_BoolArrayValue>();
        default:
            return nullptr;
    }
}

// ---- strings

CZEB_StringArrayValue::CZEB_StringArrayValue(const CZEB_String* values, int32_t count) {
    // Null or a count below 1 gives an empty array, so the pointer arithmetic below sees only a
    // real range.
    if (values == nullptr || count < 1) return;
    m_items.assign(values, values + count);
}

void CZEB_StringArrayValue::Dump(std::ostream& os) const {
    for (size_t i = 0; i < m_items.size(); ++i)
        os << (i ? ", " : "") << m_items[i];
}

// Writes the count and then the strings. Loading appends to the elements already present, and only
// after every string has been read, so a short payload leaves the array as it was.
bool CZEB_StringArrayValue::Serialize(CZEB_Archive& ar) {
    if (ar.IsStoring()) {
        ar << GetCount();
        for (auto& item : m_items)
            ar.SerializeString(item);
        return ar.IsOk();
    }
    int32_t count = 0;
    if (!ReadCount(ar, kMinStringElement, count)) return false;
    std::vector<CZEB_String> loaded;
    Reserve(loaded, count);
    for (int32_t i = 0; i < count; ++i) {
        CZEB_String item;
        if (!ar.SerializeString(item)) return false;
        loaded.push_back(item);
    }
    AppendAll(m_items, loaded);
    return true;
}

CZEB_String CZEB_StringArrayValue::GetString(int32_t index) const {
    return IsIndex(index) ? m_items[static_cast<size_t>(index)] : CZEB_String();
}

// Points into the stored string, so it is valid only while that element is unchanged. An index out
// of range gives null.
const char* CZEB_StringArrayValue::GetText(int32_t index) const {
    return IsIndex(index) ? m_items[static_cast<size_t>(index)].GetString() : nullptr;
}

int32_t CZEB_StringArrayValue::GetLong(int32_t index) const {
    return kernel::atoi(GetText(index));
}

double CZEB_StringArrayValue::GetDouble(int32_t index) const {
    return kernel::atof(GetText(index));
}

// Text counts as true by its number, not by its wording: "7" gives 1 and "0" gives 0.
int32_t CZEB_StringArrayValue::GetBool(int32_t index) const {
    return kernel::atoi(GetText(index)) != 0;
}

// Copies through the copy constructor, so the caller owns an array independent of this one.
std::unique_ptr<CZEB_PropertyValue> CZEB_StringArrayValue::Clone() const {
    return std::make_unique<CZEB_StringArrayValue>(*this);
}

// ---- byte blocks

void CZEB_BlobArrayValue::Dump(std::ostream& os) const {
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (i) os << ", ";
        // Each block starts on a line of its own, because its dump spans whole lines.
        os << '\n';
        DumpBlock(os, m_items[i]);
    }
}

bool CZEB_BlobArrayValue::Serialize(CZEB_Archive& ar) {
    if (ar.IsStoring()) {
        ar << GetCount();
        for (const auto& block : m_items) {
            // Each block has its own length word ahead of its bytes; an empty block is just the
            // word 0.
            ar << static_cast<int32_t>(block.size());
            ar.Write(block.data(), static_cast<uint32_t>(block.size()));
        }
        return ar.IsOk();
    }
    int32_t count = 0;
    if (!ReadCount(ar, kMinBlobElement, count)) return false;
    std::vector<CZEB_Blob> loaded;
    Reserve(loaded, count);
    for (int32_t i = 0; i < count; ++i) {
        // The block is created inside the vector and filled in place, which saves copying its
        // bytes afterwards.
        CZEB_Blob& block = loaded.emplace_back();
        int32_t length = 0;
        if (!ar.ReadInt32(length)) return false;
        // Must precede the cast below, where -1 would become 4294967295.
        if (length < 0) {
            ar.SetFailed();
            return false;
        }
        if (!ar.ReadBlock(block, static_cast<uint32_t>(length))) return false;
    }
    AppendAll(m_items, loaded);
    return true;
}

// Byte blocks have no text or number form, so this and the numeric getters give empty or zero for
// any index. The bytes are reached through GetText.
CZEB_String CZEB_BlobArrayValue::GetString(int32_t /*index*/) const {
    return CZEB_String();
}

// Gives the raw bytes of the block. Neither a closing NUL nor the length comes with them, so they
// must not be treated as a C string. An empty block gives null, like an index out of range.
const char* CZEB_BlobArrayValue::GetText(int32_t index) const {
    if (!IsIndex(index)) return nullptr;
    const CZEB_Blob& block = m_items[static_cast<size_t>(index)];
    return block.empty() ? nullptr : reinterpret_cast<const char*>(block.data());
}

int32_t CZEB_BlobArrayValue::GetLong(int32_t /*index*/) const {
    return 0;
}

double CZEB_BlobArrayValue::GetDouble(int32_t /*index*/) const {
    return 0.0;
}

int32_t CZEB_BlobArrayValue::GetBool(int32_t /*index*/) const {
    return 0;
}

std::unique_ptr<CZEB_PropertyValue> CZEB_BlobArrayValue::Clone() const {
    return std::make_unique<CZEB_BlobArrayValue>(*this);
}

// ---- numbers

template <class T>
CZEB_NumberArrayValue<T>::CZEB_NumberArrayValue(const T* values, int32_t count) {
    if (values == nullptr || count < 1) return;
    m_items.assign(values, values + count);
}

// The text is made on demand and kept in m_text, so the pointer holds only until the next GetText
// call on this object, whatever its index. Copy the text before asking for a second element.
template <class T>
const char* CZEB_NumberArrayValue<T>::GetText(int32_t index) const {
    if (!IsIndex(index)) return nullptr;
    m_text = GetString(index);
    return m_text.GetString();
}

// Shared by the number arrays; the element type picks the matching write operator and ReadElement
// overload. As with the strings, a failed load changes nothing and a complete one appends.
template <class T>
bool CZEB_NumberArrayValue<T>::SerializeItems(CZEB_Archive& ar) {
    if (ar.IsStoring()) {
        ar << GetCount();
        for (const T item : m_items)
            ar << item;
        return ar.IsOk();
    }
    int32_t count = 0;
    if (!ReadCount(ar, kMinNumberElement, count)) return false;
    std::vector<T> loaded;
    Reserve(loaded, count);
    for (int32_t i = 0; i < count; ++i) {
        T item{};
        if (!ReadElement(ar, item)) return false;
        loaded.push_back(item);
    }
    AppendAll(m_items, loaded);
    return true;
}

// The template bodies are in this source file, so other sources can link only against the element
// types instantiated here. Another element type needs a line of its own.
template class CZEB_NumberArrayValue<int32_t>;
template class CZEB_NumberArrayValue<double>;

void CZEB_LongArrayValue::Dump(std::ostream& os) const {
    for (size_t i = 0; i < m_items.size(); ++i)
        os << (i ? ", " : "") << m_items[i];
}

CZEB_String CZEB_LongArrayValue::GetString(int32_t index) const {
    return IsIndex(index) ? Decimal(m_items[static_cast<size_t>(index)]) : CZEB_String();
}

// An index out of range reads as 0, and GetDouble and GetBool inherit that by going through here.
int32_t CZEB_LongArrayValue::GetLong(int32_t index) const {
    return IsIndex(index) ? m_items[static_cast<size_t>(index)] : 0;
}

double CZEB_LongArrayValue::GetDouble(int32_t index) const {
    return GetLong(index);
}

int32_t CZEB_LongArrayValue::GetBool(int32_t index) const {
    return GetLong(index) != 0;
}

std::unique_ptr<CZEB_PropertyValue> CZEB_LongArrayValue::Clone() const {
    return std::make_unique<CZEB_LongArrayValue>(*this);
}

void CZEB_DoubleArrayValue::Dump(std::ostream& os) const {
    for (size_t i = 0; i < m_items.size(); ++i)
        os << (i ? ", " : "") << m_items[i];
}

CZEB_String CZEB_DoubleArrayValue::GetString(int32_t index) const {
    return IsIndex(index) ? CZEB_String(kernel::FormatLf(m_items[static_cast<size_t>(index)]).c_str())
                          : CZEB_String();
}

int32_t CZEB_DoubleArrayValue::GetLong(int32_t index) const {
    // Uses the kernel helper, since in C++ a plain cast of a double beyond the int32 range is
    // undefined.
    return IsIndex(index) ? kernel::TruncateToInt32(m_items[static_cast<size_t>(index)]) : 0;
}

double CZEB_DoubleArrayValue::GetDouble(int32_t index) const {
    return IsIndex(index) ? m_items[static_cast<size_t>(index)] : 0.0;
}

int32_t CZEB_DoubleArrayValue::GetBool(int32_t index) const {
    // Tests the double itself and not its integer form, so 0.5 counts as true.
    return IsIndex(index) && m_items[static_cast<size_t>(index)] != 0.0;
}

std::unique_ptr<CZEB_PropertyValue> CZEB_DoubleArrayValue::Clone() const {
    return std::make_unique<CZEB_DoubleArrayValue>(*this);
}

void CZEB_BoolArrayValue::Dump(std::ostream& os) const {
    for (size_t i = 0; i < m_items.size(); ++i)
        os << (i ? ", " : "") << m_items[i];
}

CZEB_String CZEB_BoolArrayValue::GetString(int32_t index) const {
    return IsIndex(index) ? Decimal(m_items[static_cast<size_t>(index)]) : CZEB_String();
}

int32_t CZEB_BoolArrayValue::GetLong(int32_t index) const {
    return IsIndex(index) ? m_items[static_cast<size_t>(index)] : 0;
}

double CZEB_BoolArrayValue::GetDouble(int32_t index) const {
    return GetLong(index);
}

int32_t CZEB_BoolArrayValue::GetBool(int32_t index) const {
    // Returns the stored number as it is, without the != 0 test that the long array makes.
    return GetLong(index);
}

std::unique_ptr<CZEB_PropertyValue> CZEB_BoolArrayValue::Clone() const {
    return std::make_unique<CZEB_BoolArrayValue>(*this);
}
