// Test builders of the document's record, index, hit-test, text-search and connectivity tests (see
// HitTraceTestSet.h).
#include "VN_Doc_testing/HitTraceTestSet.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "VN_Doc/VN_AttributeFile.h"
#include "VN_Doc/VN_IndexFile.h"
#include "VN_Doc_testing/QudTestFile.h"
#include "kernel/LittleEndian.h"
#include "kernel_testing/FileBytes.h"
#include "vn_device/CMarkerTable.h"
#include "vn_device_testing/DeviceFixtures.h"

namespace tolvan_testing {

namespace {

// Assembles a small drawing for tests as files that share one base name: graphics, records,
// attributes and, on request, a quadtree and an index. Elements and records are added first, then
// tied together by the offsets their adders returned. Connections are only collected in maps until
// Finish turns them into blocks of the record file, and Write runs Finish before it stores the
// files. Links and connections therefore have to be made before Finish, which does its work once.
constexpr std::uint32_t kNgrNumberAt = 16;  // in an element's 20-byte header

// Bucket i of a root split at (s, s): 0 low x low y, 1 high x low y, 2 low x high y, 3 high x high y.
bool MeetsQuadrant(const CBox& box, std::int32_t s, int quadrant) {
    const bool highX = (quadrant & 1) != 0;
    const bool highY = (quadrant & 2) != 0;
    // The high side includes s and the low side does not, so a box can meet both. With s = 100, x
    // from 90 to 120 meets both sides, while x from 100 to 120 meets only the high one.
    const bool xOk = highX ? box.x2 >= s : box.x1 < s;
    const bool yOk = highY ? box.y2 >= s : box.y1 < s;
    return xOk && yOk;
}

}  // namespace

HitTraceTestSet::HitTraceTestSet(std::string base) : m_base(std::move(base)) {}

std::uint32_t HitTraceTestSet::AddElement(const VN_GrRecord& element) {
    const std::uint32_t gr = m_graphics.Add(element);
    // m_elements and m_grNumbers grow together; Write pairs them by index when it fills the
    // quadtree buckets.
    m_elements.push_back(element);
    m_grNumbers.push_back(gr);
    return gr;
}

std::uint32_t HitTraceTestSet::AddRecord(std::uint16_t type, const std::vector<std::uint8_t>& fields) {
    // Finish visits just the records known at that moment, so a later one would never get its
    // blocks.
    if (m_finished) throw std::logic_error("records go before the blocks");
    const std::uint32_t ngr = m_records.AddRecord({type, fields});
    m_recordOrder.push_back(ngr);
    return ngr;
}

std::uint32_t HitTraceTestSet::AddPole(const std::string& name, std::int32_t height, std::int16_t year) {
    return AddRecord(kPole, PoleFields(name, height, 0.0, year));
}

void HitTraceTestSet::Link(std::uint32_t ngr, std::uint32_t gr, std::int16_t graphicType) {
    // The tie is stored in both directions: an entry for the record's link block, and the record's
    // number in the element's header.
    AddLinkEntry(ngr, gr, graphicType);
    SetElementNgr(gr, ngr);
}

void HitTraceTestSet::SetElementNgr(std::uint32_t gr, std::uint32_t ngr) {
    std::vector<std::uint8_t>& bytes = m_graphics.Bytes();
    // The four bytes at 16 to 19 of the header must exist, so an element at 0 needs a buffer of at
    // least 20 bytes. Only the buffer's end is checked; gr itself must be the start of an element.
    if (gr + kNgrNumberAt + 4 > bytes.size()) throw std::out_of_range("no element at that Gr#");
    kernel::StoreU32(bytes.data() + gr + kNgrNumberAt, ngr);
}

void HitTraceTestSet::Connect(std::uint32_t parent, std::uint32_t child) {
    // Both directions are kept, in call order. Connecting the same pair twice lists it twice.
    m_children[parent].push_back(child);
    m_parents[child].push_back(parent);
}

void HitTraceTestSet::Finish() {
    // A second run would append every block again, so Write may follow an explicit Finish.
    if (m_finished) return;
    m_finished = true;
    // Going by the order of adding fixes the file layout. An ngr that did not come from AddRecord
    // gets no blocks, though it can still stand in another record's list.
    for (const std::uint32_t ngr : m_recordOrder) {
        std::uint32_t parents = 0;
        std::uint32_t children = 0;
        std::uint32_t links = 0;
        if (auto it = m_parents.find(ngr); it != m_parents.end())
            parents = m_records.AddIds(VN_NgfLayout::kKindParents, it->second);
        if (auto it = m_children.find(ngr); it != m_children.end())
            children = m_records.AddIds(VN_NgfLayout::kKindChildren, it->second);
        if (auto it = m_links.find(ngr); it != m_links.end()) links = m_records.AddLinks(it->second);
        // A 0 stands for no block. A record without any block is left as AddRecord stored it.
        if (parents != 0 || children != 0 || links != 0)
            m_records.SetRecordBlocks(ngr, parents, children, links);
    }
}

std::string HitTraceTestSet::Write(const Files& files) {
    Finish();
    m_graphics.WriteTo(PathOf("grf"));
    WriteFileBytes(PathOf("ngf"), m_records.Bytes());

    // The range is fixed and does not grow with the elements added.
    CBox extent(0, 0, 400, 400);
    VN_AttributeFile header;
    if (header.SetRange(extent) != vn_ret::Success)
        throw std::runtime_error("the test set's range is refused");
    VN_AttributeFile::Record record;
    header.BuildRecord(record);
    WriteFileBytes(PathOf("atb"), record);

    if (files.quadtree) {
        QudTestFile tree;
        std::array<std::uint32_t, 4> buckets{};
        for (int q = 0; q < 4; ++q) {
            std::vector<std::uint32_t> entries;
            for (std::size_t k = 0; k < m_elements.size(); ++k) {
                CBox box;
                (void)m_elements[k].GetExtents(box);  // always succeeds
                // An element that crosses the split is entered in each bucket it meets: with a
                // split of 200, a box from 150 to 250 on both axes lands in all four.
                if (MeetsQuadrant(box, files.split, q)) entries.push_back(m_grNumbers[k]);
            }
            buckets[static_cast<std::size_t>(q)] = tree.AddBucket(entries);
        }
        // The root can only be filled now, because it needs the offsets of the buckets. An empty
        // quadrant still has a bucket of its own.
        tree.SetNode(QudTestFile::kRoot, buckets, files.split, files.split);
        WriteFileBytes(PathOf("qud"), tree.Bytes());
    }
    if (files.index) {
        const std::string path = PathOf("idx");
        WriteFileBytes(path, "");
        VN_IndexFile index;  // an empty file opened for writing becomes a valid, empty index
        if (index.Open(path.c_str(), CZEB_MappedFile::kRead | CZEB_MappedFile::kWrite, 0) != vn_ret::Success)
            throw std::runtime_error("cannot make the index " + path);
        // Without a callback the index stays empty.
        if (files.fillIndex) files.fillIndex(index);
        index.Close();
    }
    return PathOf("grf");
}

VN_DbFormat HitTraceTestSet::Format() {
    DbSchemaBuilder schema(77);
    // Fields are declared in stored order, not by number, and PoleFields has to write the same
    // order. The lengths add up to 41 bytes, with Year at 26, Load at 28 and Treated at 32.
    schema.Table("Pole", kPole)
        .Field(1, 10, "Name")
        .Field(2, 4, "Height")
        .Field(3, 8, "Weight")
        .Field(4, 4, "Tags")
        .Field(8, 2, "Year")
        .Field(9, 4, "Load")
        .Field(7, 1, "Treated")
        .Field(5, 4, "Ids")
        .Field(6, 4, "Shape");
    schema.Table("Cable", kCable).Field(1, 6, "Kind");
    schema.Table("Customer", kCustomer).Field(1, 12, "Name");
    VN_DbFormat format;
    if (format.LoadFromBytes(schema.TableFile(), schema.FieldFile()) != vn_ret::Success)
        throw std::runtime_error("the test schema does not load");
    return format;
}

std::vector<std::uint8_t> PoleFields(const std::string& name, std::int32_t height, double weight,
                                     std::int16_t year, float load, char treated, std::uint32_t tagsList) {
    // Ids and Shape are stored as 0; of the three list fields only Tags takes an offset from the
    // caller.
    NgfFields fields;
    fields.Text(10, name)
        .Long(height)
        .Double(weight)
        .List(tagsList)
        .Short(year)
        .Float(load)
        .Flag(treated)
        .List(0)
        .List(0);
    return fields.Bytes();
}

void ShowHitTraceView(CDrawDevice& device, std::int32_t side) {
    CMarkerTable().Define(device);
    // One side value sizes the view and the world square, which keeps the scale equal on both
    // axes.
    ShowWorld(device, side, side, CBox(0, 0, side, side));
}

}  // namespace tolvan_testing
