// The non-graphic record: accessors over its stored blocks and its list of attribute fields.
#include "VN_Doc/VN_NgrRecord.h"

#include <iterator>

#include "TolvanCore/CZEB_ErrorStack.h"
#include "VN_Doc/VN_DbFormat.h"
#include "VN_Doc/VN_GrFormat.h"

using VN_GrFormat::LoadU16;
using VN_GrFormat::LoadU32;

namespace {

using C = VN_FieldCode;

// Link types from here on index kLinkTypeLabels: type 128 takes entry 0, 'Line', and 135 takes
// entry 7, 'Text Box'. GetFields takes the upper bound from the array's size, so a label added at
// its end extends the named range by one.
constexpr std::int16_t kFirstNamedLinkType = 128;
constexpr const char* kLinkTypeLabels[] = {"'Line'",       "'Stub Text'", "'Symbol'",    "'Marker'",
                                           "'Unused GID'", "'Stub Box'",  "'Underline'", "'Text Box'"};

VN_Field Computed(std::int32_t value, VN_FieldCode code) {
    return VN_Field(value, ToNumber(code), 0, VN_Field::kDefaultPrecision);
}

// "'[<type>] <name>'": shows the number in brackets and the name instead of the field's value.
CZEB_String QuotedLabel(std::int32_t number, const char* name) {
    // Number 12 with the name Door gives '[12] Door', the single quotes being part of the text.
    CZEB_String label;
    label.Format("'[%d] ", number);
    label += name;
    label += "'";
    return label;
}

// Appends one field per pair, then one list field holding the numbers alone; the list field is
// added even when there are no pairs. With a null format the fields get no label.
void AppendConnections(std::vector<VN_Field>& out, const std::vector<std::uint32_t>& pairs, VN_FieldCode code,
                       VN_FieldCode listCode, const VN_DbFormat* format) {
    std::vector<std::int32_t> numbers;
    // Pairs lie flat as number, type, number, type. Testing i + 1 skips an odd last number and
    // cannot wrap on an empty vector, as size() - 1 would.
    for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) {
        VN_Field field = Computed(static_cast<std::int32_t>(pairs[i]), code);
        if (format != nullptr) {
            const auto type = static_cast<std::uint16_t>(pairs[i + 1]);
            (void)field.SetDisplayTemplate(  // a quoted label is never empty: always taken
                QuotedLabel(static_cast<std::int32_t>(pairs[i + 1]), format->GetTable(type).GetName()));
        }
        out.push_back(field);
        numbers.push_back(static_cast<std::int32_t>(pairs[i]));
    }
    out.emplace_back(numbers, ToNumber(listCode), 0, VN_Field::kDefaultPrecision);
}

}  // namespace

vn_ret VN_NgrRecord::Assign(const VN_NgrRecord& other) {
    if (this != &other) *this = other;
    return vn_ret::Success;
}

std::uint32_t VN_NgrRecord::GetNgrNumber() const {
    return LoadU32(m_header.data());
}
std::uint32_t VN_NgrRecord::GetPayloadLength() const {
    return LoadU32(m_header.data() + 4);
}
std::uint32_t VN_NgrRecord::GetRecordType() const {
    return LoadU32(m_header.data() + 8);
}
// The two bytes start at the odd offset 13; byte 12 belongs neither to this value nor to the
// record type before it.
std::uint16_t VN_NgrRecord::GetFlags() const {
    return LoadU16(m_header.data() + 13);
}
std::uint32_t VN_NgrRecord::GetParentBlockOffset() const {
    return LoadU32(m_blockLinks.data());
}
std::uint32_t VN_NgrRecord::GetChildBlockOffset() const {
    return LoadU32(m_blockLinks.data() + 4);
}
std::uint32_t VN_NgrRecord::GetLinkBlockOffset() const {
    return LoadU32(m_blockLinks.data() + 8);
}

// n counts from 1, so 0 is refused before n - 1 could wrap. On NothingFound, out is left as it
// was.
vn_ret VN_NgrRecord::GetField(std::uint32_t n, VN_Field& out) const {
    if (n == 0 || n > m_fields.size()) return vn_ret::NothingFound;
    out = m_fields[n - 1];
    return vn_ret::Success;
}

// Pair i keeps its number at 2 * i and its type at 2 * i + 1: for i = 2 these are elements 4 and
// 5. An index past the end gives 0.
std::uint32_t VN_NgrRecord::GetParent(std::uint32_t i) const {
    return i < GetParentCount() ? m_parents[2 * static_cast<std::size_t>(i)] : 0;
}
std::uint32_t VN_NgrRecord::GetChild(std::uint32_t i) const {
    return i < GetChildCount() ? m_children[2 * static_cast<std::size_t>(i)] : 0;
}
std::uint32_t VN_NgrRecord::GetParentType(std::uint32_t i) const {
    return i < GetParentCount() ? m_parents[2 * static_cast<std::size_t>(i) + 1] : 0;
}
std::uint32_t VN_NgrRecord::GetChildType(std::uint32_t i) const {
    return i < GetChildCount() ? m_children[2 * static_cast<std::size_t>(i) + 1] : 0;
}

// Past the end the result is 0 and *graphicType is not written, so the caller must not read it
// then.
std::uint32_t VN_NgrRecord::GetGraphic(std::uint32_t i, std::int32_t* graphicType) const {
    if (i >= m_links.size()) return 0;
    if (graphicType != nullptr) *graphicType = m_links[i].graphicType;
    return m_links[i].grNumber;
}

// Appends to whatever out already holds, in link order and with repeated numbers kept.
void VN_NgrRecord::GetGraphicIds(std::vector<std::uint32_t>& out) const {
    for (const VN_NgrLink& link : m_links)
        out.push_back(link.grNumber);
}

vn_ret VN_NgrRecord::GetFields(std::vector<VN_Field>& out, const VN_DbFormat* format) const {
    // The number and type below are read from the header block. Testing for it before the first
    // push_back means a refused call adds nothing to out.
    if ((m_parts & kPartHeader) == 0) {
        theErrorStack.Push(VN_ErrorId::InvalidNgrNumber, "", 0, VN_Code(vn_ret::NoSuchRecord), 0, __LINE__,
                           "ngr");
        return vn_ret::NoSuchRecord;
    }
    out.push_back(Computed(static_cast<std::int32_t>(GetNgrNumber()), C::RecordNgr));
    VN_Field type = Computed(static_cast<std::int32_t>(GetRecordType()), C::RecordType);
    CZEB_String typeTemplate = "[9] '";
    typeTemplate += m_name;
    typeTemplate += "'";
    (void)type.SetDisplayTemplate(typeTemplate);  // never empty: always taken
    out.push_back(type);
    out.push_back(Computed(HasExtraBlock() ? 1 : 0, C::HasExtraBlock));
    out.push_back(Computed(static_cast<std::int32_t>(GetShownNumber()), C::ShownNumber));

    if ((m_parts & (kPartBlockLinks | kPartParents)) != 0)
        AppendConnections(out, m_parents, C::Parent, C::ParentList, format);
    if ((m_parts & (kPartBlockLinks | kPartChildren)) != 0)
        AppendConnections(out, m_children, C::Child, C::ChildList, format);

    if ((m_parts & (kPartBlockLinks | kPartLinks)) != 0) {
        const auto recordType = static_cast<std::uint16_t>(GetRecordType());
        // The range is tested on the full 32 bits: type 0x10005 narrows to 5 and would otherwise
        // borrow the link names of table 5.
        const bool typed = format != nullptr && GetRecordType() <= 0xFFFF && format->HasTable(recordType);
        std::vector<std::int32_t> pairs;
        for (const VN_NgrLink& link : m_links) {
            VN_Field field = Computed(static_cast<std::int32_t>(link.grNumber), C::ElementLink);
            // Type 130 gives 2, 'Symbol'. Type 127 gives -1 and 136 gives 8, so both fall through
            // to the table of the record type.
            const int named = link.graphicType - kFirstNamedLinkType;
            if (named >= 0 && named < static_cast<int>(std::size(kLinkTypeLabels))) {
                (void)field.SetDisplayTemplate(kLinkTypeLabels[named]);  // never empty: always taken
            } else if (typed) {
                const VN_FieldDef& def =
                    format->GetTable(recordType).GetLinkField(static_cast<std::uint32_t>(link.graphicType));
                // A link field without a name keeps its plain number instead of a label with
                // nothing after the brackets.
                if (def.GetName()[0] != '\0')
                    (void)field.SetDisplayTemplate(
                        QuotedLabel(link.graphicType, def.GetName()));  // never empty
            }
            out.push_back(field);
            // Unlike the parent and child lists, this one keeps the type beside each number: links
            // 7 of type 128 and 9 of type 3 give 7, 128, 9, 3.
            pairs.push_back(static_cast<std::int32_t>(link.grNumber));
            pairs.push_back(link.graphicType);
        }
        out.emplace_back(pairs, ToNumber(C::ElementLinkList), 0, VN_Field::kDefaultPrecision);
    }

    // The stored fields follow the computed ones, so a position in out is not the n that GetField
    // takes.
    if ((m_parts & kPartFields) != 0) out.insert(out.end(), m_fields.begin(), m_fields.end());
    return vn_ret::Success;
}
