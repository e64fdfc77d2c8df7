// CCustomStatusBar: the main frame's status bar, whose indicator panes may be drawn by pane objects
// (CProgressPane, a block progress bar; CBitmapPane, a bitmap with optional text). Pane 0 is the
// message pane; panes 1 and up are fixed-width indicators.
#pragma once

#include <QColor>
#include <QLabel>
#include <QPixmap>
#include <QRect>
#include <QStatusBar>

#include <cstdint>
#include <memory>
#include <vector>

class CCustomStatusBar;

// A drawing attached to one pane index. While the pane is owner-drawn (or an animation of the object
// runs) the pane's paint hands the drawing to Draw.
class CStatusPane {
  public:
    // Style bits.
    static constexpr uint32_t kAnimating = 0x1;    // an animated progress is being drawn
    static constexpr uint32_t kNoText = 0x2;       // bitmap pane: the bitmap only
    static constexpr uint32_t kBitmapRight = 0x4;  // bitmap pane: bitmap at the right, text at the left

    CStatusPane(CCustomStatusBar* bar, int index, uint32_t style)
        : m_bar(bar), m_index(index), m_style(style) {}
    virtual ~CStatusPane() = default;

    // Draws the pane into `paneRect` (the pane's own coordinates). The base draws nothing.
    virtual void Draw(QPainter& painter, const QRect& paneRect);

    int GetIndex() const { return m_index; }
    uint32_t GetStyle() const { return m_style; }
    // The pane's rectangle in its own coordinates; empty for an index the bar lacks.
    QRect GetRect() const;

  protected:
    CCustomStatusBar* const m_bar;
    const int m_index;
    uint32_t m_style;
};

// A block progress bar. Idle while its range is 0; reaching the range resets it to idle.
class CProgressPane : public CStatusPane {
  public:
    CProgressPane(CCustomStatusBar* bar, int index, uint32_t style) : CStatusPane(bar, index, style) {}

    // Negative ranges become 0; the position becomes 0.
    void SetRange(int range);
    // A negative gap becomes 0, fewer than 2 blocks become 2; a non-zero inset draws the blocks in the
    // middle half of the pane's height.
    void SetStyle(int gap, int blocks, uint32_t inset, QColor color);
    // Nothing when `position` equals the current one or the range is 0. Otherwise clamped to the
    // range; without animation, or going down, set at once with one repaint; with animation going up,
    // stepped there by a hundredth of the range (at least 1), one synchronous repaint per step.
    // Reaching the range resets the pane (range and position 0) with one more repaint.
    void SetPos(int position, bool animate);
    void OffsetPos(int delta) { SetPos(m_position + delta, false); }

    int GetRange() const { return m_range; }
    int GetPos() const { return m_position; }

    void Draw(QPainter& painter, const QRect& paneRect) override;

    // The blocks a pane of `paneRect` shows: pure geometry. Block width (width - gap * blocks) / blocks
    // (at least 1); blocks start at the left and follow while they start before the filled width
    // (width * position / range) and end before the pane's right edge.
    static std::vector<QRect> BlockRects(const QRect& paneRect, int gap, int blocks, bool inset, int range,
                                         int position);

  private:
    int m_range = 0;
    int m_position = 0;
    int m_gap = 2;
    int m_blocks = 25;
    uint32_t m_inset = 1;
    QColor m_color = QColor(0, 0, 255);  // COLORREF 0xFF0000
};

// A bitmap with optional text; available, used by no pane of the frame.
class CBitmapPane : public CStatusPane {
  public:
    using CStatusPane::CStatusPane;
    void AddBitmap(const QPixmap& bitmap, bool makeCurrent);
    void SetCurrent(int index, bool redraw);
    void RemoveAll() { m_bitmaps.clear(); }
    void Draw(QPainter& painter, const QRect& paneRect) override;

  private:
    std::vector<QPixmap> m_bitmaps;
    int m_current = 0;
};

class CCustomStatusBar : public QStatusBar {
  public:
    // The owner-draw style bit of a pane.
    static constexpr uint32_t kOwnerDraw = 0x1000;

    struct Indicator {
        uint32_t id;  // the indicator's id: the pane's objectName
        QString text;
        int width;  // pixels
    };

    explicit CCustomStatusBar(QWidget* parent = nullptr);
    ~CCustomStatusBar() override;

    // Makes panes 1 to n from the indicators (pane 0, the message pane, always exists).
    void SetIndicators(const std::vector<Indicator>& indicators);
    int GetPaneCount() const { return static_cast<int>(m_paneWidgets.size()) + 1; }

    void SetPaneText(int index, const QString& text);
    QString GetPaneText(int index) const;
    uint32_t GetPaneStyle(int index) const;
    // Sets or clears the owner-draw bit, keeping the other bits; the state it already has changes
    // nothing (no repaint).
    void SetPaneOwnerDraw(int index, bool on);
    // The pane's rectangle in its own coordinates; empty for pane 0 and unknown indexes.
    QRect GetItemRect(int index) const;
    // Repaints pane `index` now (synchronously, when the bar is visible) or later.
    void RepaintPane(int index);
    void InvalidatePane(int index);

    // Takes ownership of `pane`; with `ownerDraw` the pane's index becomes owner-drawn.
    void AddPane(std::unique_ptr<CStatusPane> pane, bool ownerDraw);
    // The first pane object with that index; null when none.
    CStatusPane* FindPane(int index) const;

  private:
    class PaneWidget;
    PaneWidget* WidgetOf(int index) const;

    std::vector<PaneWidget*> m_paneWidgets;  // panes 1..n, owned as Qt children
    std::vector<std::unique_ptr<CStatusPane>> m_panes;
};
