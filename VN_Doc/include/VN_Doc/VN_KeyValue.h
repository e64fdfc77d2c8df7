// VN_KeyValue and its five kinds: the typed values that make up B-tree index keys and search criteria,
// and the comparisons of a value with key bytes as they lie in an index entry.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

// Stored in index descriptors.
enum VN_KeyKind : uint32_t {
    VN_KeyLong = 0,
    VN_KeyShort = 1,
    VN_KeyDouble = 2,
    VN_KeyFloat = 3,
    VN_KeyString = 4,
    VN_KeyNone = 5,
};

// The operator of a criterion value; it reads as the entry's key, the operator, then the value.
enum VN_CompareOp : uint32_t {
    VN_OpAll = 0,             // every entry
    VN_OpEqual = 1,           // key = value
    VN_OpNotEqual = 2,        // key != value
    VN_OpLessOrEqual = 3,     // key <= value
    VN_OpLess = 4,            // key < value
    VN_OpGreaterOrEqual = 5,  // key >= value
    VN_OpGreater = 6,         // key > value
    VN_OpContainedIn = 7,     // the value's text contains the key's text
    VN_OpContaining = 8,      // the key's text contains the value's text
    VN_OpBeginsWith = 9,      // the key begins with the value (equality for numbers)
};

// A typed value. Comparisons take the key bytes of an index entry and their length, read as
// "this value <op> the key" (Greater: value > key), and never read past length bytes: a short numeric key
// reads as if zero-filled, a text without NUL ends at length. Not thread-safe; values are small and are
// copied per search.
class VN_KeyValue {
  public:
    virtual ~VN_KeyValue() = default;

    virtual std::unique_ptr<VN_KeyValue> Clone() const = 0;
    virtual void SetNull() = 0;  // the kind's null value
    virtual uint32_t GetFieldLength() const { return GetKeyLength(); }
    virtual int SetFieldLength(uint32_t length);  // 1 stored, 0 refused (the numeric kinds)
    virtual int32_t GetFieldNumber() const { return m_fieldNumber; }
    virtual void SetFieldNumber(int32_t number) { m_fieldNumber = number; }
    // The offset of the field in the record's field area; it identifies the key part in a descriptor.
    virtual int32_t GetFieldOffset() const { return m_fieldOffset; }
    virtual void SetFieldOffset(int32_t offset) { m_fieldOffset = offset; }
    // The value's key bytes (GetKeyLength() of them), valid until the value changes.
    virtual const uint8_t* GetData() const = 0;
    virtual void SetData(const uint8_t* key, uint32_t length) = 0;
    virtual uint32_t GetKeyLength() const = 0;

    virtual bool Equals(const uint8_t* key, uint32_t length) const = 0;
    virtual bool NotEquals(const uint8_t* key, uint32_t length) const = 0;
    virtual bool Greater(const uint8_t* key, uint32_t length) const = 0;
    virtual bool GreaterOrEqual(const uint8_t* key, uint32_t length) const = 0;
    virtual bool Less(const uint8_t* key, uint32_t length) const = 0;
    virtual bool LessOrEqual(const uint8_t* key, uint32_t length) const = 0;
    virtual bool Contains(const uint8_t* key, uint32_t length) const { return Equals(key, length); }
    virtual bool IsContainedIn(const uint8_t* key, uint32_t length) const { return Equals(key, length); }
    virtual bool IsPrefixOf(const uint8_t* key, uint32_t length) const { return Equals(key, length); }

    // -1, 0 or 1 as this value orders before, equal to or after the key (the kind's order).
    int Order(const uint8_t* key, uint32_t length) const {
        return CompareKeys(GetData(), GetKeyLength(), key, length);
    }
    // -1, 0 or 1 as stored key a orders before, equal to or after stored key b under this kind's order,
    // however long either is (an index built elsewhere may hold texts past this kind's 79 characters).
    virtual int CompareKeys(const uint8_t* a, uint32_t aLength, const uint8_t* b, uint32_t bLength) const = 0;

    void SetOperator(uint32_t op) { m_operator = op; }
    uint32_t GetOperator() const { return m_operator; }
    uint32_t GetKeyKind() const { return m_kind; }
    // The operator's test: 0 true; 1, 2, 7, 8, 9 their comparisons; 3 to 6 as the entry test applies them
    // (key <= value is GreaterOrEqual, ...); any other operator false.
    bool Compare(const uint8_t* key, uint32_t length) const;

  protected:
    explicit VN_KeyValue(uint32_t kind) : m_kind(kind) {}
    VN_KeyValue(const VN_KeyValue&) = default;
    VN_KeyValue& operator=(const VN_KeyValue&) = default;

    int32_t m_fieldNumber = -1;
    int32_t m_fieldOffset = 0;
    uint32_t m_fieldLength = 0;

  private:
    uint32_t m_kind;
    uint32_t m_operator = VN_OpEqual;
};

// A text of at most 79 characters; key bytes are the text and its NUL. Order and equality ignore case in
// the order of _stricmp; the field length is the schema's length of the field.
class VN_StringValue final : public VN_KeyValue {
  public:
    static constexpr uint32_t kCapacity = 80;
    static constexpr char kNull = '\xBF';

    explicit VN_StringValue(const char* text = "");
    void SetText(const char* text);  // the first 79 characters; null is ""
    const char* GetText() const { return m_text.data(); }

    std::unique_ptr<VN_KeyValue> Clone() const override { return std::make_unique<VN_StringValue>(*this); }
    void SetNull() override;
    uint32_t GetFieldLength() const override { return m_fieldLength; }
    int SetFieldLength(uint32_t length) override;
    const uint8_t* GetData() const override { return reinterpret_cast<const uint8_t*>(m_text.data()); }
    void SetData(const uint8_t* key, uint32_t length) override;
    uint32_t GetKeyLength() const override { return m_length + 1; }
    bool Equals(const uint8_t* key, uint32_t length) const override { return Order(key, length) == 0; }
    bool NotEquals(const uint8_t* key, uint32_t length) const override { return Order(key, length) != 0; }
    bool Greater(const uint8_t* key, uint32_t length) const override { return Order(key, length) > 0; }
    bool GreaterOrEqual(const uint8_t* key, uint32_t length) const override {
        return Order(key, length) >= 0;
    }
    bool Less(const uint8_t* key, uint32_t length) const override { return Order(key, length) < 0; }
    bool LessOrEqual(const uint8_t* key, uint32_t length) const override { return Order(key, length) <= 0; }
    bool Contains(const uint8_t* key, uint32_t length) const override;
    bool IsContainedIn(const uint8_t* key, uint32_t length) const override;
    bool IsPrefixOf(const uint8_t* key, uint32_t length) const override;
    int CompareKeys(const uint8_t* a, uint32_t aLength, const uint8_t* b, uint32_t bLength) const override;

  private:
    std::array<char, kCapacity> m_text{};
    uint32_t m_length = 0;
};

// The four numeric kinds share one shape: a little-endian scalar of fixed key length whose field
// length is its key length. Integers "contain" by their _ltoa texts, reals by their _gcvt texts with 7
// digits; IsPrefixOf is equality.
template <typename T, uint32_t Kind>
class VN_NumberValue : public VN_KeyValue {
  public:
    using ValueType = T;

    explicit VN_NumberValue(T value = T{}) : VN_KeyValue(Kind), m_value(value) { Encode(); }
    T GetValue() const { return m_value; }
    void SetValue(T value) {
        m_value = value;
        Encode();
    }
    // The value as stored in key bytes of the given length (zero-filled when short).
    static T Decode(const uint8_t* key, uint32_t length);

    void SetNull() override;
    const uint8_t* GetData() const override { return m_bytes.data(); }
    void SetData(const uint8_t* key, uint32_t length) override { SetValue(Decode(key, length)); }
    uint32_t GetKeyLength() const override { return sizeof(T); }
    bool Equals(const uint8_t* key, uint32_t length) const override { return m_value == Decode(key, length); }
    bool NotEquals(const uint8_t* key, uint32_t length) const override { return !Equals(key, length); }
    bool Greater(const uint8_t* key, uint32_t length) const override {
        return Wide(m_value) > Wide(Decode(key, length));
    }
    bool GreaterOrEqual(const uint8_t* key, uint32_t length) const override {
        return Wide(m_value) >= Wide(Decode(key, length));
    }
    bool Less(const uint8_t* key, uint32_t length) const override {
        return Wide(m_value) < Wide(Decode(key, length));
    }
    bool LessOrEqual(const uint8_t* key, uint32_t length) const override {
        return Wide(m_value) <= Wide(Decode(key, length));
    }
    bool Contains(const uint8_t* key, uint32_t length) const override;
    bool IsContainedIn(const uint8_t* key, uint32_t length) const override;
    bool IsPrefixOf(const uint8_t* key, uint32_t length) const override { return Equals(key, length); }
    int CompareKeys(const uint8_t* a, uint32_t aLength, const uint8_t* b, uint32_t bLength) const override {
        const auto x = Wide(Decode(a, aLength));
        const auto y = Wide(Decode(b, bLength));
        return x < y ? -1 : (y < x ? 1 : 0);
    }

  private:
    // Floats compare as doubles, integers as 64-bit.
    static auto Wide(T v) {
        if constexpr (std::is_floating_point_v<T>) {
            return static_cast<double>(v);
        } else {
            return static_cast<int64_t>(v);
        }
    }
    void Encode();
    const std::string& Text() const;  // the value's number text, made once per value

    T m_value;
    std::array<uint8_t, sizeof(T)> m_bytes{};
    mutable std::string m_text;  // empty until Text() is first asked for; number texts are never empty
};

class VN_LongValue final : public VN_NumberValue<int32_t, VN_KeyLong> {
  public:
    using VN_NumberValue::VN_NumberValue;
    std::unique_ptr<VN_KeyValue> Clone() const override { return std::make_unique<VN_LongValue>(*this); }
};

class VN_ShortValue final : public VN_NumberValue<int16_t, VN_KeyShort> {
  public:
    using VN_NumberValue::VN_NumberValue;
    std::unique_ptr<VN_KeyValue> Clone() const override { return std::make_unique<VN_ShortValue>(*this); }
};

class VN_DoubleValue final : public VN_NumberValue<double, VN_KeyDouble> {
  public:
    using VN_NumberValue::VN_NumberValue;
    std::unique_ptr<VN_KeyValue> Clone() const override { return std::make_unique<VN_DoubleValue>(*this); }
};

class VN_FloatValue final : public VN_NumberValue<float, VN_KeyFloat> {
  public:
    using VN_NumberValue::VN_NumberValue;
    std::unique_ptr<VN_KeyValue> Clone() const override { return std::make_unique<VN_FloatValue>(*this); }
};

extern template class VN_NumberValue<int32_t, VN_KeyLong>;
extern template class VN_NumberValue<int16_t, VN_KeyShort>;
extern template class VN_NumberValue<double, VN_KeyDouble>;
extern template class VN_NumberValue<float, VN_KeyFloat>;

// A new value of the kind with its constructed value; null for VN_KeyNone and unknown kinds.
std::unique_ptr<VN_KeyValue> VN_MakeKeyValue(uint32_t kind);
