// VN_Field: one typed attribute value (element attributes, record fields) with its field code, number,
// label and display rules; the attribute lists, browse windows, reports and queries exchange vectors of it.
#pragma once

#include <compare>
#include <cstdint>
#include <span>
#include <variant>
#include <vector>

#include "TolvanCore/CZEB_String.h"
#include "VN_Doc/VN_Result.h"

// The kind of value a field holds. Codes 0 to 9 name the kinds themselves (plain values and database
// fields of that type); codes 10 to 68 are the system's attribute codes with a fixed kind.
enum class VN_FieldKind : std::uint32_t {
    Untyped = 0,
    String = 1,
    Long = 2,
    Double = 3,
    StringList = 4,
    LongList = 5,
    PointList = 6,  // x, y, x, y, ...
    Flag = 7,       // 'Y', 'N' or any other character
    Short = 8,
    Float = 9,
};

// The system's attribute field codes: 10 to 19 a non-graphic record's computed fields, 20 to 68 a graphic
// element's. Each code has a fixed kind (VN_KindOfCode). A record's own number is RecordNgr; an element
// names the record it draws with NgrNumber.
enum class VN_FieldCode : std::uint32_t {
    // A non-graphic record.
    RecordNgr = 10,        // the record's own Ngr#
    RecordType = 11,       // shown with the type's table name
    HasExtraBlock = 12,    // flags bit 0: the 18-byte block is present
    ShownNumber = 13,      // flags bits 8 to 11
    Parent = 14,           // one per parent, shown with the parent's type
    ParentList = 15,       // every parent's Ngr#
    Child = 16,            // one per child
    ChildList = 17,        // every child's Ngr#
    ElementLink = 18,      // one per linked element: its Gr#, shown by its graphic type
    ElementLinkList = 19,  // pairs {Gr#, graphic type}
    // A graphic element's header.
    DeleteFlag = 20,  // flags bits 0 to 6 (24 and 27 are never produced)
    OvExtractFlag = 21,
    AlteredFlag = 22,
    FenceFlag = 23,
    UnusedFlag24 = 24,
    GroupFlag = 25,
    HiddenFlag = 26,
    UnusedFlag27 = 27,
    VisibilityBits = 28,  // the numbers 1 to 8 of the set bits
    Colour = 29,
    Style = 30,
    Weight = 31,
    GraphicType = 32,
    Level = 33,
    Fcode = 34,
    ByteCount = 35,
    GrNumber = 36,
    NgrNumber = 37,  // the record the element draws (0 for none)
    // Its OV extract and group blocks.
    Bdbp = 38,
    GroupPrevGr = 39,
    GroupNextGr = 40,
    GroupTopGr = 41,
    GroupDeleteFlag = 42,  // group flags bits 0 to 4
    GroupVtFlag = 43,
    GroupHtFlag = 44,
    GroupMaskFlag = 45,
    GroupAppendFlag = 46,
    // A symbol, marker or text part.
    SymbolSize = 47,
    SymbolNumber = 48,
    SymbolAngle = 49,       // degrees
    SymbolCoordinate = 50,  // (x, y)
    TextSize = 51,          // (first size, second size), shown as "width=..., height=..."
    TextFont = 52,
    TextAngle = 53,
    TextSlant = 54,
    TextSpace = 55,
    TextCoordinate = 56,
    Text = 57,
    MarkerNumber = 58,
    MarkerCoordinate = 59,
    // A line part.
    LineXHatch = 60,
    LineXHatchStyle = 61,
    LineVertexCount = 62,
    LineCompressionType = 63,  // (x code, y code)
    LineEllipseEncoded = 64,
    LineSplineEncoded = 65,
    LineVertices = 66,
    FenceName = 67,
    LineLength = 68,
};

// The number a field stores for a code.
constexpr std::uint32_t ToNumber(VN_FieldCode code) noexcept {
    return static_cast<std::uint32_t>(code);
}

// The kind of a field code; Untyped for codes above 68, which the system does not use.
VN_FieldKind VN_KindOfCode(std::uint32_t code) noexcept;
inline VN_FieldKind VN_KindOfCode(VN_FieldCode code) noexcept {
    return VN_KindOfCode(ToNumber(code));
}

// A flag value: 'Y', 'N' or any other character.
struct VN_FieldFlag {
    std::uint32_t character = 'Y';
    friend auto operator<=>(const VN_FieldFlag&, const VN_FieldFlag&) = default;
};

// A field's value: the alternative at index k holds a value of kind k (Untyped holds none). The field's
// code fixes its kind, so the alternative changes only with the code.
using VN_FieldValue =
    std::variant<std::monostate, CZEB_String, std::int32_t, double, std::vector<CZEB_String>,
                 std::vector<std::int32_t>, std::vector<double>, VN_FieldFlag, std::int16_t, float>;

// A field's value lives in the alternative of its kind; setters convert what they are given into that kind,
// getters convert it into what is asked (texts through the locale-independent atol/atof of the kernel,
// 32-bit long semantics, doubles to integers truncated toward zero).
//
// Results: vn_ret::Success; vn_ret::Refused where noted; vn_ret::Failed for a field of kind Untyped
// (or any kind outside 1 to 9). A getter that fails leaves its output unchanged.
//
// Thread rules: a field is a value; one object is used by one thread at a time (CZEB_String's rule).
class VN_Field {
  public:
    static constexpr std::uint32_t kDefaultPrecision = 2;

    VN_Field();                             // code 0, every member at its default
    explicit VN_Field(std::uint32_t code);  // the given code, every other member at its default
    // Defaults, then code, index and precision, then the value through the setter of its type.
    VN_Field(const char* value, std::uint32_t code, std::uint32_t index = 0,
             std::uint32_t precision = kDefaultPrecision);
    VN_Field(std::int32_t value, std::uint32_t code, std::uint32_t index = 0,
             std::uint32_t precision = kDefaultPrecision);
    VN_Field(double value, std::uint32_t code, std::uint32_t index = 0,
             std::uint32_t precision = kDefaultPrecision);
    VN_Field(const std::vector<CZEB_String>& value, std::uint32_t code, std::uint32_t index = 0,
             std::uint32_t precision = kDefaultPrecision);
    VN_Field(const std::vector<std::int32_t>& value, std::uint32_t code, std::uint32_t index = 0,
             std::uint32_t precision = kDefaultPrecision);
    VN_Field(const std::vector<double>& points, std::uint32_t code, std::uint32_t index = 0,
             std::uint32_t precision = kDefaultPrecision);
    VN_Field(std::int16_t value, std::uint32_t code, std::uint32_t index = 0,
             std::uint32_t precision = kDefaultPrecision);
    VN_Field(float value, std::uint32_t code, std::uint32_t index = 0,
             std::uint32_t precision = kDefaultPrecision);
    VN_Field(char flag, std::uint32_t code, std::uint32_t index = 0,
             std::uint32_t precision = kDefaultPrecision);

    VN_Field(const VN_Field& other);             // copies every member except the text, which starts empty
    VN_Field& operator=(const VN_Field& other);  // copies every member
    ~VN_Field();

    std::uint32_t GetCode() const { return m_code; }
    bool HasCode(VN_FieldCode code) const { return m_code == ToNumber(code); }
    std::uint32_t GetIndex() const { return m_index; }
    VN_FieldKind GetKind() const { return VN_KindOfCode(m_code); }
    std::uint32_t GetPrecision() const { return m_precision; }
    void SetIndex(std::uint32_t index) { m_index = index; }
    void SetPrecision(std::uint32_t precision) { m_precision = precision; }

    void SetListSeparator(const char* separator);  // null leaves it unchanged
    const CZEB_String& GetListSeparator() const { return m_separator; }
    void SetName(const char* name);  // null leaves it unchanged
    const CZEB_String& GetName() const { return m_name; }

    // Without numbered: the name. With it: "[" index "] " name, kept in the label member.
    const CZEB_String& GetLabel(bool numbered);

    // A non-empty text becomes the template with trailing white space removed: Success. Null or empty
    // clears the template: Refused.
    vn_ret SetDisplayTemplate(const char* displayTemplate);
    const CZEB_String& GetDisplayTemplate() const { return m_template; }

    // Format(text, true) into the text member; returns it (empty for an untyped field).
    const CZEB_String& GetText();
    // The display text; the template is applied only when useTemplate is set and a template exists.
    // Success, or Failed for an untyped field (out is then empty).
    vn_ret Format(CZEB_String& out, bool useTemplate) const;
    // The value text put through the display template ('9', 'A', 'a' insert the value once per run of
    // placeholders, 'O', 'o' insert the field number, '...' quotes, trailing white space removed).
    void ApplyDisplayTemplate(CZEB_String& out, const CZEB_String& value) const;

    // An untyped field becomes a fresh field of code = kind; any other field is unchanged. Success.
    vn_ret EnsureKind(VN_FieldKind kind);
    // The field becomes a freshly constructed field of that code (number, name, template cleared).
    vn_ret SetCode(std::uint32_t code);

    // Setters: EnsureKind with the setter's own kind, then the value converted into the field's kind.
    // SetText returns Refused when a flag field is given a text holding none of "YyNn" (flag unchanged).
    vn_ret SetText(const char* text);  // null is taken as ""
    vn_ret SetLong(std::int32_t value);
    vn_ret SetDouble(double value);
    vn_ret SetStringList(const std::vector<CZEB_String>& value);
    vn_ret SetLongList(const std::vector<std::int32_t>& value);
    vn_ret SetPointList(const std::vector<double>& value);
    vn_ret SetShort(std::int16_t value);
    vn_ret SetFloat(float value);
    vn_ret SetFlag(char flag);

    // Scalar getters: Refused for a string-list field (no number can be taken). The first item of an
    // empty long or point list reads as 0.
    vn_ret GetLong(std::int32_t& out) const;
    vn_ret GetDouble(double& out) const;
    vn_ret GetShort(std::int16_t& out) const;
    vn_ret GetFloat(float& out) const;
    vn_ret GetFlag(char& out) const;
    // GetStringList empties out first; GetLongList and GetPointList append (a field of the same list
    // kind replaces out with a copy).
    vn_ret GetStringList(std::vector<CZEB_String>& out) const;
    vn_ret GetLongList(std::vector<std::int32_t>& out) const;
    vn_ret GetPointList(std::vector<double>& out) const;

    // Fields of different kinds compare their display texts (no template) byte by byte; fields of the same
    // kind compare their values (lists item by item, lexicographically). != is !(==), < is !(>=), > is !(<=).
    bool operator==(const VN_Field& other) const;
    bool operator!=(const VN_Field& other) const { return !(*this == other); }
    bool operator<=(const VN_Field& other) const;
    bool operator>=(const VN_Field& other) const;
    bool operator<(const VN_Field& other) const { return !(*this >= other); }
    bool operator>(const VN_Field& other) const { return !(*this <= other); }

  private:
    void CopyMembers(const VN_Field& other);
    // EnsureKind without its result: an untyped field becomes a fresh field of code = kind.
    void TakeKindIfUntyped(VN_FieldKind kind);
    std::partial_ordering CompareTo(const VN_Field& other) const;  // unordered only for a NaN
    // Converts the setter's items (one for a scalar setter) into the value's kind; `list`: they come from a
    // list setter (a list of the same type replaces, a flag takes "first item is 1").
    template <class Item>
    vn_ret Assign(std::span<const Item> items, bool list);
    template <class Number>
    vn_ret GetNumber(Number& out) const;
    template <class Number>
    vn_ret GetNumberList(std::vector<Number>& out) const;

    std::uint32_t m_code = 0;
    std::uint32_t m_index = 0;
    std::uint32_t m_precision = kDefaultPrecision;
    CZEB_String m_separator;
    CZEB_String m_name;
    CZEB_String m_label;
    CZEB_String m_template;
    CZEB_String m_text;
    VN_FieldValue m_value;
};
