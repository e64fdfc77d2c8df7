// VN_CurrentItem: the element and record a document's user chose last (by a hit, a trace step or the
// caller), from which the connectivity display and the highlights start.
#pragma once

#include <cstdint>
#include <vector>

struct VN_CurrentItem {
    static constexpr std::uint32_t kNoElement = 1;  // Gr# 1 means none
    static constexpr std::uint32_t kNoRecord = 0;   // Ngr# 0 means none

    std::uint32_t fcode = 0;  // of the current element (attribute field 34)
    std::uint32_t level = 0;  // of the current element (attribute field 33)
    std::uint32_t grNumber = kNoElement;
    std::uint32_t ngrNumber = kNoRecord;
    std::uint32_t linkCount = 0;           // elements linked to the current record
    std::vector<std::uint32_t> linkedGr;   // their Gr#, in link order
    std::vector<std::uint32_t> linkTypes;  // the graphic type of each link, same order
    std::uint32_t recordType = 0;          // of the current record
};
