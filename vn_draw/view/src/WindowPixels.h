// The map window's own pixels in the raster image Qt paints and shows it from (the top-level window's
// backing store), as a surface the GDI device copies its image onto; part of the GDI view base.
#pragma once

#include <QImage>
#include <QPoint>
#include <QSize>

#include "gdi/Rgb32Surface.h"

class QPainter;
class QWidget;

namespace vn_draw_view {

// The pixels of a `size` widget at `origin` of `image`, when the image is a 32-bit one at scale 1
// (0xFFRRGGBB pixels, as the device writes them) that holds all of them; nothing otherwise.
bool PixelsIn(QImage& image, QPoint origin, QSize size, gdi::Rgb32Surface& out);

// The pixels of the widget being painted by `painter` in the device it paints into (a paint event's
// painter on the widget), when PixelsIn finds them there: false for a grab into a pixmap, a scaled
// screen or a format the device does not write.
bool PaintedPixels(QPainter& painter, QSize size, gdi::Rgb32Surface& out);

// A copy of what `widget` shows: its part of its window's backing store, as RGB32 pixels; a null image
// when the window has no raster backing store (not shown yet).
QImage ShownPixels(const QWidget& widget);

}  // namespace vn_draw_view
