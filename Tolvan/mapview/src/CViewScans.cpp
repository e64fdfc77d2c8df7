// A map view's configuration snapshots and scan objects.
#include "mapview/CViewScans.h"

// Keeps the current configuration as an immutable shared snapshot and makes scans from it. The
// render scan is cached until the scale or the configuration changes, whereas each hit test gets a
// new one. Progress is that of the cached scan, or 0 without one.
CViewScans::CViewScans() : m_snapshot(std::make_shared<const CConfiguration>()) {}

void CViewScans::SetConfiguration(const CConfiguration& configuration) {
    m_snapshot = std::make_shared<const CConfiguration>(configuration);
    m_renderScan.reset();
}

std::shared_ptr<CConfigScan> CViewScans::RenderScan(int32_t scale) {
    if (!m_renderScan || m_renderScale != scale) {
        m_renderScan = std::make_shared<CConfigScan>(m_snapshot, CConfigScanSwitches::Render(scale));
        m_renderScale = scale;
    }
    return m_renderScan;
}

std::shared_ptr<CConfigScan> CViewScans::HitTestScan(int32_t scale) const {
    return std::make_shared<CConfigScan>(m_snapshot, CConfigScanSwitches::HitTest(scale));
}

int32_t CViewScans::GetRenderProgress() const {
    return m_renderScan ? static_cast<int32_t>(m_renderScan->GetProgress()) : 0;
}
