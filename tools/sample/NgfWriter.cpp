// Encodes non-graphic record files and writes the sample network's records (see NgfWriter.h).
#include "NgfWriter.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "SampleFiles.h"
#include "SampleRandom.h"
#include "SchemaWriter.h"
#include "TolvanCore/CZEB_File_w32.h"
#include "VN_Doc/VN_GrRecord.h"
#include "VN_Doc/VN_GraphicsFile.h"
#include "VN_Doc/VN_NgfFile.h"
#include "kernel/CodePage.h"
#include "kernel/LittleEndian.h"

namespace tolvan_sample {
namespace {

namespace N = VN_NgfLayout;

// Kinds 4, 5 and 6 (strings, longs, points) keep a file offset in the record's field area and
// their items in a block of their own.
bool IsList(std::uint8_t kind) {
    return kind == 4 || kind == 5 || kind == 6;
}

// Payload bytes and item count of a list value.
std::pair<std::uint32_t, std::uint32_t> ListSize(const NgfValue& v) {
    if (v.kind == 4) {
        // A string takes its bytes plus one terminator: {"LV cable", "Telecom"} gives 9 + 8 = 17
        // bytes and 2 items. The size comes from the ANSI text while Encode stores the OEM text,
        // so the conversion has to keep the byte count.
        std::uint32_t bytes = 0;
        for (const std::string& t : v.texts)
            bytes += static_cast<std::uint32_t>(t.size()) + 1;
        return {bytes, static_cast<std::uint32_t>(v.texts.size())};
    }
    // Points are stored as x, y pairs, so four integers make 16 payload bytes but 2 items; for
    // longs the same four count as 4 items.
    const auto n = static_cast<std::uint32_t>(v.integers.size());
    return {4 * n, v.kind == 6 ? n / 2 : n};
}

// An empty list gets no block at all. RecordExtent and Encode both ask here, which keeps the
// computed and the written sizes equal.
bool HasList(const NgfValue& v) {
    return IsList(v.kind) && ListSize(v).second > 0;
}

// Fills the header shared by record, list, link and id blocks; own is the block's file offset,
// stored in the block itself. Header bytes not set here keep the zeros of Encode's buffer.
void PutBlockHeader(std::uint8_t* p, std::uint32_t own, std::uint32_t payload, std::uint32_t type,
                    std::uint8_t kind, std::uint16_t flags) {
    kernel::StoreU32(p + N::kBlockOwnOffset, own);
    kernel::StoreU32(p + N::kBlockPayload, payload);
    kernel::StoreU32(p + N::kBlockRecordType, type);
    p[N::kBlockKind] = kind;
    kernel::StoreU16(p + N::kBlockFlags, flags);
}

// Size of a record's field area: the room of every field of the table, whether or not the input
// has a value for it. Field numbers start at 1.
std::uint32_t AreaSize(const VN_DbTable& table) {
    std::uint32_t size = 0;
    for (std::uint32_t n = 1; n <= table.GetFieldCount(); ++n)
        size += table.GetField(n).RecordRoom();
    return size;
}

}  // namespace

NgfEncoder::NgfEncoder(const VN_DbFormat& format, std::uint32_t formatId)
    : m_format(format), m_formatId(formatId) {}

std::uint32_t NgfEncoder::Add(NgfRecordInput input) {
    // The index is the position in m_records. Parents and children may name records that are added
    // later, because indices are turned into file offsets in Encode.
    m_records.push_back(std::move(input));
    return static_cast<std::uint32_t>(m_records.size() - 1);
}

// Bytes taken by the record block and the blocks that follow it. This must add up exactly as
// Encode moves its next offset; a block counted in one place and not in the other would shift the
// records behind it.
std::uint64_t NgfEncoder::RecordExtent(const NgfRecordInput& input) const {
    std::uint64_t extent = N::kRecordFixedSize + (input.extraBlock ? N::kExtraBlockSize : 0) +
                           AreaSize(m_format.GetTable(input.type));
    for (const NgfValue& v : input.values)
        if (HasList(v)) extent += N::kListItems + ListSize(v).first;
    if (!input.links.empty()) extent += N::kLinkItems + N::kLinkItemSize * input.links.size();
    if (!input.parents.empty()) extent += N::kIdItems + 4 * input.parents.size();
    if (!input.children.empty()) extent += N::kIdItems + 4 * input.children.size();
    return extent;
}

std::vector<std::uint32_t> NgfEncoder::Layout() const {
    std::vector<std::uint32_t> ngr;
    // Records lie back to back: with extents of 100 and 60 bytes the third record starts at
    // kFirstRecord + 160. The sum is 64 bits wide and narrowed per record; Encode checks the total
    // before it relies on these offsets.
    std::uint64_t at = N::kFirstRecord;
    for (const NgfRecordInput& input : m_records) {
        ngr.push_back(static_cast<std::uint32_t>(at));
        at += RecordExtent(input);
    }
    return ngr;
}

vn_ret NgfEncoder::Encode(std::vector<std::uint8_t>& out) const {
    // This pass checks every record and sums the size before out is touched, so a Refused leaves
    // the caller's buffer as it was.
    std::uint64_t total = N::kFirstRecord;
    for (const NgfRecordInput& input : m_records) {
        if (!m_format.HasTable(input.type)) return vn_ret::Refused;
        const VN_DbTable& table = m_format.GetTable(input.type);
        // Fewer values than fields are accepted and the rest stored empty; more are refused, since
        // they would have no field.
        if (input.values.size() > table.GetFieldCount()) return vn_ret::Refused;
        // values[i] belongs to field i + 1. Kind 0 fits any field and means no value.
        for (std::size_t i = 0; i < input.values.size(); ++i)
            if (input.values[i].kind != 0 &&
                input.values[i].kind != table.GetField(static_cast<std::uint32_t>(i + 1)).GetType())
                return vn_ret::Refused;
        for (const std::uint32_t other : input.parents)
            if (other >= m_records.size()) return vn_ret::Refused;
        for (const std::uint32_t other : input.children)
            if (other >= m_records.size()) return vn_ret::Refused;
        total += RecordExtent(input);
    }
    // Block offsets and Ngr#s are stored in 32 bits, so the whole file has to stay within that
    // range.
    if (total > UINT32_MAX) return vn_ret::Refused;

    const std::vector<std::uint32_t> ngr = Layout();
    // The buffer starts as the header of a new file with the format id put in, then grows to its
    // full size with zeros. The code below relies on those zeros: they are the string terminators,
    // the offsets of absent blocks and the numbers of missing values.
    out.assign(N::kNewHeader.begin(), N::kNewHeader.end());
    kernel::StoreU32(out.data() + N::kHeaderFormatId, m_formatId);
    out.resize(static_cast<std::size_t>(total), 0);
    // Taken after the resize, which may move the buffer.
    std::uint8_t* const file = out.data();

    for (std::size_t r = 0; r < m_records.size(); ++r) {
        const NgfRecordInput& input = m_records[r];
        const VN_DbTable& table = m_format.GetTable(input.type);
        const std::uint32_t at = ngr[r];
        const std::uint32_t area = at + N::kRecordFixedSize + (input.extraBlock ? N::kExtraBlockSize : 0);
        const std::uint32_t areaSize = AreaSize(table);
        // The low four bits of shownNumber go to bits 8 to 11: 3 becomes 0x0300, and 0x13 gives
        // the same because the higher bits are cut off.
        const auto flags = static_cast<std::uint16_t>((input.extraBlock ? N::kFlagExtraBlock : 0) |
                                                      ((input.shownNumber & 0x0F) << 8));
        PutBlockHeader(file + at, at, areaSize, input.type, N::kKindRecord, flags);
        // It starts right behind the field area and moves on after each list, link, parent and
        // child block, in that order.
        std::uint32_t next = area + areaSize;  // where the record's next block goes

        std::uint32_t position = 0;
        for (std::uint32_t n = 1; n <= table.GetFieldCount(); ++n) {
            const VN_FieldDef& def = table.GetField(n);
            std::uint8_t* p = file + area + position;
            // The position advances by the field's room whatever is stored, so a missing or
            // shorter value does not shift the fields after it.
            position += def.RecordRoom();
            // A missing value gets the field's own type and therefore takes the same case as a
            // present one: strings and flags become blanks, numbers zero, and lists stay without a
            // block.
            const NgfValue empty{def.GetType(), {}, 0, 0.0, {}, {}};
            const NgfValue& v =
                n <= input.values.size() && input.values[n - 1].kind != 0 ? input.values[n - 1] : empty;
            switch (v.kind) {
                case 1: {
                    // The text is cut or padded to the field's length, with no terminator: "Ek" in
                    // a field of 5 is stored as "Ek" and three blanks.
                    const std::string oem = kernel::AnsiToOem(v.text);
                    for (std::uint32_t i = 0; i < def.GetLength(); ++i)
                        p[i] = i < oem.size() ? static_cast<std::uint8_t>(oem[i]) : std::uint8_t{' '};
                    break;
                }
                case 7:
                    // The first character is stored and the rest of the field blanked; an empty
                    // text leaves the whole field blank.
                    for (std::uint32_t i = 0; i < def.GetLength(); ++i)
                        p[i] = i == 0 && !v.text.empty() ? static_cast<std::uint8_t>(v.text[0])
                                                         : std::uint8_t{' '};
                    break;
                case 2:
                    // The cast keeps the bit pattern, so -1 is stored as FFFFFFFF.
                    kernel::StoreU32(p, static_cast<std::uint32_t>(v.integer));
                    break;
                case 3:
                    kernel::StoreF64(p, v.real);
                    break;
                case 8:
                    // Just the low 16 bits are kept; NgfValue::Short takes an int16_t, so its
                    // values fit.
                    kernel::StoreU16(p, static_cast<std::uint16_t>(v.integer));
                    break;
                case 9:
                    kernel::StoreF32(p, static_cast<float>(v.real));
                    break;
                default: {  // lists
                    // The field keeps its zero offset when the list is empty.
                    if (!HasList(v)) break;
                    const auto [payload, count] = ListSize(v);
                    // The field receives the offset of the list block, which is placed at the
                    // record's current end.
                    kernel::StoreU32(p, next);
                    PutBlockHeader(file + next, next, payload, 0, N::kKindList, 0);
                    // The count field has 16 bits and stops at 65535, while the payload size stays
                    // exact: 70000 longs give a count of 65535 and a payload of 280000 bytes.
                    kernel::StoreU16(file + next + N::kListCount,
                                     static_cast<std::uint16_t>(std::min<std::uint32_t>(count, 0xFFFF)));
                    std::uint8_t* item = file + next + N::kListItems;
                    if (v.kind == 4) {
                        for (const std::string& t : v.texts) {
                            const std::string oem = kernel::AnsiToOem(t);
                            std::copy(oem.begin(), oem.end(), item);
                            // Steps over one byte more than was copied; that byte is already zero
                            // and ends the string.
                            item += oem.size() + 1;
                        }
                    } else {
                        for (const std::int32_t x : v.integers) {
                            kernel::StoreU32(item, static_cast<std::uint32_t>(x));
                            item += 4;
                        }
                    }
                    next += N::kListItems + payload;
                    break;
                }
            }
        }

        // The link, parent and child offsets are found relative to the end of the record's block
        // header, moved on by the extra block when there is one.
        std::uint8_t* const blocks =
            file + at + N::kBlockHeaderSize + (input.extraBlock ? N::kExtraBlockSize : 0);
        // Without links there is no block and the slot stays zero, the same as for empty parents
        // and children below.
        if (!input.links.empty()) {
            kernel::StoreU32(blocks + N::kLinkBlockAt, next);
            const auto payload = static_cast<std::uint32_t>(N::kLinkItemSize * input.links.size());
            PutBlockHeader(file + next, next, payload, 0, N::kKindLinks, 0);
            std::uint8_t* item = file + next + N::kLinkItems;
            for (const VN_NgrLink& link : input.links) {
                // An item is packed: the 16-bit graphic type, then the Gr# at byte 2 without
                // alignment.
                kernel::StoreU16(item, static_cast<std::uint16_t>(link.graphicType));
                kernel::StoreU32(item + 2, link.grNumber);
                item += N::kLinkItemSize;
            }
            next += N::kLinkItems + payload;
        }
        // Parent and child blocks differ just in their slot and kind. The order of this array is
        // their order in the file.
        const std::tuple<const std::vector<std::uint32_t>&, std::uint32_t, std::uint8_t> idBlocks[] = {
            {input.parents, N::kParentBlockAt, N::kKindParents},
            {input.children, N::kChildBlockAt, N::kKindChildren}};
        for (const auto& [ids, slot, kind] : idBlocks) {
            if (ids.empty()) continue;
            kernel::StoreU32(blocks + slot, next);
            const auto payload = static_cast<std::uint32_t>(4 * ids.size());
            PutBlockHeader(file + next, next, payload, 0, kind, 0);
            // The inputs hold record indices and the file holds Ngr#s. Since Layout has already
            // placed every record, a reference to a later record resolves as well as one to an
            // earlier record.
            for (std::size_t i = 0; i < ids.size(); ++i)
                kernel::StoreU32(file + next + N::kIdItems + 4 * i, ngr[ids[i]]);
            next += N::kIdItems + payload;
        }
    }
    return vn_ret::Success;
}

// ---- The sample network's records ---------------------------------------------------------------------

namespace {

// Feature codes by which ReadNetwork sorts the drawing's elements; they have to match the codes
// the graphics file was written with, or the elements get no record.
constexpr std::int16_t kFcodePole = 400;
constexpr std::int16_t kFcodeTransformer = 410;
constexpr std::int16_t kFcodeTransformerLabel = 411;
constexpr std::int16_t kFcodeCustomer = 500;
constexpr std::int16_t kFcodeLowVoltage = 200;
constexpr std::int16_t kFcodeMediumVoltage = 210;
constexpr std::int32_t kBlockSide = 10000;  // the street grid's block, in stored units

constexpr std::int16_t kLinkLine = 128;
constexpr std::int16_t kLinkText = 129;
constexpr std::int16_t kLinkSymbol = 130;
constexpr std::int16_t kLinkMarker = 131;

// A copy of what the records need from a graphics element, so the drawing need not stay open. gr
// is the element's offset, by which LinkElements finds it again; the vertices are used for cables.
struct Element {
    std::uint32_t gr = 0;
    std::int16_t fcode = 0;
    VN_GrfPoint origin;
    std::vector<VN_GrfPoint> vertices;
};

// The elements of one block of the street grid.
struct Block {
    std::vector<Element> transformers;  // normally one
    std::vector<Element> labels;
    std::vector<Element> poles;
    std::vector<Element> customers;
    std::vector<Element> cables;
};

// Division rounding down, for b above 0. With b = 10000, -1 gives -1, -10000 gives -1 and -10001
// gives -2; plain division would give 0 for -1 and mix the elements on both sides of the axis in
// one block.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// Groups the drawing's live elements by street block, keyed {row, column}. The map's order, rows
// by y and then columns by x, later decides the order of the records.
vn_ret ReadNetwork(const std::string& grfPath,
                   std::map<std::pair<std::int64_t, std::int64_t>, Block>& blocks) {
    VN_GraphicsFile file;
    if (const vn_ret rc = file.Open(grfPath.c_str(), CZEB_File_w32::kModeRead); rc != vn_ret::Success)
        return rc;
    VN_GrRecord record;
    std::uint32_t at = 0;
    // Walks the file from offset 0 until NextElement fails or brings the offset back to 0. A
    // continue jumps to the loop condition, so a skipped element still advances the walk.
    do {
        // ReadElement gets a copy of the offset, so at still holds this element's Gr# for the
        // Element below and for NextElement.
        std::uint32_t next = at;
        if (file.ReadElement(next, record, VN_GraphicsFile::kPartAll) != vn_ret::Success) continue;
        const VN_GrElement& e = record.GetElement();
        // Deleted elements and old versions of relocated ones get no record; a relocated text is
        // met again at its new place.
        if ((e.header.flags & (VN_GrFormat::kFlagDelete | VN_GrFormat::kFlagAltered)) != 0) continue;
        Element element{at, e.header.fcode, {}, e.vertices};
        if (!record.GetOrigin(element.origin)) continue;
        // The origin alone decides the block, also for a cable that runs on into the next one.
        // Another kind of feature may create an empty Block here, which adds no records.
        Block& block =
            blocks[{FloorDiv(element.origin.y, kBlockSide), FloorDiv(element.origin.x, kBlockSide)}];
        switch (element.fcode) {
            case kFcodeTransformer:
                block.transformers.push_back(std::move(element));
                break;
            case kFcodeTransformerLabel:
                block.labels.push_back(std::move(element));
                break;
            case kFcodePole:
                block.poles.push_back(std::move(element));
                break;
            case kFcodeCustomer:
                block.customers.push_back(std::move(element));
                break;
            case kFcodeLowVoltage:
            case kFcodeMediumVoltage:
                block.cables.push_back(std::move(element));
                break;
            default:
                break;
        }
    } while (file.NextElement(at) == vn_ret::Success && at != 0);
    return vn_ret::Success;
}

const char* const kFirstNames[] = {"Anna", "Bjorn", "Clara", "David", "Elin", "Frans", "Greta", "Hugo",
                                   "Ines", "Jonas", "Karin", "Lars",  "Maja", "Nils",  "Olga",  "Per"};
const char* const kLastNames[] = {"Berg",   "Dahl",   "Ek",  "Falk",  "Holm", "Lind",
                                  "Nyberg", "Strand", "Vik", "Aberg", "Lund", "Sjoberg"};
const char* const kStreets[] = {"Harbour Street", "Mill Road",    "Church Lane", "Station Road",
                                "Birch Way",      "North Avenue", "Quarry Hill", "River Walk"};
const char* const kMaterials[] = {"Wood", "Concrete", "Steel"};
const char* const kOwners[] = {"Tolvan Energy", "City Council"};

// N is the array's length here and hides the namespace alias. Adding a name to a list widens the
// draw by itself, but changes the output for a given seed.
template <std::size_t N>
const char* Pick(SampleRandom& random, const char* const (&list)[N]) {
    return list[random.Below(static_cast<std::uint32_t>(N))];
}

// Pads with zeros to the width: ("M-", 42, 6) gives "M-000042". A longer number is kept whole.
std::string Number(const char* prefix, std::uint32_t n, int width) {
    std::string digits = std::to_string(n);
    if (static_cast<int>(digits.size()) < width)
        digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
    return prefix + digits;
}

// Sum of the segment lengths: (0,0), (3,4), (3,10) gives 5 + 6 = 11, and fewer than two vertices
// give 0. The subtraction is done in double, so distant coordinates cannot overflow.
double PolylineLength(const std::vector<VN_GrfPoint>& v) {
    double length = 0.0;
    for (std::size_t i = 1; i < v.size(); ++i)
        length +=
            std::hypot(static_cast<double>(v[i].x) - v[i - 1].x, static_cast<double>(v[i].y) - v[i - 1].y);
    return length;
}

// Flattens the vertices to x, y, x, y, the form NgfValue::Points takes.
std::vector<std::int32_t> Route(const std::vector<VN_GrfPoint>& v) {
    std::vector<std::int32_t> xy;
    for (const VN_GrfPoint& p : v) {
        xy.push_back(p.x);
        xy.push_back(p.y);
    }
    return xy;
}

// Stores each record's Ngr# in the header of its linked elements.
vn_ret LinkElements(const std::string& grfPath,
                    const std::vector<std::pair<std::uint32_t, std::uint32_t>>& links,
                    std::uint32_t& linked) {
    VN_GraphicsFile file;
    if (const vn_ret rc =
            file.Open(grfPath.c_str(), CZEB_File_w32::kModeWrite | CZEB_File_w32::kModeOpenExisting);
        rc != vn_ret::Success)
        return rc;
    VN_GrRecord record;
    for (const auto& [gr, ngr] : links) {
        // The read works on a copy, and the record is written back to gr itself.
        std::uint32_t at = gr;
        // An element that cannot be read is passed over and not counted in linked. A failed write
        // ends the loop instead, with the elements before it already changed.
        if (file.ReadElement(at, record, VN_GraphicsFile::kPartAll) != vn_ret::Success) continue;
        record.SetNgrNumber(ngr);
        if (const vn_ret rc = file.WriteElement(gr, record); rc != vn_ret::Success) return rc;
        ++linked;
    }
    // A failed close counts as a failed write.
    return file.Close() ? vn_ret::Success : vn_ret::WriteFailed;
}

}  // namespace

vn_ret WriteSampleRecords(const std::string& grfPath, const std::string& ngfPath,
                          const std::string& schemaBase, const NgfSampleOptions& options,
                          NgfSampleReport* report) {
    NgfSampleReport counts;
    const Schema& schema = SampleSchema();
    if (const vn_ret rc = WriteSchema(schemaBase, schema); rc != vn_ret::Success) return rc;
    std::vector<std::uint8_t> tableFile;
    std::vector<std::uint8_t> fieldFile;
    // The format is loaded from the schema encoded in memory, so the records are laid out by it
    // without reading back the files just written.
    EncodeSchema(schema, tableFile, fieldFile);
    VN_DbFormat format;
    if (const vn_ret rc = format.LoadFromBytes(tableFile, fieldFile); rc != vn_ret::Success) return rc;

    std::map<std::pair<std::int64_t, std::int64_t>, Block> blocks;
    if (const vn_ret rc = ReadNetwork(grfPath, blocks); rc != vn_ret::Success) return rc;

    // One generator serves the whole run, so adding, removing or moving a draw changes the values
    // of what follows.
    SampleRandom random(options.seed);
    NgfEncoder encoder(format, schema.formatId);
    std::vector<std::pair<std::uint32_t, std::uint32_t>> elementRecords;  // {Gr#, record index}
    // These numbers run on across blocks, so none of them repeats within the file.
    std::uint32_t poleId = 100000;
    std::uint32_t account = 500000;
    std::uint32_t cableId = 700000;
    std::uint32_t transformerNumber = 0;
    for (auto& [key, block] : blocks) {
        // Poles are numbered by rising x. The sort has to come first, as the positions in this
        // vector are used below as record indices.
        std::sort(block.poles.begin(), block.poles.end(),
                  [](const Element& a, const Element& b) { return a.origin.x < b.origin.x; });
        // Indices the block's records will get, worked out before they are added so that parents
        // can name their children. With base 10, a transformer, 2 poles and 6 customers, the poles
        // start at 11, the customers at 13 and the cables at 19. It holds as long as the records
        // are added in just this order.
        const auto base = static_cast<std::uint32_t>(encoder.Count());
        const bool hasTransformer = !block.transformers.empty();
        const std::uint32_t firstPole = base + (hasTransformer ? 1 : 0);
        const std::uint32_t firstCustomer = firstPole + static_cast<std::uint32_t>(block.poles.size());
        const std::uint32_t firstCable = firstCustomer + static_cast<std::uint32_t>(block.customers.size());

        // Each customer hangs off the nearest pole of its block.
        std::vector<std::uint32_t> poleOf(block.customers.size(), 0);
        std::vector<std::vector<std::uint32_t>> customersOf(block.poles.size());
        for (std::size_t c = 0; c < block.customers.size() && !block.poles.empty(); ++c) {
            std::size_t best = 0;
            // Distance is compared along x alone, and a tie keeps the earlier pole: with poles at
            // 2000 and 8000, a customer at 5000 goes to the first.
            for (std::size_t p = 1; p < block.poles.size(); ++p)
                if (std::abs(block.poles[p].origin.x - block.customers[c].origin.x) <
                    std::abs(block.poles[best].origin.x - block.customers[c].origin.x))
                    best = p;
            poleOf[c] = static_cast<std::uint32_t>(best);
            customersOf[best].push_back(firstCustomer + static_cast<std::uint32_t>(c));
        }
        // Accounts the customers below will receive, needed now because the transformer comes
        // first. account itself is not advanced here: from 500000, three customers give 500000 to
        // 500002, the same values account++ hands out later.
        std::vector<std::int32_t> blockAccounts;
        for (std::size_t c = 0; c < block.customers.size(); ++c)
            blockAccounts.push_back(static_cast<std::int32_t>(account + c));
        // Taken before the pole loop advances poleId; the cables use the list after it.
        std::vector<std::int32_t> blockPoleIds;
        for (std::size_t p = 0; p < block.poles.size(); ++p)
            blockPoleIds.push_back(static_cast<std::int32_t>(poleId + p));

        if (hasTransformer) {
            // Just the first transformer of a block gets a record.
            const Element& t = block.transformers.front();
            NgfRecordInput input;
            input.type = kSampleTransformerTable;
            const std::uint32_t ratings[] = {50, 100, 200, 315, 500};
            // The values follow the table's field order; a kind that differs from the schema makes
            // Encode refuse the file. A braced list is evaluated left to right, which fixes the
            // order of the draws.
            input.values = {NgfValue::String("T-" + std::to_string(++transformerNumber)),
                            NgfValue::Long(static_cast<std::int32_t>(ratings[random.Below(5)])),
                            NgfValue::Double(random.Chance(70) ? 11.0 : 22.0),
                            NgfValue::Short(3),
                            NgfValue::Longs(blockAccounts),
                            NgfValue::Flag(random.Chance(95))};
            // Poles and cables are the direct children; customers are reached through their poles.
            for (std::uint32_t p = 0; p < block.poles.size(); ++p)
                input.children.push_back(firstPole + p);
            for (std::uint32_t k = 0; k < block.cables.size(); ++k)
                input.children.push_back(firstCable + k);
            input.links.push_back({kLinkSymbol, t.gr});
            elementRecords.emplace_back(t.gr, base);
            // The label shares the transformer's record, so two elements carry the same Ngr#.
            if (!block.labels.empty()) {
                input.links.push_back({kLinkText, block.labels.front().gr});
                elementRecords.emplace_back(block.labels.front().gr, base);
            }
            encoder.Add(std::move(input));
            ++counts.transformers;
        }
        for (std::size_t p = 0; p < block.poles.size(); ++p) {
            NgfRecordInput input;
            input.type = kSamplePoleTable;
            // The first entry is fixed, so a pole's list is never empty and always gets a block.
            std::vector<std::string> attachments = {"LV cable"};
            if (random.Chance(40)) attachments.emplace_back("Street light");
            if (random.Chance(25)) attachments.emplace_back("Telecom");
            input.values = {NgfValue::Long(static_cast<std::int32_t>(poleId++)),
                            NgfValue::Double(9.0 + 0.25 * random.Below(40)),
                            NgfValue::String(Pick(random, kMaterials)),
                            NgfValue::String(Pick(random, kOwners)),
                            NgfValue::Flag(random.Chance(60)),
                            NgfValue::Strings(attachments),
                            NgfValue::Short(static_cast<std::int16_t>(1960 + random.Below(60))),
                            NgfValue::Float(static_cast<float>(0.5 + 0.1 * random.Below(40)))};
            // The reverse of the child entry in the transformer's record. Both directions are
            // stored, so a change to one needs the same change to the other.
            if (hasTransformer) input.parents.push_back(base);
            input.children = customersOf[p];
            input.links.push_back({kLinkSymbol, block.poles[p].gr});
            // Add returns firstPole + p, the index the transformer and the customers refer to.
            elementRecords.emplace_back(block.poles[p].gr, encoder.Add(std::move(input)));
            ++counts.poles;
        }
        for (std::size_t c = 0; c < block.customers.size(); ++c) {
            const Element& e = block.customers[c];
            NgfRecordInput input;
            input.type = kSampleCustomerTable;
            input.values = {
                NgfValue::Long(static_cast<std::int32_t>(account++)),
                NgfValue::String(std::string(Pick(random, kFirstNames)) + " " + Pick(random, kLastNames)),
                NgfValue::String(std::to_string(1 + random.Below(120)) + " " + Pick(random, kStreets)),
                NgfValue::String(Number("M-", random.Below(1000000), 6)),
                NgfValue::Flag(random.Chance(97)),
                NgfValue::Float(static_cast<float>(random.Below(400000)) / 100.0f),
                NgfValue::Points({e.origin.x, e.origin.y})};
            // Without poles poleOf still holds its initial 0, which stands for no pole, so the
            // customer stays without a parent.
            if (!block.poles.empty()) input.parents.push_back(firstPole + poleOf[c]);
            input.links.push_back({kLinkMarker, e.gr});
            elementRecords.emplace_back(e.gr, encoder.Add(std::move(input)));
            ++counts.customers;
        }
        for (const Element& e : block.cables) {
            NgfRecordInput input;
            input.type = kSampleCableTable;
            // The cables vector holds the low and medium voltage codes only, so anything else here
            // is medium voltage.
            const bool low = e.fcode == kFcodeLowVoltage;
            // The length is rounded to whole stored units and then divided by 100: 12345.6 becomes
            // 12346 and is stored as 123.46. Each cable lists the ids of all poles of its block.
            input.values = {NgfValue::Long(static_cast<std::int32_t>(cableId++)),
                            NgfValue::String(low ? "LV" : "MV"),
                            NgfValue::Double(std::round(PolylineLength(e.vertices)) / 100.0),
                            NgfValue::Short(static_cast<std::int16_t>(low ? 4 : 3)),
                            NgfValue::Longs(blockPoleIds),
                            NgfValue::Points(Route(e.vertices))};
            if (hasTransformer) input.parents.push_back(base);
            input.links.push_back({kLinkLine, e.gr});
            elementRecords.emplace_back(e.gr, encoder.Add(std::move(input)));
            ++counts.cables;
        }
    }

    std::vector<std::uint8_t> bytes;
    // Encoding is finished in memory first, so a refused record leaves the file at ngfPath
    // untouched.
    if (const vn_ret rc = encoder.Encode(bytes); rc != vn_ret::Success) return rc;
    if (!WriteWholeFile(ngfPath, bytes)) return vn_ret::WriteFailed;
    counts.fileSize = static_cast<std::uint32_t>(bytes.size());

    // Linking comes last because it needs the final offsets; by then the record file is written.
    // Layout gives the same offsets Encode used, as no record has been added since.
    if (options.linkElements) {
        const std::vector<std::uint32_t> ngr = encoder.Layout();
        std::vector<std::pair<std::uint32_t, std::uint32_t>> links;
        links.reserve(elementRecords.size());
        for (const auto& [gr, index] : elementRecords)
            links.emplace_back(gr, ngr[index]);
        if (const vn_ret rc = LinkElements(grfPath, links, counts.linkedElements); rc != vn_ret::Success)
            return rc;
    }
    // The report is filled on success only; after an error the caller's values are unchanged.
    if (report != nullptr) *report = counts;
    return vn_ret::Success;
}

}  // namespace tolvan_sample
