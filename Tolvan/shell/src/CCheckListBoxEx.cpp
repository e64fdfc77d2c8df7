// The Overlay Manager's check list: its colour rules and its item painting.
#include "shell/CCheckListBoxEx.h"

#include <QPainter>
#include <QStyledItemDelegate>

#include "shell/ShellHelpers.h"
#include "ui/AnsiText.h"

namespace {

// The values are 0x00BBGGRR with red in the lowest byte, which is why red is 0x0000FF and blue
// 0xFF0000.
constexpr uint32_t kGrey = 0x808080, kRed = 0x0000FF, kBlue = 0xFF0000, kDrawingBackground = 0xA4A0A0;
constexpr uint32_t kLightGrey = 0xC0C0C0;
// The item data slot where AddItem puts the kind pointer, and where the delegate and KindOf read
// it.
constexpr int kKindRole = Qt::UserRole + 1;

// Red goes to the low byte and the alpha is dropped: red 255, green 128, blue 0 becomes 0x0080FF.
// FromColorRef takes the bytes apart in the same order.
uint32_t ToColorRef(const QColor& color) {
    return static_cast<uint32_t>(color.red()) | static_cast<uint32_t>(color.green()) << 8 |
           static_cast<uint32_t>(color.blue()) << 16;
}
QColor FromColorRef(uint32_t c) {
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>(c >> 8 & 0xFF),
                  static_cast<int>(c >> 16 & 0xFF));
}

// Paints the text part of an item in its kind's colours, shortened to fit as a path is.
class CheckListDelegate : public QStyledItemDelegate {
  public:
    explicit CheckListDelegate(CCheckListBoxEx* list) : QStyledItemDelegate(list), m_list(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        const bool itemEnabled = (index.flags() & Qt::ItemIsEnabled) != 0;
        const auto* kind =
            reinterpret_cast<const CCheckListItemKind*>(index.data(kKindRole).value<quintptr>());
        const CCheckListColors colors =
            CheckListItemColors(m_list->isEnabled(), itemEnabled,
                                (option.state & QStyle::State_Selected) != 0, kind, m_list->SystemColors());
        // The check box as the style draws it, then the text part in the kind's colours.
        QStyleOptionViewItem check = item;
        check.text.clear();
        // With no text and no selected state, the style draws the check box without a highlight of
        // its own, which would otherwise show beside the colours filled in below.
        check.state &= ~QStyle::State_Selected;
        m_list->style()->drawControl(QStyle::CE_ItemViewItem, &check, painter, m_list);
        // Measured from `item`, which still has its text; `check` has lost it.
        const QRect textRect =
            m_list->style()->subElementRect(QStyle::SE_ItemViewItemText, &item, m_list).adjusted(0, 0, 0, 0);
        painter->fillRect(textRect, FromColorRef(colors.background));
        std::string shown;
        // The shortened text goes into `shown`, so the item itself keeps the full one. The text
        // passes through ANSI and back for this call.
        FitTextToWidth(option.fontMetrics, textRect.width(), shown, ui::ToAnsi(item.text), false);
        painter->setPen(FromColorRef(colors.text));
        painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          ui::FromAnsi(shown));
        // Drawn last and around the whole row, so that the background fill cannot cover it.
        if (option.state & QStyle::State_HasFocus) {
            QStyleOptionFocusRect focus;
            focus.rect = option.rect;
            focus.palette = option.palette;
            m_list->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, m_list);
        }
    }

  private:
    CCheckListBoxEx* m_list;
};

}  // namespace

// The first rule that fits decides the text colour: disabled, then redline, then drawing, then
// plain. A selected redline therefore keeps its red text and takes only the highlight as
// background, while disabled items and drawings never show the highlight.
CCheckListColors CheckListItemColors(bool listEnabled, bool itemEnabled, bool selected,
                                     const CCheckListItemKind* kind, const CCheckListSystemColors& system) {
    bool disabled = !listEnabled || !itemEnabled;
    CCheckListColors colors{system.windowText, system.window};
    if (disabled) {
        colors.text = kGrey;
    } else if (kind != nullptr && kind->IsRedline()) {
        colors.text = kRed;
    } else if (kind != nullptr && kind->IsDrawing()) {
        colors.text = kBlue;
        colors.background = kDrawingBackground;
        disabled = true;  // never shown selected
    } else {
        colors.text = selected ? system.highlightText : system.windowText;
    }
    if (!disabled && selected) colors.background = system.highlight;
    // Keeps the text readable when a system colour meets a fixed one: a selected redline on a
    // highlight of 0x0000FF would be red on red, and becomes light grey.
    if (colors.text == colors.background) colors.text = kLightGrey;
    return colors;
}

CCheckListBoxEx::CCheckListBoxEx(QWidget* parent) : QListWidget(parent) {
    // The list is the delegate's parent and so deletes it; setItemDelegate does not take
    // ownership.
    setItemDelegate(new CheckListDelegate(this));
}

// The list owns the new item but not the kind: only its address is stored, as an integer, so the
// kind must outlive the item. Null is allowed and gives the plain colours.
QListWidgetItem* CCheckListBoxEx::AddItem(const QString& text, const CCheckListItemKind* kind, bool checked) {
    auto* item = new QListWidgetItem(text, this);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    item->setData(kKindRole, QVariant::fromValue(reinterpret_cast<quintptr>(kind)));
    return item;
}

// An item whose data was never set yields 0 and so a null kind.
const CCheckListItemKind* CCheckListBoxEx::KindOf(const QListWidgetItem* item) {
    return reinterpret_cast<const CCheckListItemKind*>(item->data(kKindRole).value<quintptr>());
}

CCheckListSystemColors CCheckListBoxEx::SystemColors() const {
    const QPalette& p = palette();
    return {ToColorRef(p.color(QPalette::Base)), ToColorRef(p.color(QPalette::Text)),
            ToColorRef(p.color(QPalette::Highlight)), ToColorRef(p.color(QPalette::HighlightedText))};
}
