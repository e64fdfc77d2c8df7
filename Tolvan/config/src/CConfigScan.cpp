// CConfigScan: the configuration's rules with one call's switches, themes and record list resolved once.
#include "config/CConfigScan.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "ConfigFilterRules.h"

namespace {

// Called from the constructor's initializer list, so a null snapshot throws before the
// initializers of m_selRecords and m_table dereference it.
std::shared_ptr<const CConfiguration> Checked(std::shared_ptr<const CConfiguration> snapshot) {
    if (!snapshot) throw std::invalid_argument("CConfigScan needs a configuration");
    return snapshot;
}

// The numbers of `on` that every theme holds (a null theme holds none), as layer-set words.
std::vector<std::uint64_t> HeldByAll(const VN_LayerSet& on, const std::vector<const VN_LayerTheme*>& themes) {
    // The words start as the numbers that are on and are only ever narrowed, so a theme cannot
    // bring back a number that is off.
    std::vector<std::uint64_t> words(on.Words(), on.Words() + VN_LayerSet::kWords);
    for (const VN_LayerTheme* theme : themes) {
        std::vector<std::uint64_t> members(VN_LayerSet::kWords, 0);
        if (theme != nullptr) {
            for (const int16_t number : theme->members) {
                const std::uint32_t index = VN_LayerSet::BitIndex(number);
                // The upper bits of the index pick the 64-bit word and the low six the bit in it:
                // index 130 is bit 2 of word 2. A number listed twice sets the same bit again.
                members[index >> 6] |= std::uint64_t{1} << (index & 63);
            }
        }
        for (std::size_t w = 0; w < words.size(); ++w)
            words[w] &= members[w];
    }
    return words;
}

}  // namespace

// The initializers depend on the declaration order of the members: m_snapshot and m_switches must
// be set before the record list and the table are derived from them.
CConfigScan::CConfigScan(std::shared_ptr<const CConfiguration> snapshot, CConfigScanSwitches switches)
    : m_snapshot(Checked(std::move(snapshot))),
      m_switches(std::move(switches)),
      m_selRecords(ConfigFilterRules::ParseRecordTypes(m_snapshot->SelRecords)),
      m_table(ConfigFilterRules::DisplayTable(
          *m_snapshot, ConfigFilterRules::ActiveRanges(*m_snapshot, m_switches.currentScale))) {
    // A hit test starts from the display table and only takes kinds away, so an element that the
    // display rules reject cannot become selectable.
    if (m_switches.applySelection) {
        // The selection rules narrow the kinds and, through the themes every listed name must hold, the
        // levels and fcodes.
        if (m_snapshot->SelectIntelligence == 0) m_table.kinds &= ~CElementFilterTable::kLinked;
        if (m_snapshot->SelectPureGraphic == 0) m_table.kinds &= ~CElementFilterTable::kUnlinked;
        if (!m_snapshot->SelLevelDefs.empty()) {
            m_selectedLevels = HeldByAll(
                m_snapshot->LevelLayers.GetData().on,
                ConfigFilterRules::ResolveThemes(m_snapshot->LevelLayers, m_snapshot->SelLevelDefs));
            // The table keeps a bare pointer into the vector, so m_selectedLevels must not be
            // resized or reassigned from here on. With no theme listed the table goes on reading
            // the snapshot's own bits.
            m_table.levels = m_selectedLevels.data();
        }
        if (!m_snapshot->SelFcodeDefs.empty()) {
            m_selectedFcodes = HeldByAll(
                m_snapshot->FcodeLayers.GetData().on,
                ConfigFilterRules::ResolveThemes(m_snapshot->FcodeLayers, m_snapshot->SelFcodeDefs));
            m_table.fcodes = m_selectedFcodes.data();
        }
    }
    // Comes last, once the table has its final kinds and pointers. The address of a member is
    // handed out, which holds because the object cannot be copied.
    PublishElementTable(&m_table);
}

bool CConfigScan::FilterElement(const uint8_t* header) {
    return header != nullptr && m_table.Accepts(header);
}

bool CConfigScan::FilterRecord(uint32_t recordType) {
    // Both lists hold signed types, so the type is converted once, before either lookup.
    const auto type = static_cast<int32_t>(recordType);
    return ConfigFilterRules::FilterRecord(
        m_switches.applySelection,
        [&] { return std::binary_search(m_selRecords.begin(), m_selRecords.end(), type); },
        [&] { return m_switches.recordFilter.count(type) != 0; });
}
