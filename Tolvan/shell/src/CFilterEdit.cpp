// The filter edit: its rules and its keys.
#include "shell/CFilterEdit.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>

#include "kernel/CodePage.h"
#include "shell/ShellMessages.h"
#include "ui/Messages.h"

// Keeps unwanted characters out of a line edit before they reach it. Typed keys and committed
// input method text both go through Accepts(), which tests each character against the numeric,
// allowed and refused rules; one refused character drops the whole input and calls OnRefused().
// Text that is pasted or set by code is not tested here.
bool FilterEditAccepts(const CFilterRules& rules, char32_t typed) {
    const int ansi = kernel::UnicodeToAnsiExact(typed);
    if (ansi < 0) return false;
    const char c = static_cast<char>(ansi);
    // These three pass the numeric and allowed rules unlisted, but a refused list can still stop
    // them.
    const bool always = c == '.' || c == '\b' || c == '\t';
    if (rules.numeric && !always && !(c >= '0' && c <= '9')) return false;
    if (!rules.allowed.empty() && !always && rules.allowed.find(c) == std::string::npos) return false;
    if (!rules.refused.empty() && rules.refused.find(c) != std::string::npos) return false;
    return true;
}

bool CFilterEdit::Accepts(const QString& typed) const {
    for (const char32_t code : typed.toUcs4()) {
        // Control characters come with editing keys (backspace, ctrl+V): they type nothing.
        if (code < 0x20 && code != '\b' && code != '\t') continue;
        if (!FilterEditAccepts(rules, code)) return false;
    }
    return true;
}

void CFilterEdit::keyPressEvent(QKeyEvent* event) {
    if (!event->text().isEmpty() && !Accepts(event->text())) {
        event->accept();
        OnRefused();
        return;
    }
    QLineEdit::keyPressEvent(event);
    // Comes after the base class, so the parent hears of the arrow once the edit has handled it.
    if (!notifyArrows || parentWidget() == nullptr) return;
    if (event->key() == Qt::Key_Up) ui::SendMessage(parentWidget(), WM_EDIT_ARROW_UP, 0, 0);
    if (event->key() == Qt::Key_Down) ui::SendMessage(parentWidget(), WM_EDIT_ARROW_DOWN, 0, 0);
}

void CFilterEdit::inputMethodEvent(QInputMethodEvent* event) {
    // Only the commit is tested; text still being composed goes through.
    if (!event->commitString().isEmpty() && !Accepts(event->commitString())) {
        event->accept();
        OnRefused();
        return;
    }
    QLineEdit::inputMethodEvent(event);
}

void CFilterEdit::OnRefused() {
    QApplication::beep();
}
