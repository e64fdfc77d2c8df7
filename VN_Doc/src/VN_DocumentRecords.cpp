// VN_Document's records and elements as field lists and extents, redline element edits, the field indexes
// the query engine builds and searches, and the polygon (named fence) index with its membership tests.
#include <algorithm>
#include <memory>
#include <new>

#include "TolvanCore/CZEB_Exception.h"
#include "VN_Doc/VN_DbFormat.h"
#include "VN_Doc/VN_Document.h"
#include "VN_Doc/VN_KeyValue.h"
#include "VN_Doc/VN_PolygonCriterion.h"
#include "vn_device/CDeviceLock.h"
#include "vn_device/CDrawDevice.h"

namespace {

// The parts of a record that carry its element links.
constexpr std::uint32_t kLinkParts = VN_NgfFile::kPartBlockLinks | VN_NgfFile::kPartLinks;

bool SameKey(const VN_ValueList& key, std::int32_t offset, std::uint32_t parts) {
    if (key.GetCount() != parts) return false;
    return parts == 0 || key.GetAt(0)->GetFieldOffset() == offset;
}

// The key part that indexes a field of the given type; null for a type without key kind.
std::unique_ptr<VN_KeyValue> KeyPartFor(const VN_FieldDef& def) {
    switch (static_cast<VN_FieldKind>(def.GetType())) {
        case VN_FieldKind::String:
        case VN_FieldKind::StringList:
        case VN_FieldKind::Flag: {
            auto text = std::make_unique<VN_StringValue>();
            text->SetFieldLength(def.GetLength());
            return text;
        }
        case VN_FieldKind::Long:
        case VN_FieldKind::LongList:
            return std::make_unique<VN_LongValue>();
        case VN_FieldKind::Double:
        case VN_FieldKind::PointList:
            return std::make_unique<VN_DoubleValue>();
        case VN_FieldKind::Short:
            return std::make_unique<VN_ShortValue>();
        case VN_FieldKind::Float:
            return std::make_unique<VN_FloatValue>();
        default:
            return nullptr;
    }
}

// A number key part from the field's value of the key's own type.
template <class Key, class Value>
vn_ret SetNumberKey(const VN_Field& field, vn_ret (VN_Field::*get)(Value&) const, VN_KeyValue& key) {
    Value value{};
    if (const vn_ret rc = (field.*get)(value); rc != vn_ret::Success) return rc;
    static_cast<Key&>(key).SetValue(value);
    return vn_ret::Success;
}

// Puts the field's value into the key part (made by KeyPartFor for the field's type). Texts lose their
// trailing white space, so "AB   " and "AB" are one key.
vn_ret SetKeyFromField(const VN_Field& field, VN_KeyValue& key, CZEB_String& text) {
    switch (key.GetKeyKind()) {
        case VN_KeyString: {
            if (const vn_ret rc = field.Format(text, false); rc != vn_ret::Success) return rc;
            text.Trim(1);
            static_cast<VN_StringValue&>(key).SetText(text.GetString());
            return vn_ret::Success;
        }
        case VN_KeyLong:
            return SetNumberKey<VN_LongValue>(field, &VN_Field::GetLong, key);
        case VN_KeyDouble:
            return SetNumberKey<VN_DoubleValue>(field, &VN_Field::GetDouble, key);
        case VN_KeyShort:
            return SetNumberKey<VN_ShortValue>(field, &VN_Field::GetShort, key);
        case VN_KeyFloat:
            return SetNumberKey<VN_FloatValue>(field, &VN_Field::GetFloat, key);
        default:
            return vn_ret::Refused;
    }
}

}  // namespace

// ---- Elements and records ------------------------------------------------------------------------------

vn_ret VN_Document::ReadWholeElement(std::uint32_t gr, VN_GrRecord& out) {
    std::uint32_t offset = gr;
    return m_graphics.ReadElement(offset, out, VN_GraphicsFile::kPartAll);
}

vn_ret VN_Document::ReadLinks(std::uint32_t ngr, VN_NgrRecord& out) {
    return m_records.ReadRecord(ngr, out, nullptr, kLinkParts);
}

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

vn_ret VN_Document::GetGrExtents(std::uint32_t gr, CBox& out) {
    VN_GrRecord record;
    if (const vn_ret rc = ReadWholeElement(gr, record); rc != vn_ret::Success) return rc;
    record.SetScale(GetScale());
    return record.GetExtents(out);
}

vn_ret VN_Document::GetNgrExtents(std::uint32_t ngr, CBox& out) {
    VN_NgrRecord record;
    if (const vn_ret rc = ReadLinks(ngr, record); rc != vn_ret::Success) return rc;
    std::vector<std::uint32_t> elements;
    record.GetGraphicIds(elements);
    if (elements.empty()) return vn_ret::NoSuchRecord;
    CBox all;
    if (const vn_ret rc = GetGrExtents(elements.front(), all); rc != vn_ret::Success) return rc;
    for (std::size_t i = 1; i < elements.size(); ++i) {
        CBox box;
        if (GetGrExtents(elements[i], box) != vn_ret::Success) continue;
        all.x1 = std::min(all.x1, box.x1);
        all.y1 = std::min(all.y1, box.y1);
        all.x2 = std::max(all.x2, box.x2);
        all.y2 = std::max(all.y2, box.y2);
    }
    out = all;
    return vn_ret::Success;
}

vn_ret VN_Document::GetGrNgr(std::uint32_t gr, std::uint32_t& ngr) {
    if (m_standalone) {
        ngr = 0;
        return vn_ret::Success;
    }
    VN_GrRecord record;
    std::uint32_t offset = gr;
    if (const vn_ret rc = m_graphics.ReadElement(offset, record, VN_GraphicsFile::kPartHeader);
        rc != vn_ret::Success)
        return rc;
    ngr = record.GetElement().header.ngrNumber;
    return vn_ret::Success;
}

vn_ret VN_Document::GetNgrFirstGr(std::uint32_t ngr, std::uint32_t& gr) {
    VN_NgrRecord record;
    if (const vn_ret rc = ReadLinks(ngr, record); rc != vn_ret::Success) return rc;
    gr = record.GetGraphicCount() > 0 ? record.GetGraphic(0) : VN_CurrentItem::kNoElement;
    return vn_ret::Success;
}

vn_ret VN_Document::ReadNgr(std::uint32_t ngr, VN_NgrRecord& out, const VN_DbFormat* format) {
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
    return record.GetFields(fields, use);
}

vn_ret VN_Document::AddGr(VN_GrRecord& record) {
    m_modified = true;
    return m_graphics.WriteElement(VN_GraphicsFile::kAppend, record);
}

vn_ret VN_Document::DeleteGr(std::uint32_t gr) {
    VN_GrRecord record;
    if (ReadWholeElement(gr, record) != vn_ret::Success) return vn_ret::Failed;
    record.SetDeleteFlag(true);
    if (m_graphics.WriteElement(gr, record) != vn_ret::Success) return vn_ret::Failed;
    m_modified = true;
    return vn_ret::Success;
}

vn_ret VN_Document::ExtendExtents(const CBox& box) {
    if (m_standalone) return vn_ret::Success;
    return m_attribute.ExtendRange(box);
}

// ---- Field indexes ---------------------------------------------------------------------------------------

bool VN_Document::IsBroken(const VN_IndexFile& file, std::uint16_t type, const VN_ValueList& key,
                           bool nameIndex) const {
    for (const VN_BrokenIndex& broken : m_brokenIndexes) {
        if (broken.file != &file || broken.nameIndex != nameIndex) continue;
        if (nameIndex || (broken.recordType == type && SameKey(key, broken.keyOffset, broken.partCount)))
            return true;
    }
    return false;
}

void VN_Document::ForgetBroken(const VN_IndexFile& file, std::uint16_t type, const VN_ValueList& key,
                               bool nameIndex) {
    std::erase_if(m_brokenIndexes, [&](const VN_BrokenIndex& broken) {
        if (broken.file != &file || broken.nameIndex != nameIndex) return false;
        return nameIndex || (broken.recordType == type && SameKey(key, broken.keyOffset, broken.partCount));
    });
}

void VN_Document::DropFailedBuild(VN_IndexBuild& build, VN_IndexFile& file, std::uint16_t type,
                                  const VN_ValueList& key, bool nameIndex) {
    build.Abandon();
    // The drop writes to the file too: when that failed as well, the partial index is still listed.
    std::uint32_t root = 0;
    const vn_ret still = nameIndex ? file.FindNameIndex(&root) : file.FindIndex(type, key, &root);
    if (still == vn_ret::NothingFound || IsBroken(file, type, key, nameIndex)) return;
    VN_BrokenIndex broken;
    broken.file = &file;
    broken.recordType = type;
    broken.partCount = key.GetCount();
    broken.keyOffset = key.GetCount() > 0 ? key.GetAt(0)->GetFieldOffset() : 0;
    broken.nameIndex = nameIndex;
    try {
        m_brokenIndexes.push_back(broken);
    } catch (const std::bad_alloc&) {
        // Nothing better is left: the index stays listed.
    }
}

vn_ret VN_Document::RetryBroken(VN_IndexFile& file, std::uint16_t type, const VN_ValueList& key,
                                bool nameIndex) {
    const vn_ret rc = nameIndex ? file.DeleteNameIndex() : file.DeleteIndex(type, key);
    if (rc != vn_ret::Success && rc != vn_ret::NothingFound) return rc;
    ForgetBroken(file, type, key, nameIndex);
    return vn_ret::Success;
}

vn_ret VN_Document::MakeFieldKey(const VN_DbTable& table, std::int32_t field, VN_ValueList& key) {
    if (field == -1) return vn_ret::Success;  // the record-type index has no key parts
    if (field < 0 || !table.HasField(static_cast<std::uint32_t>(field))) return vn_ret::Refused;
    const VN_FieldDef& def = table.GetField(static_cast<std::uint32_t>(field));
    std::unique_ptr<VN_KeyValue> part = KeyPartFor(def);
    if (!part) return vn_ret::Refused;
    part->SetFieldNumber(field);
    part->SetFieldOffset(def.GetRecordOffset());
    key.Add(*part);
    return vn_ret::Success;
}

vn_ret VN_Document::FillFieldIndex(VN_IndexBuild& build, const VN_DbFormat& format, std::uint32_t recordType,
                                   std::int32_t field, VN_KeyValue* keyPart) {
    const VN_ValueList noKey;
    VN_ValueList key;
    if (keyPart != nullptr) key.Add(*keyPart);
    VN_KeyValue* const part = key.GetAt(0);
    VN_Field value;
    CZEB_String text;
    // From below the first record the walk starts at it; it ends past the last record or at a block it
    // cannot step over.
    std::uint32_t ngr = 0;
    std::uint32_t type = 0;
    while (m_records.NextRecord(ngr, &type) == vn_ret::Success) {
        if (type != recordType) continue;
        if (part == nullptr) {
            if (const vn_ret rc = build.Insert(ngr, noKey); rc != vn_ret::Success) return rc;
            continue;
        }
        // A record whose field cannot be read has no value to index; the walk goes on behind it.
        if (m_records.GetFieldValue(ngr, static_cast<std::uint32_t>(field), &format, value) !=
            vn_ret::Success)
            continue;
        if (const vn_ret rc = SetKeyFromField(value, *part, text); rc != vn_ret::Success) return rc;
        if (const vn_ret rc = build.Insert(ngr, key); rc != vn_ret::Success) return rc;
    }
    return vn_ret::Success;
}

// The checks every field-index operation starts with; `use` is the format given, else the document's.
vn_ret VN_Document::PrepareFieldIndex(const VN_DbFormat* format, std::uint32_t recordType,
                                      const VN_DbFormat*& use) {
    if (Unreachable()) return vn_ret::ReadFailed;
    if (m_standalone) return vn_ret::NotForStandalone;
    use = format != nullptr ? format : m_dbFormat;
    if (use == nullptr) return vn_ret::Refused;
    m_index.SetDbFormat(use);
    m_workingCopy.SetDbFormat(use);
    if (recordType > 0xFFFF || !use->HasTable(static_cast<std::uint16_t>(recordType))) return vn_ret::Refused;
    return vn_ret::Success;
}

vn_ret VN_Document::BuildFieldIndex(const VN_DbFormat* format, std::uint32_t recordType, std::int32_t field) {
    const VN_DbFormat* use = nullptr;
    if (const vn_ret rc = PrepareFieldIndex(format, recordType, use); rc != vn_ret::Success) return rc;
    const auto type = static_cast<std::uint16_t>(recordType);
    try {
        VN_ValueList key;
        if (const vn_ret rc = MakeFieldKey(use->GetTable(type), field, key); rc != vn_ret::Success) return rc;

        // An index found is used as it is; one a failed build left behind is dropped and built again.
        auto lookUp = [&](VN_IndexFile& file) {
            if (IsBroken(file, type, key, false)) {
                const vn_ret rc = RetryBroken(file, type, key, false);
                return rc == vn_ret::Success ? vn_ret::NothingFound : rc;
            }
            std::uint32_t root = 0;
            return file.FindIndex(type, key, &root);
        };
        vn_ret rc = lookUp(m_index);
        if (rc != vn_ret::NothingFound) return rc;
        VN_IndexFile* target = &m_index;
        if (m_workingCopy.IsOpen()) {
            rc = lookUp(m_workingCopy);
            if (rc != vn_ret::NothingFound) return rc;
            target = &m_workingCopy;
        }

        VN_IndexBuild build(*target);
        if (rc = build.Begin(type, key); rc != vn_ret::Success) {
            DropFailedBuild(build, *target, type, key, false);
            return rc;
        }
        rc = FillFieldIndex(build, *use, recordType, field, key.GetAt(0));
        if (rc == vn_ret::Success) rc = build.Finish();
        if (rc != vn_ret::Success) DropFailedBuild(build, *target, type, key, false);
        return rc;
    } catch (const std::bad_alloc&) {
        return vn_ret::OutOfMemory;
    } catch (const CZEB_MemoryException&) {
        return vn_ret::OutOfMemory;
    }
}

vn_ret VN_Document::SearchFieldIndex(const VN_DbFormat* format, std::uint32_t recordType,
                                     VN_IndexCriterion& criterion) {
    const VN_DbFormat* use = nullptr;
    if (const vn_ret rc = PrepareFieldIndex(format, recordType, use); rc != vn_ret::Success) return rc;
    const auto type = static_cast<std::uint16_t>(recordType);
    try {
        VN_ValueList key;
        criterion.GetValues(key);
        // An index that a failed build could not drop is never searched.
        auto lookUp = [&](VN_IndexFile& file, std::uint32_t& root) {
            if (IsBroken(file, type, key, false)) return vn_ret::NothingFound;
            return file.FindIndex(type, key, &root);
        };
        std::uint32_t root = 0;
        VN_IndexFile* found = &m_index;
        if (lookUp(m_index, root) != vn_ret::Success) {
            found = &m_workingCopy;
            if (const vn_ret rc = lookUp(m_workingCopy, root); rc != vn_ret::Success) return rc;
        }
        return found->Search(root, criterion);
    } catch (const std::bad_alloc&) {
        return vn_ret::OutOfMemory;
    } catch (const CZEB_MemoryException&) {
        return vn_ret::OutOfMemory;
    }
}

// ---- Polygons --------------------------------------------------------------------------------------------

vn_ret VN_Document::BuildPolygonIndex() {
    if (Unreachable()) return vn_ret::ReadFailed;
    if (m_standalone) return vn_ret::NotForStandalone;
    VN_IndexFile& target = m_workingCopy.IsOpen() ? m_workingCopy : m_index;
    const VN_ValueList noKey;
    try {
        const vn_ret dropped = target.DeleteNameIndex();
        if (dropped == vn_ret::Success || dropped == vn_ret::NothingFound)
            ForgetBroken(target, 0, noKey, true);
        VN_IndexBuild build(target);
        vn_ret rc = build.BeginNameIndex();
        if (rc != vn_ret::Success) {
            DropFailedBuild(build, target, 0, noKey, true);
            return rc;
        }
        // Elements in file order. Where no live element can be read (a relocated element's old record,
        // damaged bytes), the walk steps over the record, or byte by byte over what holds none.
        VN_GrRecord element;
        VN_ValueList name;
        name.Add(VN_StringValue());
        CZEB_String text;
        const std::uint32_t last = m_graphics.GetLastElement();
        std::uint32_t at = 0;
        while (at <= last && m_graphics.IsOpen()) {
            std::uint32_t next = at;
            if (m_graphics.ReadElement(next, element, VN_GraphicsFile::kPartAll) != vn_ret::Success) {
                next = at;
                if (m_graphics.NextElement(next) != vn_ret::Success || next <= at) next = at + 1;
                at = next;
                continue;
            }
            if (element.IsFence() && element.GetText(text) > 0) {
                static_cast<VN_StringValue*>(name.GetAt(0))->SetText(text.GetString());
                if (rc = build.Insert(at, name); rc != vn_ret::Success) break;
            }
            if (next <= at) break;
            at = next;
        }
        if (rc == vn_ret::Success) rc = build.Finish();
        if (rc != vn_ret::Success) DropFailedBuild(build, target, 0, noKey, true);
        return rc;
    } catch (const std::bad_alloc&) {
        return vn_ret::OutOfMemory;
    } catch (const CZEB_MemoryException&) {
        return vn_ret::OutOfMemory;
    }
}

vn_ret VN_Document::GetPolygons(std::vector<VN_Field>& out) {
    if (Unreachable()) return vn_ret::ReadFailed;
    const VN_ValueList noKey;
    try {
        auto list = [&](VN_IndexFile& file) {
            if (IsBroken(file, 0, noKey, true)) return vn_ret::NothingFound;
            VN_PolygonCriterion polygons;
            const vn_ret rc = file.SearchNameIndex(polygons);
            if (rc == vn_ret::Success)
                out.insert(out.end(), polygons.GetPolygons().begin(), polygons.GetPolygons().end());
            return rc;
        };
        if (list(m_index) == vn_ret::Success) return vn_ret::Success;
        return list(m_workingCopy);
    } catch (const std::bad_alloc&) {
        return vn_ret::OutOfMemory;
    } catch (const CZEB_MemoryException&) {
        return vn_ret::OutOfMemory;
    }
}

vn_ret VN_Document::GetPolygonExtents(std::vector<VN_Field>& names, std::vector<CBox>& extents) {
    if (Unreachable()) return vn_ret::ReadFailed;
    if (m_standalone) return vn_ret::NothingFound;
    const std::size_t first = names.size();
    if (const vn_ret rc = GetPolygons(names); rc != vn_ret::Success) return rc;
    for (std::size_t i = first; i < names.size(); ++i) {
        CBox box;
        if (const vn_ret rc = GetGrExtents(names[i].GetIndex(), box); rc != vn_ret::Success) {
            names.clear();
            extents.clear();
            return rc;
        }
        extents.push_back(box);
    }
    return vn_ret::Success;
}

int VN_Document::IsGrInPolygon(std::uint32_t fence, std::uint32_t gr) {
    VN_GrRecord polygon;
    VN_GrRecord element;
    if (ReadWholeElement(fence, polygon) != vn_ret::Success) return 0;
    if (ReadWholeElement(gr, element) != vn_ret::Success) return 0;
    return polygon.FenceContains(element) ? 1 : 0;
}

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
