// CConfiguration's own element and record filters: the shared rules with this object's scale, selection
// switch and record filter, the selection themes looked up by name.
#include <algorithm>

#include "ConfigFilterRules.h"
#include "config/CConfiguration.h"
#include "kernel/NumberText.h"

namespace {

// Every listed theme holds the number; a name the layer set lacks holds nothing.
bool AllThemesHold(const VN_LayerHandler& layers, const std::vector<CZEB_String>& names, int16_t number) {
    return std::all_of(names.begin(), names.end(), [&](const CZEB_String& name) {
        return ConfigFilterRules::ThemeHolds(ConfigFilterRules::FindTheme(layers, name), number);
    });
}

}  // namespace

bool CConfiguration::FilterElement(const uint8_t* header) {
    const std::uint8_t activeRanges = ConfigFilterRules::ActiveRanges(*this, CurrentScale);
    return ConfigFilterRules::FilterElement(
        *this, header,
        [&](const GrfElementHeader& h) {
            return ConfigFilterRules::PassesDisplayRules(*this, h, activeRanges);
        },
        ApplySelection == 1,
        [this](int16_t level, int16_t fcode) {
            return AllThemesHold(LevelLayers, SelLevelDefs, level) &&
                   AllThemesHold(FcodeLayers, SelFcodeDefs, fcode);
        });
}

bool CConfiguration::FilterRecord(uint32_t recordType) {
    const auto type = static_cast<int32_t>(recordType);
    return ConfigFilterRules::FilterRecord(
        ApplySelection == 1,
        [&] {
            return std::any_of(SelRecords.begin(), SelRecords.end(), [&](const CZEB_String& entry) {
                return kernel::atol(entry.GetString()) == type;
            });
        },
        [&] { return RecordFilter.count(type) != 0; });
}

void CConfiguration::SetRecordFilter(const CRecordTypeSet& types) {
    RecordFilter = types;
}
