// CCheckListBoxEx: the check list of the Overlay Manager, drawing each item in the colours of its kind
// (the view's own drawing, the redline overlay, any other overlay). The colour rules are a pure
// function; the item kind comes through CCheckListItemKind, which the overlay list implements.
#pragma once

#include <QListWidget>

#include <cstdint>

// What the list needs to know of an item. Owned by the caller, alive while its item is listed.
class CCheckListItemKind {
  public:
    virtual ~CCheckListItemKind() = default;
    virtual bool IsRedline() const = 0;  // the overlay that receives redlines
    virtual bool IsDrawing() const = 0;  // the view's own drawing
};

// Colours as COLORREF values, 0x00BBGGRR.
struct CCheckListSystemColors {
    uint32_t window, windowText, highlight, highlightText;
};
struct CCheckListColors {
    uint32_t text, background;
};

// An item's colours: disabled items grey; the redline overlay red; the view's own drawing blue on grey,
// and never shown selected; others in the system colours, highlighted when selected; a text that would
// vanish in its background becomes light grey.
CCheckListColors CheckListItemColors(bool listEnabled, bool itemEnabled, bool selected,
                                     const CCheckListItemKind* kind, const CCheckListSystemColors& system);

class CCheckListBoxEx : public QListWidget {
  public:
    explicit CCheckListBoxEx(QWidget* parent = nullptr);

    // Adds a checkable item whose kind is `kind` (may be null: an ordinary item).
    QListWidgetItem* AddItem(const QString& text, const CCheckListItemKind* kind, bool checked);
    static const CCheckListItemKind* KindOf(const QListWidgetItem* item);

    // The system colours of the list's palette.
    CCheckListSystemColors SystemColors() const;
};
