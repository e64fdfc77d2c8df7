// VN_TextFind: the incremental text search of a document over its graphics file and its record file.
#include "VN_Doc/VN_TextFind.h"

#include "TolvanCore/CScanProgress.h"
#include "VN_Doc/VN_GraphicsFile.h"
#include "VN_GrTextScan.h"

namespace {

// Stopped when the document's stop request or the caller's own stop of this search is set.
class VN_EitherStop final : public CZEB_EventBase {
  public:
    VN_EitherStop(const CZEB_EventBase& own, const CZEB_EventBase* caller) : m_own(own), m_caller(caller) {}
    virtual ~VN_EitherStop() = default;
    VN_EitherStop(const VN_EitherStop&) = delete;
    VN_EitherStop& operator=(const VN_EitherStop&) = delete;

    // Only read by the search; the two events are set by their owners.
    bool Set() override { return false; }
    bool Reset() override { return false; }
    bool IsSet() const override { return m_own.IsSet() || (m_caller != nullptr && m_caller->IsSet()); }

  private:
    const CZEB_EventBase& m_own;
    const CZEB_EventBase* const m_caller;
};

constexpr std::uint32_t kFromEnd = 0xFFFFFFFF;

// The flag word of the graphics and record searches.
VN_SearchFlags SearchFlags(VN_FindFlags findFlags) {
    VN_SearchFlags flags =
        VN_Has(findFlags, VN_FindFlags::Backward) ? VN_SearchFlags::Backward : VN_SearchFlags::Forward;
    if (VN_Has(findFlags, VN_FindFlags::WholeWord)) flags |= VN_SearchFlags::WholeWord;
    if (VN_Has(findFlags, VN_FindFlags::MatchCase)) flags |= VN_SearchFlags::MatchCase;
    return flags;
}

}  // namespace

vn_ret VN_TextFind::Find(std::uint32_t& position, VN_FindFlags flags, const char* text,
                         CScanProgress& progress, const VN_DbFormat* format, bool withRecords,
                         const CZEB_EventBase* cancel) {
    // This search's own stop event, set by Stop while it is registered.
    CZEB_Event stop;
    const VN_StopRegistration registered(m_running, stop);
    if (!registered.Registered()) return vn_ret::OutOfMemory;
    const VN_EitherStop stopped(stop, cancel);

    // The positions are taken at the start and kept at the end; the lock is not held while searching.
    Positions positions;
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        positions = m_positions;
    }
    auto keep = [&](vn_ret rc) {
        const std::lock_guard<std::mutex> hold(m_lock);
        m_positions = positions;
        return rc;
    };

    progress.SetPhaseCount(1);
    if (VN_Has(flags, VN_FindFlags::Graphics)) {
        const vn_ret rc = SearchGraphics(position, flags, text, progress, stopped, positions);
        if (rc == vn_ret::FoundInGraphics || rc == vn_ret::Stopped) return keep(rc);
    }
    progress.SetPhaseCount(1);
    if (!VN_Has(flags, VN_FindFlags::Records) || !withRecords) {
        // Nothing further: the next search begins again at the top.
        positions.graphicsState = State::FromStart;
        positions.graphics = 0;
        return keep(vn_ret::NothingFound);
    }
    const vn_ret rc = SearchRecords(position, flags, text, progress, format, stopped, positions);
    if (rc == vn_ret::FoundInRecords || rc == vn_ret::Stopped) return keep(rc);
    positions = Positions{};
    return keep(vn_ret::NothingFound);
}

vn_ret VN_TextFind::SearchGraphics(std::uint32_t& position, VN_FindFlags flags, const char* text,
                                   CScanProgress& progress, const CZEB_EventBase& stop,
                                   Positions& positions) {
    const bool backward = VN_Has(flags, VN_FindFlags::Backward);
    VN_SearchFlags searchFlags = SearchFlags(flags);
    std::uint32_t at = backward ? kFromEnd : 0;
    if (!VN_Has(flags, VN_FindFlags::Restart)) {
        switch (positions.graphicsState) {
            case State::FromStart:
                break;
            case State::AfterHit:
                // Forward from the last hit skips it, also when it is the element at 0; backward the
                // search steps before it anyway.
                at = positions.graphics;
                if (!backward) searchFlags |= VN_SearchFlags::Continue;
                break;
            case State::Exhausted:
                // The graphics are done until the records are too.
                return vn_ret::NothingFound;
        }
    }
    // A text whose bytes are nowhere in the file is found in no element: the walk is skipped. (The walk
    // could only end in another failure, a damaged element, which is taken the same way.)
    const auto snapshot = m_graphics.Snapshot();
    const bool mayHold = !snapshot || VN_GrMayHoldText(snapshot->bytes, at, text, searchFlags, stop);
    const vn_ret rc = mayHold ? m_graphics.FindText(&progress, at, text, searchFlags, &stop) : vn_ret::Failed;
    progress.SetPhaseFraction(0.0);
    if (rc == vn_ret::FoundInGraphics) {
        KeepHit(at, positions.graphicsState, positions.graphics, position);
        return rc;
    }
    if (rc == vn_ret::Stopped) return rc;
    positions.graphicsState = State::Exhausted;
    positions.graphics = 0;
    return vn_ret::NothingFound;
}

vn_ret VN_TextFind::SearchRecords(std::uint32_t& position, VN_FindFlags flags, const char* text,
                                  CScanProgress& progress, const VN_DbFormat* format,
                                  const CZEB_EventBase& stop, Positions& positions) {
    const bool backward = VN_Has(flags, VN_FindFlags::Backward);
    // From the start the first record (25) is examined too: the record search takes any position below
    // it as "before the first record".
    std::uint32_t at = backward ? VN_NgfFile::kSearchFromEnd : VN_NgfFile::kSearchFromStart;
    if (!VN_Has(flags, VN_FindFlags::Restart) && positions.recordsState == State::AfterHit)
        at = positions.records;
    const vn_ret rc = m_records.Search(progress, format, at, text, SearchFlags(flags), &stop);
    progress.SetPhaseFraction(0.0);
    if (rc == vn_ret::FoundInRecords) {
        KeepHit(at, positions.recordsState, positions.records, position);
        return rc;
    }
    if (rc == vn_ret::Stopped) return rc;
    return vn_ret::NothingFound;
}

void VN_TextFind::KeepHit(std::uint32_t at, State& state, std::uint32_t& kept, std::uint32_t& position) {
    state = State::AfterHit;
    kept = at;
    position = at;
}

vn_ret VN_TextFind::Stop() {
    m_running.StopAll();
    return vn_ret::Success;
}
