// Writes the sample network as a graphics element file: its records streamed in large writes, then its
// history of edits through VN_GraphicsFile.
#include "GrfSampleWriter.h"

#include <algorithm>
#include <vector>

#include "TolvanCore/CZEB_File_w32.h"
#include "VN_Doc/VN_GrRecord.h"
#include "VN_Doc/VN_GraphicsFile.h"

namespace tolvan_sample {
namespace {

// Lines hold their vertices as the codec's points.
std::vector<VN_GrfPoint> ToPoints(const std::vector<SamplePoint>& points) {
    std::vector<VN_GrfPoint> out;
    out.reserve(points.size());
    for (const SamplePoint& p : points)
        out.push_back({p.x, p.y});
    return out;
}

void ToRecord(const SampleFeature& f, VN_GrRecord& record) {
    record.SetType(f.graphicType);
    record.SetColor(f.colour);
    record.SetStyle(f.style);
    record.SetWeight(f.weight);
    record.SetLevel(f.level);
    record.SetFcode(f.fcode);
    record.SetVisibility(f.visibility);
    switch (f.graphicType) {
        case kSampleLine:
            record.SetVertices(ToPoints(f.vertices), f.arcsA, f.arcsB);
            if (!f.text.empty()) record.SetText(f.text.c_str());
            break;
        case kSampleText:
            record.SetOrigin({f.origin.x, f.origin.y});
            record.SetTextSize(f.width, f.size);
            if (f.hasAngle) record.SetAngle(f.angle);
            if (f.hasFont) record.SetTextFont(f.font);
            if (f.hasSlant) record.SetTextSlant(f.slant);
            if (f.hasSpace) record.SetTextSpace(f.space);
            record.SetText(f.text.c_str());
            break;
        case kSampleSymbol:
            record.SetOrigin({f.origin.x, f.origin.y});
            record.SetSymbolNumber(static_cast<uint16_t>(f.number));
            record.SetSymbolSize(f.size);
            if (f.hasAngle) record.SetAngle(f.angle);
            break;
        case kSampleMarker:
            record.SetOrigin({f.origin.x, f.origin.y});
            record.SetMarkerNumber(static_cast<uint16_t>(f.number));
            break;
        default:
            break;
    }
}

// Which elements get edited after the whole network is written: a steady stride, so that any size has a
// few of each (from a handful of elements on) and large sets about one in a thousand.
struct EditPlan {
    explicit EditPlan(uint64_t elements)
        : deleteStride(std::clamp<uint64_t>(elements / 4, 4, 1000)),
          relocateStride(std::clamp<uint64_t>(elements / 8, 2, 500)) {}
    bool Deletes(uint64_t index) const { return index % deleteStride == deleteStride - 1; }
    bool Relocates(uint64_t textIndex) const { return textIndex % relocateStride == relocateStride / 2; }

    const uint64_t deleteStride;
    const uint64_t relocateStride;
};

struct PendingEdit {
    uint32_t grNumber;
    VN_GrRecord record;
};

// The network's records go out raw, in large writes, as WriteElement would append them one by one: the
// first one starts the file, so that the drawing carries no signature.
class RawRecordFile {
  public:
    bool Create(const std::string& path) {
        return m_file.Open(path.c_str(), CZEB_File_w32::kModeWrite | CZEB_File_w32::kModeCreateAlways);
    }
    // Encodes the record at the file's end and gives it that Gr# and its byte count, as an append does.
    vn_ret Append(VN_GrRecord& record) {
        const auto grNumber = static_cast<uint32_t>(m_written + m_pending.size());
        if (const vn_ret rc = VN_GraphicsFile::EncodeRecord(record.GetElement(), grNumber, true, m_bytes);
            rc != vn_ret::Success)
            return rc;
        if (uint64_t{grNumber} + m_bytes.size() > UINT32_MAX) return vn_ret::WriteFailed;
        GrfElementHeader& header = record.MutableElement().header;
        header.grNumber = grNumber;
        header.byteCount = static_cast<uint16_t>(m_bytes[10] | (m_bytes[11] << 8));
        m_pending.insert(m_pending.end(), m_bytes.begin(), m_bytes.end());
        return m_pending.size() >= kFlushBytes ? Flush() : vn_ret::Success;
    }
    vn_ret Close() {
        const vn_ret rc = Flush();
        return m_file.Close() && rc == vn_ret::Success ? vn_ret::Success : vn_ret::WriteFailed;
    }

  private:
    static constexpr size_t kFlushBytes = size_t{1} << 22;

    vn_ret Flush() {
        const auto count = static_cast<uint32_t>(m_pending.size());
        if (count != 0 && m_file.Write(count, m_pending.data()) != count) return vn_ret::WriteFailed;
        m_written += count;
        m_pending.clear();
        return vn_ret::Success;
    }

    CZEB_File_w32 m_file;
    uint64_t m_written = 0;
    std::vector<uint8_t> m_pending;
    std::vector<uint8_t> m_bytes;
};

uint32_t RecordLength(const VN_GrRecord& record) {
    return VN_GrFormat::LayoutOf(record.GetElement().header).length;
}

}  // namespace

vn_ret WriteSampleGraphics(const std::string& path, uint64_t elements, uint64_t seed,
                           GrfSampleReport* report) {
    GrfSampleReport result;
    SampleNetwork network(seed, elements);
    SampleFeature feature;
    VN_GrRecord record;
    if (!network.Next(feature)) {
        // No element at all: an empty file.
        CZEB_File_w32 file;
        if (!file.Open(path.c_str(), CZEB_File_w32::kModeWrite | CZEB_File_w32::kModeCreateAlways))
            return vn_ret::OpenFailed;
        file.Close();
        if (report != nullptr) *report = result;
        return vn_ret::Success;
    }
    ToRecord(feature, record);
    RawRecordFile raw;
    if (!raw.Create(path)) return vn_ret::OpenFailed;
    if (const vn_ret rc = raw.Append(record); rc != vn_ret::Success) return rc;

    const EditPlan plan(elements);
    std::vector<PendingEdit> deletions;
    std::vector<PendingEdit> relocations;
    uint64_t index = 1;
    uint64_t textIndex = feature.graphicType == kSampleText ? 1 : 0;
    std::vector<VN_GrRecord> group;
    uint32_t nextGr = RecordLength(record);

    while (network.Next(feature)) {
        // A group is written as one run: its members' Gr# are known in advance from their lengths.
        group.resize(feature.groupSize);
        ToRecord(feature, group[0]);
        for (size_t k = 1; k < group.size(); ++k) {
            if (!network.Next(feature)) {
                group.resize(k);
                break;
            }
            ToRecord(feature, group[k]);
        }
        if (group.size() > 1) {
            std::vector<uint32_t> grs(group.size());
            uint32_t gr = nextGr;
            for (size_t k = 0; k < group.size(); ++k) {
                GrfElementHeader& header = group[k].MutableElement().header;
                header.flags |= VN_GrFormat::kFlagGroup;
                group[k].MutableElement().presence |= VN_GrPresence::kGroup;
                std::vector<uint8_t> bytes;
                if (const vn_ret rc = VN_GraphicsFile::EncodeRecord(group[k].GetElement(), gr, true, bytes);
                    rc != vn_ret::Success)
                    return rc;
                grs[k] = gr;
                gr += static_cast<uint32_t>(bytes.size());
            }
            for (size_t k = 0; k < group.size(); ++k) {
                GroupBlock& block = group[k].MutableElement().group;
                block.topGr = grs[0];
                block.prevGr = k > 0 ? grs[k - 1] : 0;
                block.nextGr = k + 1 < group.size() ? grs[k + 1] : 0;
            }
        }
        for (VN_GrRecord& member : group) {
            if (const vn_ret rc = raw.Append(member); rc != vn_ret::Success) return rc;
            nextGr = member.GetGrNumber() + RecordLength(member);
            const bool isText = member.GetType() == kSampleText;
            if (plan.Deletes(index))
                deletions.push_back({member.GetGrNumber(), member});
            else if (isText && plan.Relocates(textIndex))
                relocations.push_back({member.GetGrNumber(), member});
            if (isText) ++textIndex;
            ++index;
        }
    }

    if (const vn_ret rc = raw.Close(); rc != vn_ret::Success) return rc;

    // A drawing's history: deleted elements keep their place, renamed texts move to the end.
    VN_GraphicsFile file;
    file.SetAnsiTexts(true);  // the network's texts are ANSI; the file stores OEM
    if (const vn_ret rc =
            file.Open(path.c_str(), CZEB_File_w32::kModeWrite | CZEB_File_w32::kModeOpenExisting);
        rc != vn_ret::Success)
        return rc;
    for (PendingEdit& edit : deletions) {
        edit.record.SetDeleteFlag(true);
        if (const vn_ret rc = file.WriteElement(edit.grNumber, edit.record); rc != vn_ret::Success) return rc;
        ++result.deleted;
    }
    for (PendingEdit& edit : relocations) {
        CZEB_String text;
        edit.record.GetText(text);
        text += " (renamed)";
        edit.record.SetText(text.GetString());
        if (const vn_ret rc = file.WriteElement(edit.grNumber, edit.record); rc != vn_ret::Success) return rc;
        if (result.relocated++ == 0) result.firstRelocatedGr = edit.grNumber;
    }

    result.elements = network.Produced();
    result.fileSize = file.GetFileSize();
    result.extent = network.Extent();
    file.Close();
    if (report != nullptr) *report = result;
    return vn_ret::Success;
}

}  // namespace tolvan_sample
