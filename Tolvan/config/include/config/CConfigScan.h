// CConfigScan: the scan object of one render, hit test or find. It filters elements and records through
// an immutable configuration snapshot with the configuration's rules, and carries that call's own
// switches (the display scale, the selection switch of a hit test, the record filter of a find) and its
// own progress.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "TolvanCore/CScanProgress.h"
#include "config/CConfiguration.h"
#include "config/ConfigDisplayRules.h"

// The per-call switches of a scan. The snapshot's own CurrentScale, ApplySelection and RecordFilter are
// not consulted: these take their place.
struct CConfigScanSwitches {
    int32_t currentScale = 0;     // display scale n of 1 : n, tested against the visibility ranges
    bool applySelection = false;  // a hit test: the selection rules apply, SelRecords filters records
    CRecordTypeSet recordFilter;  // a find: record types it leaves out (while applySelection is false)

    // A render at the view's scale.
    static CConfigScanSwitches Render(int32_t scale) { return {scale, false, {}}; }
    // A hit test at the view's scale: the selection rules apply.
    static CConfigScanSwitches HitTest(int32_t scale) { return {scale, true, {}}; }
    // A background find that leaves out the given record types.
    static CConfigScanSwitches Find(int32_t scale, CRecordTypeSet ignored) {
        return {scale, false, std::move(ignored)};
    }
};

// One object per render, hit test or find, used by the one thread that runs it (its progress may be
// polled from another thread, as CScanProgress allows). Any number of scans on any threads may share one
// snapshot: none of them writes into it. The snapshot is held for the scan's life, so the configuration
// it filters through cannot change or go away under it.
//
// Construction resolves the selection themes, the visibility ranges active at the scale and SelRecords
// once; FilterElement is then loads and bit tests (the table it publishes, which a replay tests inline)
// and FilterRecord a search, neither allocating, so they may run once per element of a render.
class CConfigScan final : public CScanProgress {
  public:
    // Throws std::invalid_argument for a null snapshot.
    CConfigScan(std::shared_ptr<const CConfiguration> snapshot, CConfigScanSwitches switches);

    CConfigScan(const CConfigScan&) = delete;
    CConfigScan& operator=(const CConfigScan&) = delete;

    // The configuration's element rules at this scan's scale, with the selection rules when this is a
    // hit test. A null header is rejected. Runs on the scan's thread.
    bool FilterElement(const uint8_t* header) override;
    // Hit test: rejects the types listed in the snapshot's SelRecords; otherwise rejects the types of
    // this scan's record filter. Runs on the scan's thread.
    bool FilterRecord(uint32_t recordType) override;

    const CConfiguration& GetConfiguration() const { return *m_snapshot; }
    const std::shared_ptr<const CConfiguration>& GetSnapshot() const { return m_snapshot; }
    const CConfigScanSwitches& GetSwitches() const { return m_switches; }

  private:
    const std::shared_ptr<const CConfiguration> m_snapshot;
    const CConfigScanSwitches m_switches;
    // SelRecords converted to record types, sorted.
    const std::vector<int32_t> m_selRecords;
    // The element rules at this scan's scale (with the selection rules of a hit test), published for the
    // replay. Its level and fcode bits point into the snapshot's layer sets, which live and stay unchanged
    // as long as it does, or, for a hit test with selection themes, into the two sets below.
    CElementFilterTable m_table;
    // The levels and fcodes that are on and held by every listed selection theme, as layer-set words;
    // empty unless a hit test lists themes.
    std::vector<std::uint64_t> m_selectedLevels;
    std::vector<std::uint64_t> m_selectedFcodes;
};
