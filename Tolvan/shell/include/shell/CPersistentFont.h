// CPersistentFont: a window's font that keeps itself in the application profile, and the tree view
// with such a font (CTreeViewEx).
#pragma once

#include <QFont>
#include <QTreeWidget>

#include <optional>
#include <string_view>

#include "ui/CView.h"

class CPersistentFont {
  public:
    // Lets the user pick a screen font (starting from the held one) and applies it to `window`; false,
    // changing nothing, when the user cancels. Underline and strike-out are not offered.
    bool ChooseFont(QWidget* window);
    // Holds `font` and makes it `window`'s font. True.
    bool SetLogFont(QWidget* window, const QFont& font);
    // The font stored under section/key (QFont::toString form) when there is one that parses;
    // otherwise a copy of the font set on `window`. False only when there is neither a usable stored
    // value nor a font set on the window: the object then holds no font.
    bool LoadFromProfile(QWidget* window, std::string_view section, std::string_view key);
    // Stores the held font; false, storing nothing, when there is none.
    bool SaveToProfile(std::string_view section, std::string_view key) const;

    const std::optional<QFont>& GetFont() const { return m_font; }

  private:
    std::optional<QFont> m_font;
};

// A tree view with a font of its own; its Set Font command (32947) lets the user choose the font.
// Loading and saving that font is the derived view's business.
class CTreeViewEx : public QTreeWidget, public ui::CView {
  public:
    static constexpr uint32_t ID_SET_FONT = 32947;

    explicit CTreeViewEx(QWidget* parent = nullptr);

    bool SetFont(const QFont& font) { return m_font.SetLogFont(this, font); }
    void OnSetFont() { m_font.ChooseFont(this); }
    CPersistentFont& GetPersistentFont() { return m_font; }

  private:
    CPersistentFont m_font;
};
