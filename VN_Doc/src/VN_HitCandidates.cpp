// VN_HitCandidates: which hits of a hit test become candidates, and the list handed out one by one.
#include "VN_Doc/VN_HitCandidates.h"

#include "TolvanCore/CScanProgress.h"
#include "VN_Doc/VN_GraphicsFile.h"
#include "VN_Doc/VN_NgfFile.h"
#include "vn_device/DeviceTypes.h"

vn_ret VN_HitCandidates::Collect(const std::vector<HitRecord>& hits, VN_GraphicsFile& graphics,
                                 const VN_NgfFile* records, CScanProgress& filter,
                                 std::vector<std::uint32_t>& out) {
    out.clear();
    VN_GrRecord element;
    VN_NgrRecord record;
    for (const HitRecord& hit : hits) {
        if (records == nullptr) {
            out.push_back(hit.element);
            continue;
        }
        std::uint32_t offset = hit.element;
        if (const vn_ret rc = graphics.ReadElement(offset, element, VN_GraphicsFile::kPartAll);
            rc != vn_ret::Success) {
            out.clear();
            return rc;
        }
        const std::uint32_t ngr = element.GetElement().header.ngrNumber;
        // An element without a record, or whose record cannot be read, is always a candidate; one whose
        // record type the selection rules refuse is not.
        if (ngr == 0 ||
            records->ReadRecord(ngr, record, nullptr, VN_NgfFile::kPartHeader) != vn_ret::Success ||
            filter.FilterRecord(record.GetRecordType()))
            out.push_back(hit.element);
    }
    return vn_ret::Success;
}

void VN_HitCandidates::Replace(std::vector<std::uint32_t>& candidates) {
    m_candidates.swap(candidates);
    m_read = 0;
}

void VN_HitCandidates::Clear() {
    m_candidates.clear();
    m_read = 0;
}

bool VN_HitCandidates::Next(std::uint32_t& gr) {
    if (m_read >= m_candidates.size()) {
        Clear();
        return false;
    }
    gr = m_candidates[m_read++];
    if (m_read == m_candidates.size()) Clear();
    return true;
}
