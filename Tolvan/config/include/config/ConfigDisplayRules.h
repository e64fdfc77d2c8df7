// The display rules of a configuration resolved for one scale: the part of the element filter a scan
// decides once instead of once per element (ConfigFilterRules.cpp builds it).
#pragma once

#include <array>
#include <cstdint>

#include "VN_Doc/VN_GrFormat.h"
#include "VN_Doc/VN_LayerHandler.h"

class CConfiguration;

namespace ConfigFilterRules {

// The display rules of one configuration at one scale, resolved once for a scan: what PassesDisplayRules
// decides, as the flags that reject, the two kinds of element allowed, and the visibility bytes and
// graphic types that show, so that an element's test is loads and bit tests. Points into the
// configuration's layer sets, which must outlive it unchanged.
class DisplayRules {
  public:
    DisplayRules(const CConfiguration& c, std::uint8_t activeRanges) noexcept;
    bool operator()(const GrfElementHeader& h) const noexcept {
        if ((h.flags & m_rejectFlags) != 0) return false;
        if (!(h.ngrNumber != 0 ? m_intelligent : m_pureGraphic)) return false;
        if (!Holds(m_visibilities, h.visibility) || !Holds(m_types, h.graphicType)) return false;
        return m_levels->IsOn(h.level) && m_fcodes->IsOn(h.fcode);
    }

  private:
    using ByteSet = std::array<std::uint64_t, 4>;  // bit b: byte value b
    static bool Holds(const ByteSet& set, std::uint8_t b) { return ((set[b >> 6] >> (b & 63)) & 1u) != 0; }
    static void Add(ByteSet& set, std::uint8_t b) { set[b >> 6] |= std::uint64_t{1} << (b & 63); }

    std::uint8_t m_rejectFlags = 0;
    bool m_intelligent = false;
    bool m_pureGraphic = false;
    ByteSet m_visibilities{};
    ByteSet m_types{};
    const VN_LayerHandler* m_levels;
    const VN_LayerHandler* m_fcodes;
};

}  // namespace ConfigFilterRules
