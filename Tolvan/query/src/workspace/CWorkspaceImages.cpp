// The workspace image list: our six pictures, painted at 16 by 16, and the program icons.
#include "query/workspace/CWorkspaceImages.h"

#include <QApplication>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyle>

#include <initializer_list>

#include "ui/AnsiText.h"

namespace {

// Builds the list of icons that the workspace items refer to by number. The constructor paints the
// fixed pictures first, and AddProgramIcon puts program icons after them, so numbers already
// handed out keep their meaning. Painted supplies each paint function with a transparent square
// and a painter, and turns the result into an icon. Since it works with QPixmap, the Qt
// application object has to exist before this class is constructed.
constexpr int kSize = CWorkspaceImages::kImageSize;

template <class Paint>
QIcon Painted(Paint paint) {
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    paint(painter);
    // The painter has to let go of the pixmap before the icon takes its copy.
    painter.end();
    return QIcon(pixmap);
}

const QColor kOutline(60, 60, 60);
const QColor kFolder(240, 200, 80);
const QColor kFolderFront(250, 220, 120);
const QColor kPaper(250, 250, 250);

// A globe over a base: the browser as a whole.
void PaintRoot(QPainter& p) {
    p.setPen(QPen(kOutline, 1));
    p.setBrush(QColor(90, 150, 220));
    // The half coordinates keep lines sharp: a pen 1 wide centred on 2.5 covers exactly the pixel
    // from 2 to 3, while one on 2 would smear over two pixels.
    p.drawEllipse(QRectF(2.5, 1.5, 11, 11));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(5.5, 1.5, 5, 11));
    p.drawLine(QPointF(2.5, 7), QPointF(13.5, 7));
    p.setBrush(kOutline);
    p.drawRect(QRectF(5.5, 13.5, 5, 1.5));
}

// The closed outline through the corners, in their order.
QPainterPath Outline(std::initializer_list<QPointF> corners) {
    // The list has to hold at least one corner, as the path starts there.
    QPainterPath path(*corners.begin());
    for (auto corner = corners.begin() + 1; corner != corners.end(); ++corner)
        path.lineTo(*corner);
    // Draws the last edge back to the start, so callers do not repeat the first corner.
    path.closeSubpath();
    return path;
}

// Has to be drawn before the front, which covers part of it. The outline pen stays set for the
// caller's front.
void PaintFolderBack(QPainter& p) {
    p.setPen(QPen(kOutline, 1));
    p.setBrush(kFolder);
    p.drawPath(Outline({{1.5, 3.5}, {6, 3.5}, {7.5, 5}, {14.5, 5}, {14.5, 13.5}, {1.5, 13.5}}));
}

void PaintCollapsedFolder(QPainter& p) {
    PaintFolderBack(p);
    p.setBrush(kFolderFront);
    p.drawRect(QRectF(1.5, 6.5, 13, 7));
}

void PaintExpandedFolder(QPainter& p) {
    PaintFolderBack(p);
    p.setBrush(kFolderFront);
    // The open flap, tilted towards the viewer.
    p.drawPath(Outline({{4, 7.5}, {15.5, 7.5}, {13, 13.5}, {1.5, 13.5}}));
}

// A sheet of paper, the base of the query and the drawing.
void PaintSheet(QPainter& p) {
    p.setPen(QPen(kOutline, 1));
    p.setBrush(kPaper);
    p.drawRect(QRectF(2.5, 1.5, 10, 13));
}

void PaintQuery(QPainter& p) {
    PaintSheet(p);
    p.setPen(QPen(QColor(40, 90, 170), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(4.5, 4, 5, 5));
    // The lens is centred on 7, 6.5 with a radius of 2.5, so the handle begins at its lower right
    // rim.
    p.drawLine(QPointF(9, 8.5), QPointF(11.5, 11.5));
}

void PaintDrawing(QPainter& p) {
    PaintSheet(p);
    p.setPen(QPen(QColor(200, 60, 40), 1.2));
    p.drawLine(QPointF(4, 12), QPointF(7, 5));
    p.drawLine(QPointF(7, 5), QPointF(11, 9));
    p.setPen(QPen(QColor(40, 140, 60), 1.2));
    p.drawLine(QPointF(4, 8), QPointF(11, 4));
    p.setBrush(QColor(40, 40, 40));
    p.setPen(Qt::NoPen);
    // Marks the corner at 7, 5 where the two red lines meet, and is drawn last to lie on top of
    // them.
    p.drawEllipse(QPointF(7, 5), 1.2, 1.2);
}

}  // namespace

CWorkspaceImages::CWorkspaceImages() {
    // The order of these calls gives the numbers: 0 is what CWorkspaceRoot::GetImage returns, and
    // 1 and 2 are the closed and open folder. A picture put in between would shift those after it.
    m_icons.push_back(Painted(PaintRoot));
    m_icons.push_back(Painted(PaintCollapsedFolder));
    m_icons.push_back(Painted(PaintExpandedFolder));
    // Holds the place, so that the query and the drawing stay at 4 and 5.
    m_icons.push_back(Painted([](QPainter&) {}));  // image 3: shown by no item
    m_icons.push_back(Painted(PaintQuery));
    m_icons.push_back(Painted(PaintDrawing));
}

// Appends an icon on every call, even for a path seen before; CWorkspaceProgram::GetImage keeps
// the number to avoid asking twice. If the file gives no icon, the theme's is used, and failing
// that the style's plain file icon.
int CWorkspaceImages::AddProgramIcon(const std::string& executable) {
    QIcon icon = QFileIconProvider().icon(QFileInfo(ui::FromAnsi(executable)));
    if (icon.isNull())
        icon = QIcon::fromTheme(QStringLiteral("application-x-executable"),
                                QApplication::style()->standardIcon(QStyle::SP_FileIcon));
    m_icons.push_back(icon);
    return Count() - 1;
}

QIcon CWorkspaceImages::Icon(int index) const {
    if (index < 0 || index >= Count()) return {};
    return m_icons[static_cast<size_t>(index)];
}
