// Title tips: a list box (CTitleTipListBox) that shows the whole text of an item its width cuts off, in
// a tip window (CTitleTipWnd) laid exactly over the item while the mouse rests on it.
#pragma once

#include <QListWidget>
#include <QPoint>
#include <QRect>
#include <QWidget>

class CTitleTipListBox;

// `rect` moved left so that it ends at the screen's right edge when it passes it, then right so that it
// begins at the left edge when it passes that.
QRect KeepOnScreen(QRect rect, const QRect& screen);

// A frameless tip window (Qt::ToolTip) transient to the list's window, since some window systems
// (Wayland) place a popup only relative to a parent. It never takes the focus or the mouse: clicks
// reach the list beneath it. It paints its item through the list's delegate, as the list draws it.
class CTitleTipWnd : public QWidget {
  public:
    explicit CTitleTipWnd(CTitleTipListBox* list);

    // Shows the tip for `row` at `screenRect` (global coordinates), repainting when the row changed.
    void Show(const QRect& screenRect, int row);
    void Hide();
    int GetRow() const { return m_row; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    CTitleTipListBox* const m_list;
    int m_row = -1;
};

class CTitleTipListBox : public QListWidget {
  public:
    // Extra width of a tip beyond its text.
    static constexpr int kTipPadding = 4;

    explicit CTitleTipListBox(QWidget* parent = nullptr);
    ~CTitleTipListBox() override;

    // The rectangle an item needs (viewport coordinates): its own, widened to its whole text. A list
    // whose items are painted by a delegate of its own (SetOwnerDrawn) gets the plain rectangle; such a
    // derived list overrides this.
    virtual QRect GetIdealItemRect(int row) const;
    // Shows the tip for `row` (-1: none) when its text does not fit, hides it otherwise.
    void AdjustTip(int row);
    // AdjustTip for the current row, then repaints the tip at once.
    void RefreshTip();

    void SetOwnerDrawn(bool on) { m_ownerDrawn = on; }
    bool IsOwnerDrawn() const { return m_ownerDrawn; }
    CTitleTipWnd* GetTip() const { return m_tip; }

  protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    CTitleTipWnd* m_tip;  // a window of its own, owned here
    QPoint m_lastMouse;
    bool m_ownerDrawn = false;
};
