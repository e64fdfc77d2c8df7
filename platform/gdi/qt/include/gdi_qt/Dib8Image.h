// The one place the 8-bit raster meets Qt: a Dib8 shown as a QImage without copying its rows, drawn
// upright by a painter, copied out for the clipboard; and a true-colour QImage seen as a window surface.
#pragma once

#include <QImage>
#include <QPainter>
#include <QPoint>

#include "gdi/Dib8.h"
#include "gdi/PixelGeometry.h"
#include "gdi/Rgb32Surface.h"

namespace gdi_qt {

// An Indexed8 QImage over the stored rows of `image`, with its colour table. The store is bottom-up, so
// row 0 of the QImage is the picture's bottom row. The QImage shares the pixels (a write to it detaches
// a copy): it is valid only while `image` lives and is not re-created. Null for an empty image.
QImage WrapStoredRows(const gdi::Dib8& image);

// Paints `source` (picture coordinates, clipped to the image) upright at `target`, reading the rows in
// place. The painter's own clip and transform apply as usual.
void DrawDib8(QPainter& painter, const QPoint& target, const gdi::Dib8& image, const gdi::Rect& source);

// An upright Indexed8 copy of `rect` (clipped to the image) with the image's colour table, for the
// clipboard. Null when nothing of the rectangle lies in the image.
QImage CopyDib8(const gdi::Dib8& image, const gdi::Rect& rect);

// The pixels of a Format_RGB32 or Format_ARGB32 image as a window surface (the image detaches first, so
// the surface is its own). An empty surface for any other format. Valid while `image` lives unchanged.
gdi::Rgb32Surface SurfaceOf(QImage& image);

}  // namespace gdi_qt
