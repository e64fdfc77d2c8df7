// CFilterEdit: a one-line edit that refuses typed characters by simple rules, and tells its parent of
// the Up and Down keys.
#pragma once

#include <QLineEdit>

#include <string>

// The rules: the characters allowed and refused, as ANSI bytes.
struct CFilterRules {
    bool numeric = false;  // only digits, '.', backspace and tab
    std::string allowed;   // when not empty: only these, '.', backspace and tab
    std::string refused;   // never these
};

// Whether a typed character passes, in this order: a character with no Windows-1252 form never does;
// then the numeric rule, the allowed set, the refused set.
bool FilterEditAccepts(const CFilterRules& rules, char32_t typed);

class CFilterEdit : public QLineEdit {
  public:
    explicit CFilterEdit(QWidget* parent = nullptr) : QLineEdit(parent) {}

    CFilterRules rules;
    // Up and Down send WM_EDIT_ARROW_UP and WM_EDIT_ARROW_DOWN (wParam 0, lParam 0) to the parent,
    // after the edit's own handling.
    bool notifyArrows = false;

  protected:
    // Typed text passes the rules or is refused whole (not typed; a beep). Pasted text and text the
    // program sets are not filtered.
    void keyPressEvent(QKeyEvent* event) override;
    // Composed text (input methods) passes the same rules.
    void inputMethodEvent(QInputMethodEvent* event) override;
    // A refusal: beeps. Tests count them.
    virtual void OnRefused();

  private:
    bool Accepts(const QString& typed) const;
};
