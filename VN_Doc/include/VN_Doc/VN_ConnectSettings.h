// VN_ConnectSettings: how far and in which colours a document's connectivity display reaches; VN_TraceFrame:
// one level of the depth-first trace over non-graphic records that produces that display.
#pragma once

#include <cstdint>
#include <vector>

// One copy per document, filled by the map view from its configuration ("ConnectsDepthDown",
// "ConnectsDepthUp", "ConnectsColorDown", "ConnectsColorUp", "ConnectsColorSelect"). A value.
struct VN_ConnectSettings {
    std::uint32_t downDepth = 1;  // levels of children shown; 0 none
    std::uint32_t upDepth = 1;    // levels of parents shown; 0 none
    std::uint8_t downColour = 3;  // palette index of the children's elements
    std::uint8_t upColour = 4;    // palette index of the parents' elements
    std::uint8_t selfColour = 2;  // palette index of the record's own elements
    friend bool operator==(const VN_ConnectSettings&, const VN_ConnectSettings&) = default;
};

// One level of the trace: a record with its parent and child lists as the record holds them, pairs
// {Ngr#, record type} flattened, and a cursor into each. record is 0 when the record cannot be read (the
// frame then has neither children nor parents); ngr is the Ngr# the frame was made for in any case.
struct VN_TraceFrame {
    std::uint32_t record = 0;
    std::uint32_t ngr = 0;
    std::uint32_t recordType = 0;
    std::vector<std::uint32_t> children;
    std::uint32_t childCursor = 0;  // index of the next pair's Ngr# in children
    std::vector<std::uint32_t> parents;
    std::uint32_t parentCursor = 0;
};

// Commands of VN_Document::TraceStep.
namespace VN_TraceCommand {
inline constexpr std::uint32_t kStart = 0;           // push the current record; refused (-1) unless cleared
inline constexpr std::uint32_t kNextChild = 1;       // 1 pushed, 3 pushed but visited already, 2 none left
inline constexpr std::uint32_t kNextParent = 2;      // the same over the parents
inline constexpr std::uint32_t kNextAny = 3;         // a child, else a parent; 0 at the start when neither
inline constexpr std::uint32_t kBack = 4;            // pop the top (1), or 2 at the start frame
inline constexpr std::uint32_t kRewind = 8;          // both cursors of the top frame back to 0
inline constexpr std::uint32_t kBackAndForget = 16;  // kBack, and the popped record is no longer visited
inline constexpr std::uint32_t kClear = 32;          // no frames, nothing visited
}  // namespace VN_TraceCommand
