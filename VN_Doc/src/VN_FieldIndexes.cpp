// VN_FieldIndexes: finding, building, searching and dropping the field and polygon indexes of a document.
#include "VN_Doc/VN_FieldIndexes.h"

#include <algorithm>
#include <memory>
#include <new>

#include "TolvanCore/CZEB_Exception.h"
#include "VN_Doc/VN_DbFormat.h"
#include "VN_Doc/VN_GraphicsFile.h"
#include "VN_Doc/VN_KeyValue.h"
#include "VN_Doc/VN_NgfFile.h"
#include "VN_Doc/VN_PolygonCriterion.h"

namespace {

bool SameKey(const VN_ValueList& key, std::int32_t offset, std::uint32_t parts) {
    // The count is compared first, because the first part may be dereferenced only if there is
    // one. Keys of MakeFieldKey have at most one part, so its offset is enough to tell them apart.
    if (key.GetCount() != parts) return false;
    return parts == 0 || key.GetAt(0)->GetFieldOffset() == offset;
}

// The key part that indexes a field of the given type; null for a type without key kind.
std::unique_ptr<VN_KeyValue> KeyPartFor(const VN_FieldDef& def) {
    // List kinds get the key part of a single value. SetKeyFromField reads them with the scalar
    // getters, so a LongList {7, 8} is indexed under 7 alone; a StringList goes in as its joined
    // text.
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
    // The cast is unchecked. It holds because SetKeyFromField picks Key by the part's own key
    // kind, so a new case there has to name the matching class and getter.
    static_cast<Key&>(key).SetValue(value);
    return vn_ret::Success;
}

// Puts the field's value into the key part (made by KeyPartFor for the field's type). Texts lose their
// trailing white space, so "AB   " and "AB" are one key.
vn_ret SetKeyFromField(const VN_Field& field, VN_KeyValue& key, CZEB_String& text) {
    switch (key.GetKeyKind()) {
        case VN_KeyString: {
            // Formatted without the display template, so that a change of the template does not
            // change the keys. The caller supplies the text buffer and can use it again for the
            // next record.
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

bool VN_FieldIndexes::HoldsHalfBuilt(const VN_IndexFile& file) const {
    // Entries are tied to the address of the file object, and both field and name indexes count.
    return std::any_of(m_broken.begin(), m_broken.end(),
                       [&file](const Broken& b) { return b.file == &file; });
}

bool VN_FieldIndexes::IsBroken(const VN_IndexFile& file, std::uint16_t type, const VN_ValueList& key,
                               bool nameIndex) const {
    for (const Broken& broken : m_broken) {
        if (broken.file != &file || broken.nameIndex != nameIndex) continue;
        // For a name index the file alone decides, and type and key are ignored. ForgetBroken
        // applies the same test; the two have to stay alike, or an entry could be found here and
        // never removed there.
        if (nameIndex || (broken.recordType == type && SameKey(key, broken.keyOffset, broken.partCount)))
            return true;
    }
    return false;
}

void VN_FieldIndexes::ForgetBroken(const VN_IndexFile& file, std::uint16_t type, const VN_ValueList& key,
                                   bool nameIndex) {
    std::erase_if(m_broken, [&](const Broken& broken) {
        if (broken.file != &file || broken.nameIndex != nameIndex) return false;
        return nameIndex || (broken.recordType == type && SameKey(key, broken.keyOffset, broken.partCount));
    });
}

void VN_FieldIndexes::DropFailedBuild(VN_IndexBuild& build, VN_IndexFile& file, std::uint16_t type,
                                      const VN_ValueList& key, bool nameIndex) {
    // The drop writes to the file too: whether it failed as well is read back from the file below.
    (void)build.Abandon();
    std::uint32_t root = 0;
    const vn_ret still = nameIndex ? file.FindNameIndex(&root) : file.FindIndex(type, key, &root);
    // Only NothingFound proves that the drop worked. An error of the lookup counts as still
    // listed, so the index is noted and later searches pass it by. An index already noted is not
    // entered twice.
    if (still == vn_ret::NothingFound || IsBroken(file, type, key, nameIndex)) return;
    Broken broken;
    broken.file = &file;
    broken.recordType = type;
    broken.partCount = key.GetCount();
    // The record-type index has no key part and gets offset 0; SameKey does not look at the offset
    // when the count is 0.
    broken.keyOffset = key.GetCount() > 0 ? key.GetAt(0)->GetFieldOffset() : 0;
    broken.nameIndex = nameIndex;
    try {
        m_broken.push_back(broken);
    } catch (const std::bad_alloc&) {
        // Nothing better is left: the index stays listed.
    }
}

vn_ret VN_FieldIndexes::RetryBroken(VN_IndexFile& file, std::uint16_t type, const VN_ValueList& key,
                                    bool nameIndex) {
    const vn_ret rc = nameIndex ? file.DeleteNameIndex() : file.DeleteIndex(type, key);
    // An index that is already gone is as good as one dropped now. After any other failure the
    // note stays, so the half-built index remains excluded from searches.
    if (rc != vn_ret::Success && rc != vn_ret::NothingFound) return rc;
    ForgetBroken(file, type, key, nameIndex);
    return vn_ret::Success;
}

vn_ret VN_FieldIndexes::MakeFieldKey(const VN_DbTable& table, std::int32_t field, VN_ValueList& key) {
    if (field == -1) return vn_ret::Success;  // the record-type index has no key parts
    // The sign is tested before the cast: -2 would otherwise turn into the field number
    // 4294967294.
    if (field < 0 || !table.HasField(static_cast<std::uint32_t>(field))) return vn_ret::Refused;
    const VN_FieldDef& def = table.GetField(static_cast<std::uint32_t>(field));
    std::unique_ptr<VN_KeyValue> part = KeyPartFor(def);
    if (!part) return vn_ret::Refused;
    part->SetFieldNumber(field);
    // SameKey recognises a noted index by this offset, so the part must have it before the key is
    // used for a lookup.
    part->SetFieldOffset(def.GetRecordOffset());
    key.Add(*part);
    return vn_ret::Success;
}

vn_ret VN_FieldIndexes::Fill(VN_IndexBuild& build, const VN_DbFormat& format, std::uint16_t recordType,
                             std::int32_t field, VN_KeyValue* keyPart) {
    const VN_ValueList noKey;
    VN_ValueList key;
    if (keyPart != nullptr) key.Add(*keyPart);
    // No part means the record-type index: each record of the type is entered with the empty key.
    // Otherwise part points into key, so what SetKeyFromField writes through it is what Insert
    // receives below.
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
        // Unlike a field that cannot be read, a value that cannot be turned into a key ends the
        // build, and the caller drops what was written.
        if (const vn_ret rc = SetKeyFromField(value, *part, text); rc != vn_ret::Success) return rc;
        if (const vn_ret rc = build.Insert(ngr, key); rc != vn_ret::Success) return rc;
    }
    return vn_ret::Success;
}

// ---- Field indexes ---------------------------------------------------------------------------------------

vn_ret VN_FieldIndexes::Build(const VN_DbFormat& format, std::uint16_t type, std::int32_t field) {
    try {
        VN_ValueList key;
        if (const vn_ret rc = MakeFieldKey(format.GetTable(type), field, key); rc != vn_ret::Success)
            return rc;

        // An index found is used as it is; one a failed build left behind is dropped and built again.
        auto lookUp = [&](VN_IndexFile& file) {
            // NothingFound from this lookup means that the index may be built in this file.
            // Success means a usable one exists, and any other result is an error that ends the
            // build.
            if (IsBroken(file, type, key, false)) {
                const vn_ret rc = RetryBroken(file, type, key, false);
                return rc == vn_ret::Success ? vn_ret::NothingFound : rc;
            }
            std::uint32_t root = 0;
            return file.FindIndex(type, key, &root);
        };
        // Both files are asked before anything is written. An index in the first one is enough,
        // but a new one goes into the working copy whenever that is open, and m_index then gets no
        // new entry.
        vn_ret rc = lookUp(m_index);
        if (rc != vn_ret::NothingFound) return rc;
        VN_IndexFile* target = &m_index;
        if (m_workingCopy.IsOpen()) {
            rc = lookUp(m_workingCopy);
            if (rc != vn_ret::NothingFound) return rc;
            target = &m_workingCopy;
        }

        VN_IndexBuild build(*target);
        // A Begin that fails may already have written something, so it is cleaned up like a
        // failure further on.
        if (rc = build.Begin(type, key); rc != vn_ret::Success) {
            DropFailedBuild(build, *target, type, key, false);
            return rc;
        }
        rc = Fill(build, format, type, field, key.GetAt(0));
        // Finish runs only after a complete walk. If it fails itself, the index counts as
        // half-built and is dropped as well.
        if (rc == vn_ret::Success) rc = build.Finish();
        if (rc != vn_ret::Success) DropFailedBuild(build, *target, type, key, false);
        return rc;
    } catch (const std::bad_alloc&) {
        return vn_ret::OutOfMemory;
    } catch (const CZEB_MemoryException&) {
        return vn_ret::OutOfMemory;
    }
}

vn_ret VN_FieldIndexes::Search(std::uint16_t type, VN_IndexCriterion& criterion) {
    try {
        VN_ValueList key;
        // The criterion supplies the key by which the index is found, so it has to describe the
        // same field as the key the index was built with.
        criterion.GetValues(key);
        // An index that a failed build could not drop is never searched.
        auto lookUp = [&](VN_IndexFile& file, std::uint32_t& root) {
            if (IsBroken(file, type, key, false)) return vn_ret::NothingFound;
            return file.FindIndex(type, key, &root);
        };
        std::uint32_t root = 0;
        VN_IndexFile* found = &m_index;
        // Any failure in the first file, not just a missing index, leads on to the working copy,
        // and the caller then sees the result of that second lookup. Nothing is built here;
        // without an index the search does not fall back to reading records.
        if (lookUp(m_index, root) != vn_ret::Success) {
            found = &m_workingCopy;
            if (const vn_ret rc = lookUp(m_workingCopy, root); rc != vn_ret::Success) return rc;
        }
        // A root is valid only in the file it was found in, so found and root have to change
        // together.
        return found->Search(root, criterion);
    } catch (const std::bad_alloc&) {
        return vn_ret::OutOfMemory;
    } catch (const CZEB_MemoryException&) {
        return vn_ret::OutOfMemory;
    }
}

// ---- Polygons --------------------------------------------------------------------------------------------

vn_ret VN_FieldIndexes::BuildPolygons() {
    VN_IndexFile& target = m_workingCopy.IsOpen() ? m_workingCopy : m_index;
    const VN_ValueList noKey;
    try {
        // Unlike Build, which keeps an index it finds, each call drops the name index and makes it
        // anew from the elements. The note of a half-built one is removed only once the drop has
        // succeeded or found nothing.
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
        // The one text part is created here and refilled for each fence, which is what the cast in
        // the loop relies on.
        name.Add(VN_StringValue());
        CZEB_String text;
        const std::uint32_t last = m_graphics.GetLastElement();
        std::uint32_t at = 0;
        while (at <= last && m_graphics.IsOpen()) {
            // ReadElement gets its own variable to move on, so that at still holds the element's
            // start when it is inserted into the index.
            std::uint32_t next = at;
            if (m_graphics.ReadElement(next, element, VN_GraphicsFile::kPartAll) != vn_ret::Success) {
                // A failed read may have moved next, so the step starts again from at. If
                // NextElement fails or does not get further either, one byte is added, which keeps
                // the loop from standing still.
                next = at;
                if (m_graphics.NextElement(next) != vn_ret::Success || next <= at) next = at + 1;
                at = next;
                continue;
            }
            // Only fences with a text are entered; one without a name does not appear in the list
            // of polygons.
            if (element.IsFence() && element.GetText(text) > 0) {
                static_cast<VN_StringValue*>(name.GetAt(0))->SetText(text.GetString());
                if (rc = build.Insert(at, name); rc != vn_ret::Success) break;
            }
            // A read that succeeds without moving on would repeat for ever. The walk ends instead,
            // and the index is finished with the fences found so far.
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

vn_ret VN_FieldIndexes::ListPolygons(std::vector<VN_Field>& out) {
    const VN_ValueList noKey;
    try {
        auto list = [&](VN_IndexFile& file) {
            if (IsBroken(file, 0, noKey, true)) return vn_ret::NothingFound;
            VN_PolygonCriterion polygons;
            const vn_ret rc = file.SearchNameIndex(polygons);
            // The polygons are appended to what out already holds, and only after a successful
            // search, so a failing file adds nothing.
            if (rc == vn_ret::Success)
                out.insert(out.end(), polygons.GetPolygons().begin(), polygons.GetPolygons().end());
            return rc;
        };
        // The lists of the two files are not merged: the first one that answers with Success is
        // taken alone, and otherwise the result is that of the working copy.
        if (list(m_index) == vn_ret::Success) return vn_ret::Success;
        return list(m_workingCopy);
    } catch (const std::bad_alloc&) {
        return vn_ret::OutOfMemory;
    } catch (const CZEB_MemoryException&) {
        return vn_ret::OutOfMemory;
    }
}
