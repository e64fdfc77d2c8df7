// VN_Document's hit test: the elements under a point of a view, passed through the hit test's filters,
// handed out one by one as the document's current item (VN_HitCandidates); and its text search (VN_TextFind).
#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>

#include "TolvanCore/CScanProgress.h"
#include "TolvanCore/CZEB_Exception.h"
#include "VN_DeviceScope.h"
#include "VN_Doc/VN_Document.h"
#include "vn_device/CDrawDevice.h"

namespace {

// c ± h held at the 32-bit limits.
std::int32_t Offset(std::int32_t c, std::int64_t h) {
    const std::int64_t v = static_cast<std::int64_t>(c) + h;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

struct CursorDeleter {
    VN_Document* document;
    void operator()(VN_RenderCursor* cursor) const {
        (void)document->DeleteRenderCursor(cursor);  // refuses only null, which a deleter is not given
    }
};

}  // namespace

vn_ret VN_Document::HitTest(std::int32_t x, std::int32_t y, CDrawDevice& device, CScanProgress* filter) {
    // Asked before any lock is taken: the check may show a dialog.
    if (Unreachable()) return vn_ret::ReadFailed;
    CScanProgress acceptAll;
    CScanProgress& scan = filter != nullptr ? *filter : acceptAll;
    try {
        // The quadtree walk and its buffer are made before the device is locked: the first cursor of a
        // document counts the tree's buckets.
        std::unique_ptr<VN_RenderCursor, CursorDeleter> cursor(nullptr, CursorDeleter{this});
        std::unique_ptr<std::uint32_t[]> batch;
        if (m_quadtree.IsLoaded()) {
            cursor.reset(CreateRenderCursor());
            if (!cursor) return vn_ret::Failed;
            batch.reset(new (std::nothrow) std::uint32_t[m_batchSize]);
            if (!batch) return vn_ret::OutOfMemory;
        }

        std::vector<HitRecord> hits;
        {
            VN_DeviceScope locked(device);
            if (!locked.Locked()) return vn_ret::Failed;
            CPoint tolerance{static_cast<std::int32_t>(std::min<std::uint32_t>(m_hitTolerance, INT32_MAX)),
                             static_cast<std::int32_t>(std::min<std::uint32_t>(m_hitTolerance, INT32_MAX))};
            device.DeviceToWorldSize(tolerance);
            // The probe reaches the whole tolerance; the quadtree is asked for the square of half of it.
            const std::int64_t half = tolerance.x / 2;
            const CBox square(Offset(x, -half), Offset(y, -half), Offset(x, half), Offset(y, half));
            locked.BeginHitTest(HitProbe{CPoint{x, y}, static_cast<double>(tolerance.x)});
            // What was hit up to a stop or a damaged record is used: the replay's result is not reported.
            if (!cursor) {
                const CZEB_Event never;
                (void)m_graphics.DrawAllElements(&device, &scan, &never);
            } else {
                std::uint32_t bucketsDone = 0;
                vn_ret query = vn_ret::Success;
                do {
                    std::uint32_t count = 0;
                    query = m_quadtree.QueryWindow(cursor->m_qud, square, batch.get(), m_batchSize, count,
                                                   bucketsDone);
                    if (query != vn_ret::Success && query != vn_ret::MorePending) break;
                    if (count > 0 && m_graphics.DrawElementList(&device, &scan, batch.get(), count,
                                                                &cursor->m_stop) != vn_ret::Success)
                        break;
                } while (query == vn_ret::MorePending);
            }
            scan.SetPhaseFraction(0.0);
            locked.EndHitTest(hits);
        }

        std::vector<std::uint32_t> candidates;
        if (const vn_ret rc = VN_HitCandidates::Collect(hits, m_graphics, m_standalone ? nullptr : &m_records,
                                                        scan, candidates);
            rc != vn_ret::Success) {
            // No candidate of this or an earlier hit test may be handed out after a failed read.
            m_candidates.Clear();
            return rc;
        }
        m_candidates.Replace(candidates);
        ClearCurrent();
        return vn_ret::Success;
    } catch (const std::bad_alloc&) {
        m_candidates.Clear();
        return vn_ret::OutOfMemory;
    } catch (const CZEB_MemoryException&) {
        m_candidates.Clear();
        return vn_ret::OutOfMemory;
    }
}

vn_ret VN_Document::GetNextHit(std::uint32_t& gr) {
    if (!m_candidates.Next(gr)) return vn_ret::Refused;
    try {
        std::vector<VN_Field> fields;
        const vn_ret rc = GetGrFields(gr, fields, nullptr);
        if (rc == vn_ret::Success) SetCurrentFromFields(fields);
        return rc;
    } catch (const std::bad_alloc&) {
        return vn_ret::OutOfMemory;
    } catch (const CZEB_MemoryException&) {
        return vn_ret::OutOfMemory;
    }
}

void VN_Document::ClearCurrent() {
    m_current.grNumber = VN_CurrentItem::kNoElement;
    m_current.ngrNumber = VN_CurrentItem::kNoRecord;
}

void VN_Document::SetCurrentFromFields(const std::vector<VN_Field>& fields) {
    for (const VN_Field& field : fields) {
        if (field.GetKind() == VN_FieldKind::Untyped) continue;
        std::int32_t value = 0;
        switch (static_cast<VN_FieldCode>(field.GetCode())) {
            case VN_FieldCode::ElementLinkList: {
                std::vector<std::int32_t> pairs;
                if (field.GetLongList(pairs) != vn_ret::Success) break;
                m_current.linkedGr.clear();
                m_current.linkTypes.clear();
                for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) {
                    m_current.linkedGr.push_back(static_cast<std::uint32_t>(pairs[i]));
                    m_current.linkTypes.push_back(static_cast<std::uint32_t>(pairs[i + 1]));
                }
                m_current.linkCount = static_cast<std::uint32_t>(m_current.linkedGr.size());
                break;
            }
            case VN_FieldCode::Level:
                if (field.GetLong(value) == vn_ret::Success)
                    m_current.level = static_cast<std::uint32_t>(value);
                break;
            case VN_FieldCode::Fcode:
                if (field.GetLong(value) == vn_ret::Success)
                    m_current.fcode = static_cast<std::uint32_t>(value);
                break;
            case VN_FieldCode::GrNumber:
                if (field.GetLong(value) == vn_ret::Success)
                    m_current.grNumber = static_cast<std::uint32_t>(value);
                break;
            case VN_FieldCode::NgrNumber:
            case VN_FieldCode::RecordNgr:
                if (field.GetLong(value) == vn_ret::Success)
                    m_current.ngrNumber = static_cast<std::uint32_t>(value);
                break;
            case VN_FieldCode::RecordType:
                if (field.GetLong(value) == vn_ret::Success)
                    m_current.recordType = static_cast<std::uint32_t>(value);
                break;
            default:
                break;
        }
    }
}

// ---- Text search -----------------------------------------------------------------------------------------

vn_ret VN_Document::FindText(std::uint32_t& position, VN_FindFlags flags, const char* text,
                             CScanProgress& progress, const VN_DbFormat* format,
                             const CZEB_EventBase* cancel) {
    return m_find.Find(position, flags, text, progress, format != nullptr ? format : m_dbFormat,
                       !m_standalone, cancel);
}

vn_ret VN_Document::StopFind() {
    return m_find.Stop();
}
