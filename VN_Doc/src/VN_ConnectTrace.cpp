// VN_ConnectTrace: the trace frames read from the record file and the steps over them.
#include "VN_Doc/VN_ConnectTrace.h"

#include <new>

#include "TolvanCore/CZEB_Exception.h"
#include "VN_Doc/VN_NgfFile.h"

namespace {

// A trace frame reads the record's header, its 16-byte block and its parent and child lists.
constexpr std::uint32_t kFrameParts = VN_NgfFile::kPartHeader | VN_NgfFile::kPartBlockLinks |
                                      VN_NgfFile::kPartParents | VN_NgfFile::kPartChildren;

}  // namespace

// A record that cannot be read still yields a frame carrying its number, so the trace can stand on
// it and step back. The record field is set just on success, which is what StepTo compares
// against.
VN_TraceFrame VN_ConnectTrace::MakeFrame(std::uint32_t ngr) const {
    VN_TraceFrame frame;
    frame.ngr = ngr;
    VN_NgrRecord record;
    if (m_records.ReadRecord(ngr, record, nullptr, kFrameParts) == vn_ret::Success) {
        frame.record = ngr;
        frame.recordType = record.GetRecordType();
        frame.children = record.GetChildren();
        frame.parents = record.GetParents();
    }
    return frame;
}

// Returns 1 after a move, 2 when the chosen list has nothing left, and 3 when the next record was
// visited before.
std::int32_t VN_ConnectTrace::StepTo(bool children, VN_CurrentItem& current) {
    if (m_frames.empty()) return 2;
    // The level the trace came from is not its own child (or parent).
    const std::uint32_t cameFrom = m_frames.size() >= 2 ? m_frames[m_frames.size() - 2].record : 0;
    VN_TraceFrame& top = m_frames.back();
    // The list is flat, record number then type. With 12, 5, 17, 5 the cursor goes from 0 to 2 to
    // 4, where the list is used up.
    const std::vector<std::uint32_t>& pairs = children ? top.children : top.parents;
    // The cursor lives in the frame, so after stepping back the next call goes on with the
    // following link instead of repeating the last.
    std::uint32_t& cursor = children ? top.childCursor : top.parentCursor;
    while (std::size_t{cursor} + 2 <= pairs.size() && pairs[cursor] == cameFrom)
        cursor += 2;
    if (std::size_t{cursor} + 2 > pairs.size()) return 2;
    const std::uint32_t next = pairs[cursor];
    const std::uint32_t nextType = pairs[cursor + 1];
    // Advanced before the push below, which may reallocate the frames and leave top, pairs and
    // cursor dangling.
    cursor += 2;

    m_frames.push_back(MakeFrame(next));  // top is not used after this
    // The frame is already pushed when 3 is returned, although current is unchanged, so the caller
    // has to step back. Use kBack for that: kBackAndForget would also erase the record's earlier
    // visit.
    if (!m_visited.insert(next).second) return 3;
    current.ngrNumber = next;
    current.recordType = nextType;
    return 1;
}

std::int32_t VN_ConnectTrace::StepBack(bool forget, VN_CurrentItem& current) {
    // The starting frame is not popped; just kClear removes it.
    if (m_frames.size() <= 1) return 2;
    const std::uint32_t popped = m_frames.back().ngr;
    m_frames.pop_back();
    current.ngrNumber = m_frames.back().ngr;
    current.recordType = m_frames.back().recordType;
    // Forgetting lets the record be reached again by another path. The step back has already taken
    // place when kUnknown is returned.
    if (forget && m_visited.erase(popped) == 0) return kUnknown;
    return 1;
}

std::int32_t VN_ConnectTrace::Step(std::uint32_t command, VN_CurrentItem& current) {
    namespace C = VN_TraceCommand;
    try {
        switch (command) {
            case C::kClear:
                m_frames.clear();
                m_visited.clear();
                return 1;
            case C::kStart:
                // A trace must be cleared before a new start, or old visits would block records in
                // the new one.
                if (!m_frames.empty() || !m_visited.empty()) return kRefused;
                m_frames.push_back(MakeFrame(current.ngrNumber));
                m_visited.insert(current.ngrNumber);
                return 1;
            case C::kNextChild:
                return StepTo(true, current);
            case C::kNextParent:
                return StepTo(false, current);
            case C::kNextAny: {
                // Children come before parents, and just an exhausted list (2) falls through; a
                // repeated record (3) is reported at once.
                if (const std::int32_t r = StepTo(true, current); r != 2) return r;
                if (const std::int32_t r = StepTo(false, current); r != 2) return r;
                // With both lists used up, 0 at the starting frame means the whole walk is
                // finished, and 2 deeper down means step back.
                return m_frames.size() == 1 ? 0 : 2;
            }
            case C::kBack:
                return StepBack(false, current);
            case C::kBackAndForget:
                return StepBack(true, current);
            case C::kRewind:
                if (!m_frames.empty()) {
                    // Both lists of the top frame are offered again, but the visited set is kept,
                    // so records already seen return 3.
                    m_frames.back().childCursor = 0;
                    m_frames.back().parentCursor = 0;
                }
                return 1;
            default:
                return kUnknown;
        }
    } catch (const std::bad_alloc&) {
        return kNoMemory;
    } catch (const CZEB_MemoryException&) {
        return kNoMemory;
    }
}
