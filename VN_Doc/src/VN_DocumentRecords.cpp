// VN_Document's records and elements as field lists and extents, redline element edits, the field indexes
// the query engine builds and searches (VN_FieldIndexes), and the polygon (named fence) tests.
#include <algorithm>

#include "VN_Doc/VN_DbFormat.h"
#include "VN_Doc/VN_Document.h"
#include "vn_device/CDeviceLock.h"
#include "vn_device/CDrawDevice.h"

namespace {

// The parts of a record that carry its element links.
constexpr std::uint32_t kLinkParts = VN_NgfFile::kPartBlockLinks | VN_NgfFile::kPartLinks;

}  // namespace

// ---- Elements and records ------------------------------------------------------------------------------

vn_ret VN_Document::ReadWholeElement(std::uint32_t gr, VN_GrRecord& out) {
    // ReadElement takes the offset by reference, so it gets a copy and the caller's element number
    // stays as it was. The element number is itself the offset that is read.
    std::uint32_t offset = gr;
    return m_graphics.ReadElement(offset, out, VN_GraphicsFile::kPartAll);
}

vn_ret VN_Document::ReadLinks(std::uint32_t ngr, VN_NgrRecord& out) {
    // The null format goes with reading only the link parts: callers that need just the element
    // numbers can use this without any database format.
    return m_records.ReadRecord(ngr, out, nullptr, kLinkParts);
}

// The element is read and scaled before the device is locked, so the lock is held only while the
// fields are built. Without a device nothing is locked; GetNextHit uses it that way.
vn_ret VN_Document::GetGrFields(std::uint32_t gr, std::vector<VN_Field>& fields, CDrawDevice* device) {
    if (Unreachable()) return vn_ret::ReadFailed;
    VN_GrRecord record;
    if (const vn_ret rc = ReadWholeElement(gr, record); rc != vn_ret::Success) return rc;
    record.SetScale(GetScale());
    if (device == nullptr) return record.GetFields(fields, nullptr);
    // The library look-ups may add default entries to a device a render thread draws with.
    const CDeviceLock lock(*device);
    if (!lock) return vn_ret::Failed;
    return record.GetFields(fields, device);
}

// The document's scale is set on the record before the box is computed, as in GetGrFields, so the
// fields and extents of one element use the same scale.
vn_ret VN_Document::GetGrExtents(std::uint32_t gr, CBox& out) {
    VN_GrRecord record;
    if (const vn_ret rc = ReadWholeElement(gr, record); rc != vn_ret::Success) return rc;
    record.SetScale(GetScale());
    return record.GetExtents(out);
}

// Joins the boxes of the elements linked to the record. A record without links gives NoSuchRecord,
// and `out` is written only on success.
vn_ret VN_Document::GetNgrExtents(std::uint32_t ngr, CBox& out) {
    VN_NgrRecord record;
    if (const vn_ret rc = ReadLinks(ngr, record); rc != vn_ret::Success) return rc;
    std::vector<std::uint32_t> elements;
    record.GetGraphicIds(elements);
    if (elements.empty()) return vn_ret::NoSuchRecord;
    CBox all;
    // The first element's box seeds the union, so no default box can widen it. That makes this
    // element mandatory: if it can't be read the call fails, while later unreadable ones are
    // skipped.
    if (const vn_ret rc = GetGrExtents(elements.front(), all); rc != vn_ret::Success) return rc;
    for (std::size_t i = 1; i < elements.size(); ++i) {
        CBox box;
        if (GetGrExtents(elements[i], box) != vn_ret::Success) continue;
        // Lower corners take the minimum and upper corners the maximum: (0,0,10,10) joined with
        // (5,-3,20,8) gives (0,-3,20,10).
        all.x1 = std::min(all.x1, box.x1);
        all.y1 = std::min(all.y1, box.y1);
        all.x2 = std::max(all.x2, box.x2);
        all.y2 = std::max(all.y2, box.y2);
    }
    out = all;
    return vn_ret::Success;
}

vn_ret VN_Document::GetGrNgr(std::uint32_t gr, std::uint32_t& ngr) {
    // A standalone document answers 0 without reading anything, so success here does not prove
    // that the element exists.
    if (m_standalone) {
        ngr = 0;
        return vn_ret::Success;
    }
    VN_GrRecord record;
    std::uint32_t offset = gr;
    // The record number is in the element's header, so only that part is read.
    if (const vn_ret rc = m_graphics.ReadElement(offset, record, VN_GraphicsFile::kPartHeader);
        rc != vn_ret::Success)
        return rc;
    ngr = record.GetElement().header.ngrNumber;
    return vn_ret::Success;
}

vn_ret VN_Document::GetNgrFirstGr(std::uint32_t ngr, std::uint32_t& gr) {
    VN_NgrRecord record;
    if (const vn_ret rc = ReadLinks(ngr, record); rc != vn_ret::Success) return rc;
    // A record without links is still a success: callers must compare `gr` with kNoElement before
    // using it as an element number.
    gr = record.GetGraphicCount() > 0 ? record.GetGraphic(0) : VN_CurrentItem::kNoElement;
    return vn_ret::Success;
}

vn_ret VN_Document::ReadNgr(std::uint32_t ngr, VN_NgrRecord& out, const VN_DbFormat* format) {
    // The caller's format wins over the document's; with neither, the record is not read at all.
    const VN_DbFormat* const use = format != nullptr ? format : m_dbFormat;
    if (use == nullptr) return vn_ret::FormatMismatch;
    return m_records.ReadRecord(ngr, out, use, VN_NgfFile::kPartAll);
}

vn_ret VN_Document::GetNgrField(std::uint32_t ngr, std::uint32_t field, VN_Field& out,
                                const VN_DbFormat* format) {
    return m_records.GetFieldValue(ngr, field, format, out);
}

vn_ret VN_Document::GetNgrFields(std::uint32_t ngr, std::vector<VN_Field>& fields,
                                 const VN_DbFormat* format) {
    if (Unreachable()) return vn_ret::ReadFailed;
    const VN_DbFormat* const use = format != nullptr ? format : m_dbFormat;
    if (m_standalone || use == nullptr) return vn_ret::FormatMismatch;
    VN_NgrRecord record;
    if (const vn_ret rc = m_records.ReadRecord(ngr, record, use, VN_NgfFile::kPartAll); rc != vn_ret::Success)
        return rc;
    // The fields are built with the same format the record was read with.
    return record.GetFields(fields, use);
}

// kAppend stands where DeleteGr passes an element number, so this write adds an element instead of
// replacing one.
vn_ret VN_Document::AddGr(VN_GrRecord& record) {
    m_modified = true;
    return m_graphics.WriteElement(VN_GraphicsFile::kAppend, record);
}

// Deletion sets a flag and writes the element back at its own offset. The whole element has to be
// read first because the whole record is written again. Both a failed read and a failed write are
// reported as Failed, and the document counts as modified only after the write succeeded.
vn_ret VN_Document::DeleteGr(std::uint32_t gr) {
    VN_GrRecord record;
    if (ReadWholeElement(gr, record) != vn_ret::Success) return vn_ret::Failed;
    record.SetDeleteFlag(true);
    if (m_graphics.WriteElement(gr, record) != vn_ret::Success) return vn_ret::Failed;
    m_modified = true;
    return vn_ret::Success;
}

vn_ret VN_Document::ExtendExtents(const CBox& box) {
    // In a standalone document this is a successful no-op, so callers need not test for that case.
    if (m_standalone) return vn_ret::Success;
    return m_attribute.ExtendRange(box);
}

// ---- Field indexes ---------------------------------------------------------------------------------------

// The checks every field-index operation starts with; `use` is the format given, else the document's.
vn_ret VN_Document::PrepareFieldIndex(const VN_DbFormat* format, std::uint32_t recordType,
                                      const VN_DbFormat*& use) {
    if (Unreachable()) return vn_ret::ReadFailed;
    if (m_standalone) return vn_ret::NotForStandalone;
    use = format != nullptr ? format : m_dbFormat;
    if (use == nullptr) return vn_ret::Refused;
    // The index and the working copy get the format before the record type is checked, so a
    // refused type still leaves both set to this format.
    m_index.SetDbFormat(use);
    m_workingCopy.SetDbFormat(use);
    // The range test must come before the cast: 0x10005 would otherwise be cut to 5 and pass as a
    // different table.
    if (recordType > 0xFFFF || !use->HasTable(static_cast<std::uint16_t>(recordType))) return vn_ret::Refused;
    return vn_ret::Success;
}

vn_ret VN_Document::BuildFieldIndex(const VN_DbFormat* format, std::uint32_t recordType, std::int32_t field) {
    const VN_DbFormat* use = nullptr;
    if (const vn_ret rc = PrepareFieldIndex(format, recordType, use); rc != vn_ret::Success) return rc;
    // The cast loses nothing, because PrepareFieldIndex has refused types above 0xFFFF. `use` is
    // not null here for the same reason.
    return m_indexes.Build(*use, static_cast<std::uint16_t>(recordType), field);
}

// Runs the same preparation as BuildFieldIndex, so a search also switches the index and the
// working copy to the format given.
vn_ret VN_Document::SearchFieldIndex(const VN_DbFormat* format, std::uint32_t recordType,
                                     VN_IndexCriterion& criterion) {
    const VN_DbFormat* use = nullptr;
    if (const vn_ret rc = PrepareFieldIndex(format, recordType, use); rc != vn_ret::Success) return rc;
    return m_indexes.Search(static_cast<std::uint16_t>(recordType), criterion);
}

// ---- Polygons --------------------------------------------------------------------------------------------

vn_ret VN_Document::BuildPolygonIndex() {
    if (Unreachable()) return vn_ret::ReadFailed;
    if (m_standalone) return vn_ret::NotForStandalone;
    return m_indexes.BuildPolygons();
}

vn_ret VN_Document::GetPolygons(std::vector<VN_Field>& out) {
    if (Unreachable()) return vn_ret::ReadFailed;
    return m_indexes.ListPolygons(out);
}

vn_ret VN_Document::GetPolygonExtents(std::vector<VN_Field>& names, std::vector<CBox>& extents) {
    if (Unreachable()) return vn_ret::ReadFailed;
    if (m_standalone) return vn_ret::NothingFound;
    // Entries the caller already had in `names` get no box here; extents are added only for those
    // from this position on.
    const std::size_t first = names.size();
    if (const vn_ret rc = GetPolygons(names); rc != vn_ret::Success) return rc;
    for (std::size_t i = first; i < names.size(); ++i) {
        CBox box;
        // The index of a polygon's field is used as the element number of its fence.
        if (const vn_ret rc = GetGrExtents(names[i].GetIndex(), box); rc != vn_ret::Success) {
            // One unreadable fence empties both lists completely, including what the caller passed
            // in, so no name is left without its box.
            names.clear();
            extents.clear();
            return rc;
        }
        extents.push_back(box);
    }
    return vn_ret::Success;
}

// The answer is 1 or 0 with no error code: an element or fence that can't be read counts as not
// contained.
int VN_Document::IsGrInPolygon(std::uint32_t fence, std::uint32_t gr) {
    VN_GrRecord polygon;
    VN_GrRecord element;
    if (ReadWholeElement(fence, polygon) != vn_ret::Success) return 0;
    if (ReadWholeElement(gr, element) != vn_ret::Success) return 0;
    return polygon.FenceContains(element) ? 1 : 0;
}

// One contained element is enough for the record to count as inside. Unreadable elements are
// skipped, and a record without links gives 0. The fence is read once, before the loop, and reused
// for each element.
int VN_Document::IsNgrInPolygon(std::uint32_t fence, std::uint32_t ngr) {
    VN_GrRecord polygon;
    if (ReadWholeElement(fence, polygon) != vn_ret::Success) return 0;
    VN_NgrRecord record;
    if (ReadLinks(ngr, record) != vn_ret::Success) return 0;
    std::vector<std::uint32_t> elements;
    record.GetGraphicIds(elements);
    VN_GrRecord element;
    for (const std::uint32_t gr : elements)
        if (ReadWholeElement(gr, element) == vn_ret::Success && polygon.FenceContains(element)) return 1;
    return 0;
}
