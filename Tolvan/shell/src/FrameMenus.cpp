// The menu tables of the frame and the texts, accelerators and images of its commands.
#include "FrameMenus.h"

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>

#include <map>
#include <vector>

#include "kernel/StringTable.h"
#include "shell/FrameIds.h"
#include "ui/AnsiText.h"
#include "ui/CMDIFrameWnd.h"
#include "ui/CommandIds.h"

namespace {

// The string of each command's menu text.
const std::map<uint32_t, uint32_t>& MenuTextIds() {
    // An entry here does more than name a command: BuildFrameMenus() gives it text, icon and
    // shortcut, and ToolbarCommands() offers it unless it excludes the id. The map sorts by
    // command id, so the order written here has no effect.
    static const std::map<uint32_t, uint32_t> kTexts = {
        {ID_FILE_OPEN, 35010},
        {ID_FILE_CLOSE, 35011},
        {ID_SAVE_OVERLAY, 35012},
        {ID_OPEN_OVERLAY, 36750},
        {ID_OVERLAY_MANAGER, 36751},
        {ID_FILE_SAVE_REPORT_AS, 35013},
        {ID_FILE_SAVE_BROWSE_AS, 35014},
        {ID_FILE_PRINT, 35015},
        {ID_FILE_PRINT_PREVIEW, 35016},
        {ID_FILE_PRINT_SETUP, 35017},
        {ui::ID_FILE_MRU_FILE1, 35018},
        {ID_APP_EXIT, 35019},
        {ID_EDIT_COPY, 35020},
        {ID_EDIT_FIND, 35021},
        {ID_EDIT_GOTO, 35022},
        {ID_SELECT_ITEM, 35023},
        {ID_SELECT_AREA, 35024},
        {ID_ZOOM_IN, 35025},
        {ID_ZOOM_OUT, 35026},
        {ID_CENTER, 35027},
        {ID_ZOOM_WINDOW, 35028},
        {ID_ZOOM_FIT, 35029},
        {ID_ZOOM_PREVIOUS, 35030},
        {ID_ZOOM_NEXT, 35031},
        {ID_ZOOM_CURRENT_ITEM, 35032},
        {ID_ZOOM_POLYGON, 35033},
        {ID_VIEW_WORKSPACE, 35034},
        {ID_VIEW_BROWSE, 35035},
        {ID_VIEW_FIND_GOTO, 35036},
        {ID_VIEW_REPORT, 35037},
        {ID_VIEW_ATTRIBUTES, 35038},
        {ID_VIEW_STATUS_BAR, 35039},
        {ID_REDLINE_POLYLINE, 35040},
        {ID_REDLINE_ARC, 35041},
        {ID_REDLINE_RECTANGLE, 35042},
        {ID_REDLINE_ROTATED_RECTANGLE, 35043},
        {ID_REDLINE_CIRCLE, 35044},
        {ID_REDLINE_FREEHAND, 35045},
        {ID_REDLINE_TEXT, 35046},
        {ID_REDLINE_SYMBOL, 35047},
        {ID_FRONT_ARROW, 35048},
        {ID_BACK_ARROW, 35049},
        {ID_ANGLE_LOCK, 35050},
        {ID_TOOLS_OPTIONS, 35051},
        {ID_TOOLS_QUERY_WIZARD, 35052},
        {ID_TOOLS_EXECUTE_QUERY, 35053},
        {ID_RECENT_QUERY_FIRST, 35054},
        {ID_TOOLS_USER_TOOLS, 35055},
        {ID_TOOLS_CUSTOMIZE, 35056},
        {ID_HELP_CONTENTS, 35057},
        {ID_HELP_SUPPORT, 35058},
        {ID_TIP_OF_THE_DAY, 35059},
        {ID_APP_ABOUT, 35060},
        {ID_WINDOW_CASCADE, 35061},
        {ID_WINDOW_TILE_HORZ, 35062},
        {ID_WINDOW_ARRANGE, 35063},
        {ID_SET_FONT, 35064},
        {ID_BROWSE, 35065},
        {ID_ATTRIBUTE, 35066},
        {ID_HELP, 35067},
        {ui::ID_FILE_NEW, 35068},
    };
    return kTexts;
}

QString Text(uint32_t id) {
    return ui::FromAnsi(kernel::LoadResString(id));
}

// ---- Button images: 16 by 16, drawn in a few strokes ---------------------------------------------------

void Magnifier(QPainter& p, char sign) {
    // The lens has its centre at (6, 6), where the strokes of the sign cross. A sign of 0 leaves
    // the lens empty.
    p.drawEllipse(QRectF(1.5, 1.5, 9, 9));
    p.drawLine(QPointF(9.5, 9.5), QPointF(14.5, 14.5));
    // Any sign gets the horizontal stroke; plus then adds the vertical one.
    if (sign) p.drawLine(QPointF(3.5, 6), QPointF(8.5, 6));
    if (sign == '+') p.drawLine(QPointF(6, 3.5), QPointF(6, 8.5));
}

void Arrow(QPainter& p, bool left) {
    // The line runs from the tail x0 to the tip x1, and head is where the two barbs end, 4 units
    // behind the tip: a left arrow has its tip at 2 and its barbs at 6, a right arrow 14 and 10.
    const qreal x0 = left ? 14 : 2, x1 = left ? 2 : 14, head = left ? 6 : 10;
    p.drawLine(QPointF(x0, 8), QPointF(x1, 8));
    p.drawLine(QPointF(x1, 8), QPointF(head, 4));
    p.drawLine(QPointF(x1, 8), QPointF(head, 12));
}

// The painter arrives with no brush, so shapes are outlines unless a case sets one. Many
// coordinates end in .5 because, with antialiasing, that is the middle of a pixel and keeps thin
// upright and level lines crisp.
void DrawImage(QPainter& p, uint32_t id) {
    const QPen ink(QColor(30, 30, 30), 1.4);
    const QPen red(QColor(200, 30, 30), 1.6);
    // The dark pen is the default; cases that want another colour or line style set their own.
    p.setPen(ink);
    switch (id) {
        case ID_FILE_OPEN:
            p.setBrush(QColor(240, 200, 80));
            p.drawPolygon(QPolygonF({{1.5, 4.5}, {6, 4.5}, {7.5, 6}, {14.5, 6}, {14.5, 13.5}, {1.5, 13.5}}));
            break;
        case ID_SAVE_OVERLAY:
            p.setBrush(QColor(70, 110, 190));
            p.drawRect(QRectF(2.5, 2.5, 11, 11));
            p.setBrush(Qt::white);
            p.drawRect(QRectF(5, 2.5, 6, 4));
            break;
        case ID_FILE_PRINT:
            p.setBrush(QColor(200, 200, 200));
            p.drawRect(QRectF(1.5, 6.5, 13, 6));
            p.setBrush(Qt::white);
            p.drawRect(QRectF(4.5, 2.5, 7, 4));
            break;
        case ID_EDIT_COPY:
            // The white fill matters: the second sheet is drawn over the first and hides the lines
            // beneath it.
            p.setBrush(Qt::white);
            p.drawRect(QRectF(1.5, 1.5, 8, 10));
            p.drawRect(QRectF(6.5, 4.5, 8, 10));
            break;
        // The braces give the font its own scope, as C++ does not let a switch jump past an
        // initialised variable to a later label.
        case ID_SET_FONT: {
            QFont font = p.font();
            font.setPixelSize(13);
            font.setBold(true);
            p.setFont(font);
            p.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, "A");
            break;
        }
        case ID_SELECT_ITEM:
        case ID_SELECT_AREA:
            p.setBrush(Qt::white);
            p.drawPolygon(QPolygonF({{2, 1}, {2, 12}, {5, 9}, {7.5, 14}, {9, 13}, {6.5, 8.5}, {10, 8.5}}));
            // Both selection commands share the pointer; the area command adds a dotted box. The
            // brush is removed first so that the box does not paint over the pointer.
            if (id == ID_SELECT_AREA) {
                p.setPen(QPen(QColor(30, 30, 30), 1, Qt::DotLine));
                p.setBrush(Qt::NoBrush);
                p.drawRect(QRectF(8.5, 8.5, 6, 6));
            }
            break;
        case ID_EDIT_FIND:
            Magnifier(p, 0);
            break;
        case ID_HELP:
        case ID_HELP_CONTENTS: {
            QFont font = p.font();
            font.setPixelSize(14);
            font.setBold(true);
            p.setFont(font);
            p.setPen(QColor(40, 80, 170));
            p.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, "?");
            break;
        }
        case ID_ZOOM_IN:
            Magnifier(p, '+');
            break;
        case ID_ZOOM_OUT:
            Magnifier(p, '-');
            break;
        case ID_ZOOM_WINDOW:
            p.setPen(QPen(QColor(30, 30, 30), 1, Qt::DashLine));
            p.drawRect(QRectF(1.5, 1.5, 13, 10));
            // Back to the solid pen, so that the dashes apply to the frame only.
            p.setPen(ink);
            p.drawLine(QPointF(8, 13), QPointF(14, 13));
            break;
        case ID_CENTER:
            p.drawLine(QPointF(8, 1), QPointF(8, 15));
            p.drawLine(QPointF(1, 8), QPointF(15, 8));
            p.drawEllipse(QRectF(4.5, 4.5, 7, 7));
            break;
        case ID_ZOOM_CURRENT_ITEM:
            p.drawEllipse(QRectF(2.5, 2.5, 11, 11));
            // Set after the ring is drawn, so that only the inner dot is filled.
            p.setBrush(QColor(200, 30, 30));
            p.drawEllipse(QRectF(6, 6, 4, 4));
            break;
        case ID_ZOOM_POLYGON:
            p.setBrush(QColor(150, 200, 150));
            p.drawPolygon(QPolygonF({{2, 12}, {5, 2}, {14, 5}, {12, 14}}));
            break;
        case ID_ZOOM_FIT:
            p.drawRect(QRectF(4.5, 4.5, 7, 7));
            p.drawLine(QPointF(1, 1), QPointF(4, 4));
            p.drawLine(QPointF(15, 1), QPointF(12, 4));
            p.drawLine(QPointF(1, 15), QPointF(4, 12));
            p.drawLine(QPointF(15, 15), QPointF(12, 12));
            break;
        case ID_ZOOM_PREVIOUS:
            Arrow(p, true);
            break;
        case ID_ZOOM_NEXT:
            Arrow(p, false);
            break;
        case ID_REDLINE_POLYLINE:
            p.setPen(red);
            p.drawPolyline(QPolygonF({{1, 13}, {5, 4}, {10, 10}, {15, 2}}));
            break;
        case ID_REDLINE_ARC:
            p.setPen(red);
            // Qt counts arc angles in sixteenths of a degree, so 180 * 16 is a half circle. The
            // ellipse has its centre at (8, 12) and the arc runs from (14, 12) over the top at (8,
            // 4) to (2, 12); the lower half, which would leave the image, is not drawn.
            p.drawArc(QRectF(2, 4, 12, 16), 0, 180 * 16);
            break;
        case ID_REDLINE_RECTANGLE:
            p.setPen(red);
            p.drawRect(QRectF(2.5, 4.5, 11, 8));
            break;
        case ID_REDLINE_ROTATED_RECTANGLE:
            p.setPen(red);
            p.drawPolygon(QPolygonF({{8, 1}, {15, 8}, {8, 15}, {1, 8}}));
            break;
        case ID_REDLINE_CIRCLE:
            p.setPen(red);
            p.drawEllipse(QRectF(2.5, 2.5, 11, 11));
            break;
        case ID_REDLINE_FREEHAND: {
            p.setPen(red);
            QPainterPath path(QPointF(1, 10));
            path.cubicTo(QPointF(4, 0), QPointF(8, 16), QPointF(15, 5));
            p.drawPath(path);
            break;
        }
        case ID_REDLINE_TEXT: {
            QFont font = p.font();
            font.setPixelSize(14);
            font.setBold(true);
            p.setFont(font);
            p.setPen(QColor(200, 30, 30));
            p.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, "T");
            break;
        }
        case ID_REDLINE_SYMBOL:
            p.setPen(red);
            p.drawPolygon(QPolygonF({{8, 1},
                                     {10, 6},
                                     {15, 6},
                                     {11, 9.5},
                                     {13, 15},
                                     {8, 11.5},
                                     {3, 15},
                                     {5, 9.5},
                                     {1, 6},
                                     {6, 6}}));
            break;
        case ID_FRONT_ARROW:
            Arrow(p, true);
            break;
        case ID_BACK_ARROW:
            Arrow(p, false);
            break;
        case ID_ANGLE_LOCK:
            p.drawLine(QPointF(2, 14), QPointF(14, 14));
            p.drawLine(QPointF(2, 14), QPointF(12, 3));
            // The circle has its centre at (2, 14), the corner where the two lines meet. The
            // slanted line rises 11 over 10, about 48 degrees, so the arc ends on it. A change to
            // that line needs a new angle here.
            p.drawArc(QRectF(-3, 9, 10, 10), 0, 48 * 16);
            break;
        case ID_BROWSE:
            // Four lines, at heights 3.5, 6.5, 9.5 and 12.5.
            for (int row = 0; row < 4; ++row)
                p.drawLine(QPointF(2, 3.5 + 3 * row), QPointF(14, 3.5 + 3 * row));
            break;
        case ID_ATTRIBUTE: {
            QFont font = p.font();
            font.setPixelSize(14);
            font.setItalic(true);
            font.setBold(true);
            p.setFont(font);
            p.setPen(QColor(40, 80, 170));
            p.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, "i");
            break;
        }
        case ID_WINDOW_CASCADE:
            // As with the copy image, the white fill lets the front window cover part of the one
            // behind.
            p.setBrush(Qt::white);
            p.drawRect(QRectF(1.5, 1.5, 9, 8));
            p.drawRect(QRectF(5.5, 5.5, 9, 8));
            break;
        case ID_WINDOW_TILE_HORZ:
            p.drawRect(QRectF(1.5, 1.5, 13, 5.5));
            p.drawRect(QRectF(1.5, 9, 13, 5.5));
            break;
        case ID_TOOLS_OPTIONS:
            p.drawEllipse(QRectF(3.5, 3.5, 9, 9));
            p.drawEllipse(QRectF(6.5, 6.5, 3, 3));
            break;
        case ID_VIEW_WORKSPACE:
            p.drawLine(QPointF(3, 2), QPointF(3, 14));
            // Three branches leave the upright line at heights 4.5, 8.5 and 12.5.
            for (int row = 0; row < 3; ++row)
                p.drawLine(QPointF(3, 4.5 + 4 * row), QPointF(13, 4.5 + 4 * row));
            break;
        // This id has no entry in MenuTextIds(), so BuildFrameMenus() does not ask for its image;
        // it is drawn only when CommandIcon() is called with the id directly.
        case ID_IMAGE_ONLY_32784:
            Magnifier(p, 0);
            break;
        // An id without a drawing leaves the image fully transparent. The command still gets an
        // icon, but a blank one.
        default:
            break;
    }
}

QMenu* MakeMenu(ui::CMDIFrameWnd& frame, uint32_t titleId, const std::vector<uint32_t>& items,
                QWidget* parent) {
    // The parent owns the menu and deletes it.
    auto* menu = new QMenu(Text(titleId), parent);
    for (uint32_t id : items) {
        // 0 is no command here but the mark for a separator, so the item lists may use it freely
        // between ids.
        if (id == 0) {
            menu->addSeparator();
        } else {
            // The menu takes the frame's action instead of making its own. One command can
            // therefore stand in both menu sets, and a change to its text, check mark or enabled
            // state shows in each of them.
            QAction* action = frame.Action(id);
            menu->addAction(action);
        }
    }
    return menu;
}

}  // namespace

QString CommandMenuText(uint32_t id) {
    // An id without an entry yields an empty string, and CommandName() then returns an empty one
    // too.
    const auto found = MenuTextIds().find(id);
    return found == MenuTextIds().end() ? QString() : Text(found->second);
}

QString CommandName(uint32_t id) {
    QString text = CommandMenuText(id);
    // Turns a menu text into a plain name: "&Find..." would become "Find". The mark of the access
    // key goes first, then three closing dots if there are any.
    text.remove('&');
    return text.endsWith("...") ? text.chopped(3) : text;
}

// The one place where shortcuts are set down. An empty sequence means none, which
// BuildFrameMenus() tests for.
QKeySequence CommandShortcut(uint32_t id) {
    switch (id) {
        case ID_FILE_OPEN:
            return QKeySequence(Qt::CTRL | Qt::Key_O);
        case ui::ID_FILE_NEW:
            return QKeySequence(Qt::CTRL | Qt::Key_N);
        case ID_FILE_PRINT:
            return QKeySequence(Qt::CTRL | Qt::Key_P);
        case ID_SAVE_OVERLAY:
            return QKeySequence(Qt::CTRL | Qt::Key_S);
        case ID_OVERLAY_MANAGER:
            return QKeySequence(Qt::CTRL | Qt::Key_M);
        case ID_EDIT_COPY:
            return QKeySequence(Qt::CTRL | Qt::Key_C);
        case ID_EDIT_FIND:
            return QKeySequence(Qt::CTRL | Qt::Key_F);
        case ID_EDIT_GOTO:
            return QKeySequence(Qt::CTRL | Qt::Key_G);
        case ID_SELECT_ITEM:
            return QKeySequence(Qt::CTRL | Qt::Key_I);
        case ID_HELP:
            return QKeySequence(Qt::Key_F1);
        // Has a shortcut but no entry in MenuTextIds(), so the loop in BuildFrameMenus() passes it
        // by and it is set up there separately.
        case ID_CONTEXT_HELP:
            return QKeySequence(Qt::SHIFT | Qt::Key_F1);
        default:
            return {};
    }
}

QIcon CommandIcon(uint32_t id) {
    // Each image is drawn once and then kept for the rest of the run. Pixmaps belong to the GUI
    // thread, and the map has no lock, so call this from that thread only.
    static std::map<uint32_t, QIcon> cache;
    if (const auto found = cache.find(id); found != cache.end()) return found->second;
    QPixmap image(16, 16);
    // A new pixmap has undefined contents, so it must be cleared before drawing.
    image.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixmap is handed to the icon; a pixmap
        // should not be copied while it is still being painted on.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        DrawImage(painter, id);
    }
    QIcon icon(image);
    return cache.emplace(id, icon).first->second;
}

const QList<uint32_t>& ToolbarCommands() {
    // Built on the first call and then shared, so the returned reference stays valid. The ids come
    // out in ascending order, as the map yields them.
    static const QList<uint32_t> kCommands = [] {
        QList<uint32_t> ids;
        for (const auto& [id, text] : MenuTextIds())
            if (id != ID_RECENT_QUERY_FIRST && id != ID_TOOLS_USER_TOOLS && id != ui::ID_FILE_MRU_FILE1)
                ids << id;
        return ids;
    }();
    return kCommands;
}

// Prepares the actions first, then builds two sets of menus from them and hands both to the frame.
// The first set leaves out the Edit, redline and window menus.
void BuildFrameMenus(ui::CMDIFrameWnd& frame) {
    for (const auto& [id, textId] : MenuTextIds()) {
        QAction* action = frame.Action(id);
        QString text = Text(textId);
        // An empty sequence is skipped, so an action without a shortcut in CommandShortcut() keeps
        // whatever it had.
        if (const QKeySequence keys = CommandShortcut(id); !keys.isEmpty()) {
            action->setShortcut(keys);
            action->setShortcutContext(Qt::WindowShortcut);
        }
        action->setText(text);
        action->setIcon(CommandIcon(id));
        // The icon stays on the action for other places that show it, such as a toolbar, while the
        // menus show text only.
        action->setIconVisibleInMenu(false);
    }
    // Shift+F1 has no menu item.
    frame.Action(ID_CONTEXT_HELP)->setShortcut(CommandShortcut(ID_CONTEXT_HELP));
    // A Qt shortcut fires only if its action belongs to a widget. Other commands get there through
    // a menu; this one has to be added to the frame itself.
    frame.addAction(frame.Action(ID_CONTEXT_HELP));
    // Here the command id itself serves as string id, unlike the menu texts, which go through
    // MenuTextIds().
    frame.Action(ID_TOOLS_USER_TOOLS)->setStatusTip(Text(ID_TOOLS_USER_TOOLS));
    // Checkable actions flip their own check mark when triggered, so a handler finds the new state
    // already set.
    for (uint32_t id : {ID_VIEW_WORKSPACE, ID_VIEW_BROWSE, ID_VIEW_FIND_GOTO, ID_VIEW_REPORT,
                        ID_VIEW_ATTRIBUTES, ID_VIEW_STATUS_BAR, ID_EDIT_FIND, ID_EDIT_GOTO})
        frame.Action(id)->setCheckable(true);

    std::vector<uint32_t> recentFiles;
    // The whole range goes into the menu, though only the first id has a text in MenuTextIds();
    // the others get none in this function.
    for (uint32_t id = ui::ID_FILE_MRU_FILE1; id <= ui::ID_FILE_MRU_FILE4; ++id)
        recentFiles.push_back(id);
    std::vector<uint32_t> tools = {ID_TOOLS_OPTIONS, ID_TOOLS_QUERY_WIZARD, ID_TOOLS_EXECUTE_QUERY, 0};
    // The same holds for the recent queries: one text for the first id, and an action for each id
    // up to the last.
    for (uint32_t id = ID_RECENT_QUERY_FIRST; id <= ID_RECENT_QUERY_LAST; ++id)
        tools.push_back(id);
    tools.push_back(0);
    tools.push_back(ID_TOOLS_USER_TOOLS);
    // The order must stay ascending without gaps: CUserTools::ToolOfCommand() takes the distance
    // from the first id as the tool's index, so the menu lists the tools in the order of the
    // profile.
    for (uint32_t id = ID_USER_TOOL_FIRST; id <= ID_USER_TOOL_LAST; ++id)
        tools.push_back(id);
    tools.push_back(0);
    tools.push_back(ID_TOOLS_CUSTOMIZE);
    // Used twice: as the whole View menu of the first set and as the lower part of that menu in
    // the second.
    const std::vector<uint32_t> bars = {ID_VIEW_WORKSPACE, ID_VIEW_BROWSE,     ID_VIEW_FIND_GOTO,
                                        ID_VIEW_REPORT,    ID_VIEW_ATTRIBUTES, ID_VIEW_STATUS_BAR};
    const std::vector<uint32_t> help = {ID_HELP_CONTENTS, ID_HELP_SUPPORT, 0, ID_TIP_OF_THE_DAY, 0,
                                        ID_APP_ABOUT};

    // Both lists are taken by value, so the caller's are left alone. The result is the items, a
    // separator, the recent files, a separator and the tail, which keeps the exit command last in
    // both File menus.
    auto withRecent = [&](std::vector<uint32_t> items, std::vector<uint32_t> tail) {
        items.push_back(0);
        items.insert(items.end(), recentFiles.begin(), recentFiles.end());
        items.push_back(0);
        items.insert(items.end(), tail.begin(), tail.end());
        return items;
    };

    QList<QMenu*> noChild = {
        MakeMenu(frame, 35000,
                 withRecent({ui::ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_PRINT_SETUP}, {ID_APP_EXIT}), &frame),
        MakeMenu(frame, 35002, bars, &frame),
        MakeMenu(frame, 35004, tools, &frame),
        MakeMenu(frame, 35006, help, &frame),
    };

    // The closing 0 separates the zoom commands from the bars appended next.
    std::vector<uint32_t> view = {ID_ZOOM_WINDOW,  ID_CENTER,        ID_ZOOM_FIT,  ID_ZOOM_CURRENT_ITEM,
                                  ID_ZOOM_POLYGON, ID_ZOOM_PREVIOUS, ID_ZOOM_NEXT, 0};
    view.insert(view.end(), bars.begin(), bars.end());
    // Built ahead of the list below because the submenu still has to be put into it.
    QMenu* viewMenu = MakeMenu(frame, 35002, view, &frame);
    // The View menu is the parent, so the submenu is deleted along with it.
    QMenu* zoom = MakeMenu(frame, 35007, {ID_ZOOM_IN, ID_ZOOM_OUT}, viewMenu);
    // Goes in before the first entry. value(0) gives null for an empty menu, and insertMenu()
    // would then append.
    viewMenu->insertMenu(viewMenu->actions().value(0), zoom);
    QList<QMenu*> withChild = {
        MakeMenu(
            frame, 35000,
            withRecent({ui::ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_CLOSE, 0, ID_OPEN_OVERLAY, ID_SAVE_OVERLAY,
                        ID_OVERLAY_MANAGER, 0, ID_FILE_SAVE_REPORT_AS, ID_FILE_SAVE_BROWSE_AS, 0,
                        ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW, ID_FILE_PRINT_SETUP},
                       {ID_APP_EXIT}),
            &frame),
        MakeMenu(frame, 35001,
                 {ID_EDIT_COPY, 0, ID_EDIT_FIND, ID_EDIT_GOTO, 0, ID_SELECT_ITEM, ID_SELECT_AREA}, &frame),
        viewMenu,
        MakeMenu(frame, 35003,
                 {ID_REDLINE_POLYLINE, ID_REDLINE_ARC, ID_REDLINE_RECTANGLE, ID_REDLINE_ROTATED_RECTANGLE,
                  ID_REDLINE_CIRCLE, ID_REDLINE_FREEHAND, ID_REDLINE_TEXT, ID_REDLINE_SYMBOL, 0,
                  ID_FRONT_ARROW, ID_BACK_ARROW, ID_ANGLE_LOCK},
                 &frame),
        MakeMenu(frame, 35004, tools, &frame),
        MakeMenu(frame, 35005, {ID_WINDOW_CASCADE, ID_WINDOW_TILE_HORZ, ID_WINDOW_ARRANGE}, &frame),
        MakeMenu(frame, 35006, help, &frame),
    };
    // The submenu is in neither list passed to SetMenus(), which hold top-level menus only, so it
    // is handed to the frame separately.
    frame.WatchMenu(zoom);
    frame.SetMenus(noChild, withChild);
}
