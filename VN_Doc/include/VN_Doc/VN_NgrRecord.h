// VN_NgrRecord: one non-graphic record in memory as the record file reads it: its stored header and
// blocks, parents and children, links to graphic elements, decoded field values and its type's name. It
// lists itself as attribute fields: the computed codes 10 to 19, then its database fields.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "TolvanCore/CZEB_String.h"
#include "VN_Doc/VN_Field.h"
#include "VN_Doc/VN_Result.h"

class VN_DbFormat;
class VN_NgfFile;

// One link to a graphic element. Types 128 to 135 have fixed names ("Line", "Stub Text", ...); a type of
// 0 or below marks an empty slot, which the reader leaves out.
struct VN_NgrLink {
    std::int16_t graphicType = 0;
    std::uint32_t grNumber = 0;
    friend bool operator==(const VN_NgrLink&, const VN_NgrLink&) = default;
};

// A record is a value: copies are deep, and one object is used by one thread at a time. Index access out
// of range never touches memory outside the vectors.
class VN_NgrRecord {
  public:
    // The parts the reader filled (the part mask of VN_NgfFile::ReadRecord).
    static constexpr std::uint32_t kPartHeader = 0x01;
    static constexpr std::uint32_t kPartBlockLinks = 0x02;  // the 16-byte block of block offsets
    static constexpr std::uint32_t kPartExtra = 0x04;       // the 18-byte block
    static constexpr std::uint32_t kPartParents = 0x08;
    static constexpr std::uint32_t kPartChildren = 0x10;
    static constexpr std::uint32_t kPartLinks = 0x20;
    static constexpr std::uint32_t kPartFields = 0x80;

    static constexpr std::size_t kHeaderSize = 15;
    static constexpr std::size_t kExtraSize = 18;
    static constexpr std::size_t kBlockLinksSize = 16;
    static constexpr std::size_t kIdBlockHeaderSize = 19;
    static constexpr std::size_t kLinkBlockHeaderSize = 29;

    VN_NgrRecord() = default;
    VN_NgrRecord(const VN_NgrRecord&) = default;
    VN_NgrRecord& operator=(const VN_NgrRecord&) = default;
    VN_NgrRecord(VN_NgrRecord&&) noexcept = default;
    VN_NgrRecord& operator=(VN_NgrRecord&&) noexcept = default;
    ~VN_NgrRecord() = default;

    // Copies every member; Success.
    vn_ret Assign(const VN_NgrRecord& other);
    void CopyTo(VN_NgrRecord& other) const {
        (void)other.Assign(*this);  // an assignment always succeeds
    }

    std::uint32_t GetPartMask() const { return m_parts; }

    // The stored header (zero unless the header part was read).
    std::uint32_t GetNgrNumber() const;
    std::uint32_t GetPayloadLength() const;
    std::uint32_t GetRecordType() const;
    std::uint8_t GetKind() const { return m_header[12]; }
    std::uint16_t GetFlags() const;
    bool HasExtraBlock() const { return (GetFlags() & 0x0001) != 0; }
    std::uint32_t GetShownNumber() const { return (GetFlags() >> 8) & 0x0F; }  // flag bits 8 to 11
    // From the 16-byte block: the offsets of the parent, child and link blocks (0 for none).
    std::uint32_t GetParentBlockOffset() const;
    std::uint32_t GetChildBlockOffset() const;
    std::uint32_t GetLinkBlockOffset() const;

    const std::array<std::uint8_t, kHeaderSize>& GetHeaderBytes() const { return m_header; }
    const std::array<std::uint8_t, kExtraSize>& GetExtraBytes() const { return m_extra; }
    const std::array<std::uint8_t, kBlockLinksSize>& GetBlockLinkBytes() const { return m_blockLinks; }
    const std::array<std::uint8_t, kIdBlockHeaderSize>& GetParentBlockHeader() const {
        return m_parentHeader;
    }
    const std::array<std::uint8_t, kIdBlockHeaderSize>& GetChildBlockHeader() const { return m_childHeader; }
    const std::array<std::uint8_t, kLinkBlockHeaderSize>& GetLinkBlockHeader() const { return m_linkHeader; }

    // The name of the record type's table (empty unless the fields were read with a format).
    const CZEB_String& GetName() const { return m_name; }

    std::uint32_t GetFieldCount() const { return static_cast<std::uint32_t>(m_fields.size()); }
    // Database field n, counted from 1; NothingFound (28) for 0 or above the count.
    vn_ret GetField(std::uint32_t n, VN_Field& out) const;

    std::uint32_t GetParentCount() const { return static_cast<std::uint32_t>(m_parents.size() / 2); }
    std::uint32_t GetChildCount() const { return static_cast<std::uint32_t>(m_children.size() / 2); }
    // The Ngr# of pair i, counted from 0; 0 when out of range.
    std::uint32_t GetParent(std::uint32_t i) const;
    std::uint32_t GetChild(std::uint32_t i) const;
    std::uint32_t GetParentType(std::uint32_t i) const;
    std::uint32_t GetChildType(std::uint32_t i) const;
    // Pairs {Ngr#, record type} flattened.
    std::vector<std::uint32_t> GetParents() const { return m_parents; }
    std::vector<std::uint32_t> GetChildren() const { return m_children; }

    std::uint32_t GetGraphicCount() const { return static_cast<std::uint32_t>(m_links.size()); }
    // The Gr# of link i, counted from 0, with its graphic type; 0 when out of range (type untouched).
    std::uint32_t GetGraphic(std::uint32_t i, std::int32_t* graphicType = nullptr) const;
    // Appends the Gr# of every link in order.
    void GetGraphicIds(std::vector<std::uint32_t>& out) const;
    const std::vector<VN_NgrLink>& GetLinks() const { return m_links; }

    // Appends the attribute fields: Ngr# (10), type with its name (11), 18-byte block present (12),
    // shown number (13); with the 16-byte block or the parents each parent (14) and their list (15);
    // likewise the children (16, 17) and the links (18, 19: Gr# and type in pairs); then the database
    // fields. A link of type 128 to 135 shows its fixed name; another type shows the name of the record
    // table's link field of that type code when the format has one, else no name. InvalidNgrNumber (40)
    // is pushed and NoSuchRecord (3) returned when the header was not read.
    vn_ret GetFields(std::vector<VN_Field>& out, const VN_DbFormat* format) const;

  private:
    friend class VN_NgfFile;  // fills the parts

    std::uint32_t m_parts = 0;
    std::array<std::uint8_t, kHeaderSize> m_header{};
    std::array<std::uint8_t, kExtraSize> m_extra{};
    std::array<std::uint8_t, kBlockLinksSize> m_blockLinks{};
    std::array<std::uint8_t, kIdBlockHeaderSize> m_parentHeader{};
    std::array<std::uint8_t, kIdBlockHeaderSize> m_childHeader{};
    std::array<std::uint8_t, kLinkBlockHeaderSize> m_linkHeader{};
    std::vector<std::uint32_t> m_parents;   // {Ngr#, record type} pairs
    std::vector<std::uint32_t> m_children;  // {Ngr#, record type} pairs
    std::vector<VN_NgrLink> m_links;
    std::vector<VN_Field> m_fields;
    CZEB_String m_name;
};
