// The persistent font and the tree view that uses one.
#include "shell/CPersistentFont.h"

#include <QFontDialog>

#include "kernel/Profile.h"
#include "ui/AnsiText.h"

// Keeps an optional font, gives it to a window and moves it to and from a profile entry as text.
// Choosing and loading both end in SetLogFont(), which stores the font before it applies it, and
// saving writes only what is stored, or returns false when nothing is.
bool CPersistentFont::ChooseFont(QWidget* window) {
    bool chosen = false;
    QFont font =
        QFontDialog::getFont(&chosen, m_font.value_or(window != nullptr ? window->font() : QFont()), window);
    if (!chosen) return false;
    font.setUnderline(false);
    font.setStrikeOut(false);
    return SetLogFont(window, font);
}

bool CPersistentFont::SetLogFont(QWidget* window, const QFont& font) {
    m_font = font;
    if (window != nullptr) window->setFont(font);
    return true;
}

bool CPersistentFont::LoadFromProfile(QWidget* window, std::string_view section, std::string_view key) {
    const std::optional<std::string> stored = kernel::ApplicationProfile()->ReadString(section, key);
    QFont font;
    // A value that does not parse is treated as no value.
    if (stored && font.fromString(ui::FromAnsi(*stored))) return SetLogFont(window, font);
    // WA_SetFont marks a widget that was given a font of its own. Without a usable entry only such
    // a font is adopted; otherwise the stored font is cleared.
    if (window == nullptr || !window->testAttribute(Qt::WA_SetFont)) {
        m_font.reset();
        return false;
    }
    return SetLogFont(window, window->font());
}

bool CPersistentFont::SaveToProfile(std::string_view section, std::string_view key) const {
    if (!m_font) return false;
    return kernel::ApplicationProfile()->WriteString(section, key, ui::ToAnsi(m_font->toString()));
}

CTreeViewEx::CTreeViewEx(QWidget* parent) : QTreeWidget(parent), CView(this) {
    OnCommand(ID_SET_FONT, [this](uint32_t) { OnSetFont(); });
}
