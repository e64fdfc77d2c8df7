// The display rules of a configuration resolved for one scale: the part of the element filter a scan
// decides once instead of once per element (ConfigFilterRules.cpp builds it).
#pragma once

#include <cstdint>

#include "TolvanCore/CElementFilterTable.h"

class CConfiguration;

namespace ConfigFilterRules {

// What PassesDisplayRules decides at the scale whose active ranges are given, as a filter table: the
// flags that reject, the two kinds of element allowed, the visibility bytes and graphic types that show,
// and the level and fcode bits, which point into the configuration's layer sets (they must outlive the
// table unchanged).
CElementFilterTable DisplayTable(const CConfiguration& c, std::uint8_t activeRanges) noexcept;

}  // namespace ConfigFilterRules
