// The typed arrays a property node holds by name: texts, byte blocks, 32-bit integers, doubles and
// BOOLs. Each converts its elements to whatever type a reader asks for; numbers and texts convert
// independently of the process locale.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <vector>

#include "TolvanCore/CZEB_String.h"

class CZEB_Archive;

// One element of a byte-block array: its length is the vector's size.
using CZEB_Blob = std::vector<unsigned char>;

// An array value. Indexes are 0-based; an index outside the array reads as an empty string, a null
// text, 0, 0.0 and 0. A value and what it returns belong to the thread that uses its bag.
class CZEB_PropertyValue {
  public:
    // The type numbers, as stored.
    static constexpr int32_t kStrings = 0;
    static constexpr int32_t kBlobs = 1;
    static constexpr int32_t kLongs = 2;
    static constexpr int32_t kDoubles = 3;
    static constexpr int32_t kBools = 4;

    virtual ~CZEB_PropertyValue() = default;

    // Diagnostic text of the elements, separated by ", " (byte blocks as a hexadecimal dump).
    virtual void Dump(std::ostream& os) const = 0;
    // Storing writes the element count and the elements. Loading reads a count and APPENDS that many
    // elements, or on a damaged or truncated record appends none and returns false (the archive is
    // then marked failed). Returns false also when a store met a stream error.
    virtual bool Serialize(CZEB_Archive& ar) = 0;
    virtual int32_t GetType() const = 0;
    virtual int32_t GetCount() const = 0;
    virtual CZEB_String GetString(int32_t index) const = 0;
    // The element as a text. For numbers it is the text of GetString, owned by this value and valid
    // until the value changes, is destroyed or is asked for another GetText; for texts and byte blocks
    // it points into the element itself.
    virtual const char* GetText(int32_t index) const = 0;
    virtual int32_t GetLong(int32_t index) const = 0;
    virtual double GetDouble(int32_t index) const = 0;
    virtual int32_t GetBool(int32_t index) const = 0;
    // A deep copy (byte blocks are copied).
    virtual std::unique_ptr<CZEB_PropertyValue> Clone() const = 0;

    // A new empty value of a stored type number; null for a number outside 0-4.
    static std::unique_ptr<CZEB_PropertyValue> Create(int32_t type);

  protected:
    CZEB_PropertyValue() = default;
    CZEB_PropertyValue(const CZEB_PropertyValue&) = default;
    CZEB_PropertyValue& operator=(const CZEB_PropertyValue&) = default;
    bool IsIndex(int32_t index) const { return index >= 0 && index < GetCount(); }
};

// Type 0. Elements convert with the leading-number rules of the runtime ("' 12x'" reads as 12).
class CZEB_StringArrayValue final : public CZEB_PropertyValue {
  public:
    CZEB_StringArrayValue() = default;
    // A count below 1 gives an empty array; the texts are shared as string copies are.
    CZEB_StringArrayValue(const CZEB_String* values, int32_t count);

    void Dump(std::ostream& os) const override;
    bool Serialize(CZEB_Archive& ar) override;
    int32_t GetType() const override { return kStrings; }
    int32_t GetCount() const override { return static_cast<int32_t>(m_items.size()); }
    CZEB_String GetString(int32_t index) const override;
    const char* GetText(int32_t index) const override;
    int32_t GetLong(int32_t index) const override;
    double GetDouble(int32_t index) const override;
    int32_t GetBool(int32_t index) const override;
    std::unique_ptr<CZEB_PropertyValue> Clone() const override;

    void Append(const CZEB_String& value) { m_items.push_back(value); }
    const std::vector<CZEB_String>& Items() const { return m_items; }

  private:
    std::vector<CZEB_String> m_items;
};

// Type 1. Blocks arrive by loading (or Append); they read as an empty string and as 0, and GetText
// points at the block's bytes (null for an empty block).
class CZEB_BlobArrayValue final : public CZEB_PropertyValue {
  public:
    CZEB_BlobArrayValue() = default;

    void Dump(std::ostream& os) const override;
    bool Serialize(CZEB_Archive& ar) override;
    int32_t GetType() const override { return kBlobs; }
    int32_t GetCount() const override { return static_cast<int32_t>(m_items.size()); }
    CZEB_String GetString(int32_t index) const override;
    const char* GetText(int32_t index) const override;
    int32_t GetLong(int32_t index) const override;
    double GetDouble(int32_t index) const override;
    int32_t GetBool(int32_t index) const override;
    std::unique_ptr<CZEB_PropertyValue> Clone() const override;

    void Append(CZEB_Blob block) { m_items.push_back(std::move(block)); }
    const std::vector<CZEB_Blob>& Items() const { return m_items; }

  private:
    std::vector<CZEB_Blob> m_items;
};

// Common part of the three number arrays: the elements and the text of the last GetText.
template <class T>
class CZEB_NumberArrayValue : public CZEB_PropertyValue {
  public:
    int32_t GetCount() const override { return static_cast<int32_t>(m_items.size()); }
    const char* GetText(int32_t index) const override;

    void Append(T value) { m_items.push_back(value); }
    const std::vector<T>& Items() const { return m_items; }

  protected:
    CZEB_NumberArrayValue() = default;
    CZEB_NumberArrayValue(const T* values, int32_t count);
    CZEB_NumberArrayValue(const CZEB_NumberArrayValue& other)
        : CZEB_PropertyValue(other), m_items(other.m_items) {}
    bool SerializeItems(CZEB_Archive& ar);

    std::vector<T> m_items;
    mutable CZEB_String m_text;  // what the last GetText returned
};

// Type 2: 32-bit signed integers; texts in decimal.
class CZEB_LongArrayValue final : public CZEB_NumberArrayValue<int32_t> {
  public:
    CZEB_LongArrayValue() = default;
    CZEB_LongArrayValue(const int32_t* values, int32_t count) : CZEB_NumberArrayValue(values, count) {}

    void Dump(std::ostream& os) const override;
    bool Serialize(CZEB_Archive& ar) override { return SerializeItems(ar); }
    int32_t GetType() const override { return kLongs; }
    CZEB_String GetString(int32_t index) const override;
    int32_t GetLong(int32_t index) const override;
    double GetDouble(int32_t index) const override;
    int32_t GetBool(int32_t index) const override;
    std::unique_ptr<CZEB_PropertyValue> Clone() const override;
};

// Type 3: doubles; texts with six decimals ("%lf"), integers truncated toward 0 (a value outside the
// 32-bit range, NaN or an infinity reads as INT32_MIN, as kernel::TruncateToInt32 gives it).
class CZEB_DoubleArrayValue final : public CZEB_NumberArrayValue<double> {
  public:
    CZEB_DoubleArrayValue() = default;

    void Dump(std::ostream& os) const override;
    bool Serialize(CZEB_Archive& ar) override { return SerializeItems(ar); }
    int32_t GetType() const override { return kDoubles; }
    CZEB_String GetString(int32_t index) const override;
    int32_t GetLong(int32_t index) const override;
    double GetDouble(int32_t index) const override;
    int32_t GetBool(int32_t index) const override;
    std::unique_ptr<CZEB_PropertyValue> Clone() const override;
};

// Type 4: BOOLs stored unchanged (5 stays 5); GetBool returns the stored value itself.
class CZEB_BoolArrayValue final : public CZEB_NumberArrayValue<int32_t> {
  public:
    CZEB_BoolArrayValue() = default;
    CZEB_BoolArrayValue(const int32_t* values, int32_t count) : CZEB_NumberArrayValue(values, count) {}

    void Dump(std::ostream& os) const override;
    bool Serialize(CZEB_Archive& ar) override { return SerializeItems(ar); }
    int32_t GetType() const override { return kBools; }
    CZEB_String GetString(int32_t index) const override;
    int32_t GetLong(int32_t index) const override;
    double GetDouble(int32_t index) const override;
    int32_t GetBool(int32_t index) const override;
    std::unique_ptr<CZEB_PropertyValue> Clone() const override;
};
