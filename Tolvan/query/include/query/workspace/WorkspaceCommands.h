// The command ids of the workspace items and of the workspace bar, and the string ids of the items'
// texts (resources/strings/workspace.tsv).
#pragma once

#include <cstdint>

namespace WorkspaceCommand {
inline constexpr uint32_t kMoveHere = 122;
inline constexpr uint32_t kCopyHere = 123;
inline constexpr uint32_t kDelete = 1017;
inline constexpr uint32_t kDefaultAction = 1079;  // a double click
inline constexpr uint32_t kCancelDrop = 32946;
inline constexpr uint32_t kSetFont = 32947;
inline constexpr uint32_t kProperties = 32954;
inline constexpr uint32_t kAddDrawing = 32955;
inline constexpr uint32_t kAddQuery = 32956;
inline constexpr uint32_t kAddProgram = 32957;
inline constexpr uint32_t kNewFolder = 32958;
inline constexpr uint32_t kRefresh = 32959;
inline constexpr uint32_t kRunQuery = 32960;
inline constexpr uint32_t kQueryWizard = 32961;
inline constexpr uint32_t kOpenDrawing = 32962;
inline constexpr uint32_t kRunProgram = 32963;
}  // namespace WorkspaceCommand

namespace WorkspaceStrings {
inline constexpr uint32_t kAddDrawingToFolder = 33709;  // menu entries
inline constexpr uint32_t kAddQueryToFolder = 33710;
inline constexpr uint32_t kAddProgramToFolder = 33711;
inline constexpr uint32_t kNewFolder = 33712;
inline constexpr uint32_t kAddDrawingTitle = 33713;  // dialog titles, followed by the folder's title and "'"
inline constexpr uint32_t kAddQueryTitle = 33714;
inline constexpr uint32_t kAddProgramTitle = 33715;
inline constexpr uint32_t kQueryFilter = 33716;  // file dialog filters
inline constexpr uint32_t kDrawingFilter = 33717;
inline constexpr uint32_t kProgramFilter = 33718;
inline constexpr uint32_t kProperties = 33734;  // menu entries
inline constexpr uint32_t kRunQuery = 33735;
inline constexpr uint32_t kQueryWizard = 33736;
inline constexpr uint32_t kOpenDrawing = 33737;
inline constexpr uint32_t kRunProgram = 33738;
}  // namespace WorkspaceStrings
