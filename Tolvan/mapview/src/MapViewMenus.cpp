// The map view's popup menus, built from their command and text tables.
#include "mapview/MapViewMenus.h"

#include <QAction>

#include <initializer_list>

#include "kernel/StringTable.h"
#include "mapview/MapViewCommands.h"
#include "shell/FrameIds.h"
#include "ui/AnsiText.h"

namespace {

struct Item {
    uint32_t command;  // 0: the submenu that follows
    uint32_t text;
};

// Appends the entries in table order; the menu owns the actions it creates.
void AddItems(QMenu& menu, std::initializer_list<Item> items) {
    for (const Item& item : items) {
        QAction* action = menu.addAction(ui::FromAnsi(kernel::LoadResString(item.text)));
        // The command number is stored in the action because OnSelectionCommand reads it back to
        // find the enabling rule. The object name holds the same number as text.
        action->setData(item.command);
        action->setObjectName(QString::number(item.command));
    }
}

}  // namespace

// The caller owns the returned menu, and the menu owns its settings submenu, so destroying the
// first is enough.
std::unique_ptr<QMenu> MakeCommandMenu() {
    auto menu = std::make_unique<QMenu>();
    menu->setObjectName("134");
    AddItems(*menu, {{ID_SELECT_ITEM, 37300},
                     {ID_SELECT_AREA, 37301},
                     {ID_ZOOM_IN, 37302},
                     {ID_ZOOM_OUT, 37303},
                     {ID_ZOOM_FIT, 37304},
                     {ID_ZOOM_POLYGON, 37305},
                     {ID_ZOOM_WINDOW, 37306},
                     {ID_CENTER, 37307},
                     {MapViewCommand::kMeasureDistance, 37308},
                     {MapViewCommand::kMeasureArea, 37309}});
    // The View / Settings commands, each opening the configuration dialog at its tab.
    QMenu* settings = menu->addMenu(ui::FromAnsi(kernel::LoadResString(37323)));
    // Numbers and texts are paired explicitly because the numbers have gaps: 33697 and 33701 are
    // absent, so a text cannot be computed from its command by a fixed offset.
    AddItems(*settings, {{33691, 37324},
                         {33692, 37325},
                         {33693, 37326},
                         {33694, 37327},
                         {33695, 37328},
                         {33696, 37329},
                         {33698, 37330},
                         {33699, 37331},
                         {33700, 37332},
                         {33702, 37333},
                         {33703, 37334},
                         {33704, 37335}});
    return menu;
}

// These two answers drive the selection: one confirms the candidate, the other asks for the next.
std::unique_ptr<QMenu> MakeVerifySelectMenu() {
    auto menu = std::make_unique<QMenu>();
    menu->setObjectName("135");
    AddItems(*menu, {{MapViewCommand::kCorrect, 37310}, {MapViewCommand::kIncorrect, 37311}});
    return menu;
}

// The order of the calls is the order on screen, so the submenu stands between the first three
// entries and the last two. The entries are enabled by OnSelectionCommand just before the menu
// opens.
std::unique_ptr<QMenu> MakeActionsMenu() {
    auto menu = std::make_unique<QMenu>();
    menu->setObjectName("136");
    AddItems(*menu, {{MapViewCommand::kBrowse, 37312},
                     {MapViewCommand::kAttribute, 37313},
                     {MapViewCommand::kShowConnects, 37314}});
    QMenu* hide = menu->addMenu(ui::FromAnsi(kernel::LoadResString(37315)));
    AddItems(*hide, {{MapViewCommand::kHideLevel, 37316}, {MapViewCommand::kHideFcode, 37317}});
    AddItems(*menu, {{MapViewCommand::kDelete, 37318}, {MapViewCommand::kCopy, 37319}});
    return menu;
}
