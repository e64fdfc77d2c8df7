// The titleblock's layout on a page and its drawing: the row of items across the top (header) or the
// bottom (footer) in the largest "courier" size from 12 down to 4 points that fits, the notes box
// beside it, the frames and the page outline. Text is measured through CTitleBlockMeasurer, so the
// layout can be checked without the fonts of the machine.
#pragma once

#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>

#include "shell/CTitleBlock.h"

class QPainter;
class QPaintDevice;

// Measures text in "courier" at one point size on one device.
class CTitleBlockMeasurer {
  public:
    virtual ~CTitleBlockMeasurer() = default;
    virtual void SetPointSize(int points) = 0;
    // In device pixels, in the current size.
    virtual int TextWidth(const QString& text) const = 0;
    virtual int LineHeight() const = 0;
    // The height of `text` word-wrapped to `width`.
    virtual int WrappedHeight(const QString& text, int width) const = 0;
};

// "courier" (a typewriter face wherever that name is missing) at `points` for `device`.
QFont TitleBlockFont(int points, QPaintDevice* device);

// Measures with the fonts of a paint device (a printer, a PDF page, an image).
class CFontMeasurer : public CTitleBlockMeasurer {
  public:
    // The device must outlive the measurer.
    explicit CFontMeasurer(QPaintDevice* device) : m_device(device) {}
    void SetPointSize(int points) override { m_font = TitleBlockFont(points, m_device); }
    int TextWidth(const QString& text) const override;
    int LineHeight() const override;
    int WrappedHeight(const QString& text, int width) const override;
    const QFont& Font() const { return m_font; }

  private:
    QPaintDevice* m_device;
    QFont m_font;
};

// Where everything goes on a page of `page` device pixels.
struct TitleBlockLayout {
    static constexpr int kLargestPoints = 12;
    static constexpr int kSmallestPoints = 4;

    QSize page;
    int inset = 0;  // 1 mm across: the texts' distance from the frame
    int gap = 0;    // 2 mm down: added to the row's and to the notes' height
    int pointSize = kLargestPoints;
    bool hasRow = false;  // some item has a column
    QRect row;            // empty without a row
    QString left, centre, right;
    QRect notes;  // empty without notes
    QString notesText;
    int height = 0;  // row plus notes: what the titleblock takes off the page
};

// Lays the titleblock out for a page of `page` pixels at `dpiX` x `dpiY`. The measurer ends at the
// chosen size.
TitleBlockLayout LayOutTitleBlock(const CTitleBlockSettings& settings, const TitleBlockTexts& texts,
                                  QSize page, int dpiX, int dpiY, CTitleBlockMeasurer& measurer);

// Draws the layout with a black pen: the page outline when asked, the row and the notes framed on white,
// the texts in `font`.
void PaintTitleBlock(QPainter& painter, const TitleBlockLayout& layout, bool outlinePage, const QFont& font);

// Lays the titleblock out for `device` (its size and resolution) and, with a painter on it, draws it.
// Returns the height in device pixels.
int DrawTitleBlock(QPaintDevice& device, QPainter* painter, const CTitleBlockSettings& settings,
                   const TitleBlockTexts& texts);
