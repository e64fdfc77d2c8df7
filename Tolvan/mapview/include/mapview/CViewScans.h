// CViewScans: the configuration snapshots of one map view and the scan objects its renders, hit tests and
// finds filter through. Each application of a configuration makes a new immutable snapshot; the current
// scale, the selection switch and the record filter are switches of each call's scan, never written into
// the configuration.
#pragma once

#include <cstdint>
#include <memory>

#include "config/CConfigScan.h"

// User-interface thread. The scans handed out are shared with the render thread, which keeps each alive
// for as long as a request of it waits or runs; their progress may be read meanwhile.
class CViewScans {
  public:
    // A snapshot of the default configuration.
    CViewScans();

    // The snapshot := a copy of `configuration`; the next render scan is made for it.
    void SetConfiguration(const CConfiguration& configuration);
    const std::shared_ptr<const CConfiguration>& GetSnapshot() const { return m_snapshot; }

    // The filter of the view's render requests at `scale`: one object per snapshot and scale, so that
    // the requests of one view state merge, and a new one once either changed.
    std::shared_ptr<CConfigScan> RenderScan(int32_t scale);
    // A new scan for one hit test (the selection rules apply) at `scale`.
    std::shared_ptr<CConfigScan> HitTestScan(int32_t scale) const;

    // The progress of the latest render scan, as a whole percent (0 before the first render).
    int32_t GetRenderProgress() const;

  private:
    std::shared_ptr<const CConfiguration> m_snapshot;
    std::shared_ptr<CConfigScan> m_renderScan;  // of m_snapshot at m_renderScale; null until asked
    int32_t m_renderScale = 0;
};
