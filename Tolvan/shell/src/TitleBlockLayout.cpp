// The titleblock's layout and drawing.
#include "shell/TitleBlockLayout.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <array>

#include "ui/AnsiText.h"

namespace {

// Each column's text: a blank, then a blank and the text of every item standing in it, in the order
// date, title, scale, page; then the leading blanks go.
QString ColumnText(TitleBlockColumn column, const CTitleBlockSettings& settings,
                   const TitleBlockTexts& texts) {
    const std::array<std::pair<int32_t, const std::string*>, 4> items = {
        {{settings.dateColumn, &settings.dateText},
         {settings.titleColumn, &texts.title},
         {settings.scaleColumn, &texts.scale},
         {settings.pageColumn, &texts.page}}};
    std::string text = " ";
    for (const auto& [where, item] : items) {
        if (where == static_cast<int32_t>(column)) text += " " + *item;
    }
    // With title "Plan" and scale "1:50" in one column the text is "  Plan 1:50" and becomes "Plan
    // 1:50". A column without items holds one blank, the search finds nothing, and erasing the
    // full size leaves it empty.
    text.erase(0,
               text.find_first_not_of(' ') == std::string::npos ? text.size() : text.find_first_not_of(' '));
    return ui::FromAnsi(text);
}

bool HasColumn(int32_t where) {
    // The test relies on Left and Right being the lowest and highest column values. An item with a
    // value outside that range is drawn nowhere and does not call for a row.
    return where >= static_cast<int32_t>(TitleBlockColumn::Left) &&
           where <= static_cast<int32_t>(TitleBlockColumn::Right);
}

}  // namespace

QFont TitleBlockFont(int points, QPaintDevice* device) {
    QFont font(QStringLiteral("courier"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSize(points);
    // Binding the font to the device makes its point size resolve at that device's resolution, so
    // measured widths agree with what is drawn there.
    return device ? QFont(font, device) : font;
}

int CFontMeasurer::TextWidth(const QString& text) const {
    return QFontMetrics(m_font, m_device).horizontalAdvance(text);
}

int CFontMeasurer::LineHeight() const {
    return QFontMetrics(m_font, m_device).height();
}

int CFontMeasurer::WrappedHeight(const QString& text, int width) const {
    return QFontMetrics(m_font, m_device)
        .boundingRect(QRect(0, 0, std::max(width, 1), 0), Qt::TextWordWrap, text)
        .height();
}

TitleBlockLayout LayOutTitleBlock(const CTitleBlockSettings& settings, const TitleBlockTexts& texts,
                                  QSize page, int dpiX, int dpiY, CTitleBlockMeasurer& measurer) {
    // The steps build on one another: column texts, then the point size that fits them, then the
    // row's height, and last the notes, which are measured at the size the row settled on and
    // stacked against the row.
    TitleBlockLayout out;
    out.page = page;
    const int W = page.width(), H = page.height();
    // An inch is 2540 hundredths of a millimetre, and the division truncates. At 300 dpi the inset
    // is 30000 / 2540 = 11 pixels and the gap 60000 / 2540 = 23.
    out.inset = dpiX * 100 / 2540;  // 1 mm
    out.gap = dpiY * 200 / 2540;    // 2 mm
    out.left = ColumnText(TitleBlockColumn::Left, settings, texts);
    out.centre = ColumnText(TitleBlockColumn::Centre, settings, texts);
    out.right = ColumnText(TitleBlockColumn::Right, settings, texts);
    out.hasRow = HasColumn(settings.dateColumn) || HasColumn(settings.titleColumn) ||
                 HasColumn(settings.scaleColumn) || HasColumn(settings.pageColumn);

    int rowHeight = 0;
    // Without a row the loop below is skipped, and the notes are then measured at this largest
    // size.
    measurer.SetPointSize(TitleBlockLayout::kLargestPoints);
    if (out.hasRow) {
        // Tries sizes downwards one point at a time and keeps the first that fits. If none does,
        // the smallest size stands and the texts may overlap.
        for (int points = TitleBlockLayout::kLargestPoints; points >= TitleBlockLayout::kSmallestPoints;
             --points) {
            measurer.SetPointSize(points);
            out.pointSize = points;
            const int l = measurer.TextWidth(out.left), c = measurer.TextWidth(out.centre),
                      r = measurer.TextWidth(out.right);
            // The centre text must stay clear of both neighbours, though touching is allowed. With
            // W = 600 and c = 200 it covers 200 to 400, so l and r may each be up to 200; at 201
            // the size is rejected.
            const bool fits = !(W / 2 - c / 2 < l || W / 2 + c / 2 > W - r);
            if (fits) break;
        }
        rowHeight = measurer.LineHeight() + out.gap;
        // A footer's row lies on the bottom edge and its notes go above it; otherwise the row lies
        // on the top edge with the notes below.
        out.row = settings.IsFooter() ? QRect(0, H - rowHeight, W, rowHeight) : QRect(0, 0, W, rowHeight);
    }
    out.height = rowHeight;

    if (!settings.notes.empty()) {
        out.notesText = ui::FromAnsi(settings.notes);
        // Wrapped to the width left between the insets, the same width PaintTitleBlock gives the
        // text; measuring at another width could make the box too short.
        const int notesHeight = measurer.WrappedHeight(out.notesText, W - 2 * out.inset) + out.gap;
        out.notes = settings.IsFooter() ? QRect(0, H - rowHeight - notesHeight, W, notesHeight)
                                        : QRect(0, rowHeight, W, notesHeight);
        out.height += notesHeight;
    }
    return out;
}

void PaintTitleBlock(QPainter& painter, const TitleBlockLayout& layout, bool outlinePage, const QFont& font) {
    painter.save();
    // A pen of width 0 is cosmetic: it stays one pixel wide under any painter transform.
    painter.setPen(QPen(Qt::black, 0));
    painter.setBrush(Qt::white);
    painter.setFont(font);
    // A rectangle's outline just inside it, as a device context frames one.
    auto frame = [&painter](const QRect& r) { painter.drawRect(r.adjusted(0, 0, -1, -1)); };
    if (outlinePage) {
        // With the white brush the page outline would also fill the page and cover what was
        // already painted on it.
        painter.setBrush(Qt::NoBrush);
        frame(QRect(QPoint(0, 0), layout.page));
        painter.setBrush(Qt::white);
    }
    if (layout.hasRow) {
        frame(layout.row);
        const QRect text = layout.row.adjusted(layout.inset, 0, -layout.inset, 0);
        const int single = Qt::AlignVCenter | Qt::TextSingleLine;
        painter.drawText(text, Qt::AlignLeft | single, layout.left);
        painter.drawText(text, Qt::AlignHCenter | single, layout.centre);
        painter.drawText(text, Qt::AlignRight | single, layout.right);
    }
    if (!layout.notes.isEmpty()) {
        frame(layout.notes);
        // The layout added one whole gap to the notes' height; starting half a gap down leaves the
        // other half below the text.
        const QRect text = layout.notes.adjusted(layout.inset, layout.gap / 2, -layout.inset, 0);
        painter.drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, layout.notesText);
    }
    painter.restore();
}

int DrawTitleBlock(QPaintDevice& device, QPainter* painter, const CTitleBlockSettings& settings,
                   const TitleBlockTexts& texts) {
    // With a null painter nothing is drawn and only the height is returned, so a caller can find
    // the space to reserve. Font() is read after the layout because LayOutTitleBlock sets the
    // measurer's point size.
    CFontMeasurer measurer(&device);
    const TitleBlockLayout layout = LayOutTitleBlock(settings, texts, QSize(device.width(), device.height()),
                                                     device.logicalDpiX(), device.logicalDpiY(), measurer);
    if (painter) PaintTitleBlock(*painter, layout, settings.outlinePage, measurer.Font());
    return layout.height;
}
