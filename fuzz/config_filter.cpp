// Fuzz target: the configuration's element and record filters over hostile header bytes and switch
// values. The configuration's own filter and a scan over a snapshot must agree on every input.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "config/CConfigScan.h"
#include "config/CConfiguration.h"

namespace {

int32_t Take(const uint8_t*& p, const uint8_t* end) {
    int32_t v = 0;
    if (end - p >= 4) {
        std::memcpy(&v, p, 4);
        p += 4;
    }
    return v;
}

}  // namespace

// Input: the 20 header bytes, then i32 values for the scale, the switches, a lock and a range bound,
// then a record type.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 20) return 0;
    const uint8_t* p = data + 20;
    const uint8_t* const end = data + size;
    auto config = std::make_shared<CConfiguration>();
    config->LevelLayers.AddTheme("t");
    config->LevelLayers.AddThemeLayer("t", static_cast<int16_t>(Take(p, end)));
    const int32_t scale = Take(p, end);
    const int32_t switches = Take(p, end);
    config->RenderHidebit = switches & 3;
    config->RenderVisibit = (switches >> 2) & 3;
    config->RenderDeleted = (switches >> 4) & 1;
    config->RenderIntelligence = (switches >> 5) & 1;
    config->RenderPureGraphic = (switches >> 6) & 1;
    config->SelectPureGraphic = (switches >> 7) & 1;
    config->SelectIntelligence = (switches >> 8) & 1;
    if (switches & 0x200) config->SelLevelDefs = {"t"};
    if (switches & 0x400) config->SelFcodeDefs = {"missing"};
    config->SelRecords = {"3", "x"};
    const bool applySelection = (switches & 0x800) != 0;
    config->VisibilityLock[Take(p, end) & 7] = 1;
    config->VisibilityRange[Take(p, end) & 7] = Take(p, end);
    const auto recordType = static_cast<uint32_t>(Take(p, end));
    config->FcodeLayers.SetOff(static_cast<int16_t>(Take(p, end)));

    CConfigScan scan(config, {scale, applySelection, {static_cast<int32_t>(recordType) ^ 1}});
    CConfiguration own(*config);
    own.CurrentScale = scale;
    own.ApplySelection = applySelection ? 1 : 0;
    own.SetRecordFilter({static_cast<int32_t>(recordType) ^ 1});
    if (scan.FilterElement(data) != own.FilterElement(data)) std::abort();
    if (scan.FilterRecord(recordType) != own.FilterRecord(recordType)) std::abort();
    if (scan.FilterRecord(recordType ^ 1) != own.FilterRecord(recordType ^ 1)) std::abort();
    return 0;
}
