// The frame's menus 128 (no child open) and 129 (a child open), and the texts and images of its
// commands: the tables from which the menus, the toolbars and the customisation dialog are made.
#pragma once

#include <QIcon>
#include <QKeySequence>
#include <QList>
#include <QString>

#include <cstdint>

class QMenu;
class QWidget;

namespace ui {
class CMDIFrameWnd;
}

// The menu text of a command ("&Open..."); empty for an id without one.
QString CommandMenuText(uint32_t id);
// The text a toolbar button and the customisation lists show: the menu text without '&'.
QString CommandName(uint32_t id);
// The accelerator of accelerator table 128, if the command has one.
QKeySequence CommandShortcut(uint32_t id);
// The command's button image, drawn once and kept; a null icon for an id without one.
QIcon CommandIcon(uint32_t id);
// Every command that a toolbar may show (the customisation dialog's list).
const QList<uint32_t>& ToolbarCommands();

// Builds menus 128 and 129 into `frame` (SetMenus). The Tools menu's recent queries (32934 to 32938)
// and user tools (32819, 33806 to 33815) are actions whose update handlers fill them.
void BuildFrameMenus(ui::CMDIFrameWnd& frame);
