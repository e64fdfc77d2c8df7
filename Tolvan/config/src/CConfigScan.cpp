// CConfigScan: the configuration's rules with one call's switches, themes and record list resolved once.
#include "config/CConfigScan.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "ConfigFilterRules.h"

namespace {

std::shared_ptr<const CConfiguration> Checked(std::shared_ptr<const CConfiguration> snapshot) {
    if (!snapshot) throw std::invalid_argument("CConfigScan needs a configuration");
    return snapshot;
}

bool AllHold(const std::vector<const VN_LayerTheme*>& themes, int16_t number) {
    return std::all_of(themes.begin(), themes.end(), [number](const VN_LayerTheme* theme) {
        return ConfigFilterRules::ThemeHolds(theme, number);
    });
}

}  // namespace

CConfigScan::CConfigScan(std::shared_ptr<const CConfiguration> snapshot, CConfigScanSwitches switches)
    : m_snapshot(Checked(std::move(snapshot))),
      m_switches(std::move(switches)),
      m_levelThemes(ConfigFilterRules::ResolveThemes(m_snapshot->LevelLayers, m_snapshot->SelLevelDefs)),
      m_fcodeThemes(ConfigFilterRules::ResolveThemes(m_snapshot->FcodeLayers, m_snapshot->SelFcodeDefs)),
      m_selRecords(ConfigFilterRules::ParseRecordTypes(m_snapshot->SelRecords)),
      m_display(*m_snapshot, ConfigFilterRules::ActiveRanges(*m_snapshot, m_switches.currentScale)) {}

bool CConfigScan::FilterElement(const uint8_t* header) {
    return ConfigFilterRules::FilterElement(
        *m_snapshot, header, m_display, m_switches.applySelection, [this](int16_t level, int16_t fcode) {
            return AllHold(m_levelThemes, level) && AllHold(m_fcodeThemes, fcode);
        });
}

bool CConfigScan::FilterRecord(uint32_t recordType) {
    const auto type = static_cast<int32_t>(recordType);
    return ConfigFilterRules::FilterRecord(
        m_switches.applySelection,
        [&] { return std::binary_search(m_selRecords.begin(), m_selRecords.end(), type); },
        [&] { return m_switches.recordFilter.count(type) != 0; });
}
