// The map view's three popup menus: "Command" (134), "Verify Select" (135) and "Actions" (136). Each
// action carries its command id as its data (and its objectName), which CMapViewFrame::TrackPopup
// returns.
#pragma once

#include <QMenu>

#include <memory>

namespace MapViewMenu {
inline constexpr uint32_t kInvalidGrText = 37320;
inline constexpr uint32_t kInvalidNgrText = 37321;
inline constexpr uint32_t kSelectAnItemText = 37322;
}  // namespace MapViewMenu

std::unique_ptr<QMenu> MakeCommandMenu();
std::unique_ptr<QMenu> MakeVerifySelectMenu();
std::unique_ptr<QMenu> MakeActionsMenu();
