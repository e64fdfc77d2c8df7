// CGetValueDlg (dialog 176): asks for one text value, with a caption, a prompt, refused characters and
// an optional required flag. CGetValueState holds its rules, tested without a window.
#pragma once

#include <QDialog>

#include <memory>
#include <string>

class CFilterEdit;
class QLabel;
class QPushButton;

// The value and whether OK may be pressed. The initial value stands untouched until the first change
// of the edit; from then on the value is the edit's text without white space at both ends.
class CGetValueState {
  public:
    CGetValueState(std::string initialValue, std::string refusedChars, bool required);

    // The edit's text changed (typed, pasted or set).
    void OnTextChanged(const QString& text);

    const std::string& Value() const { return m_value; }
    // OK stays disabled while the value is empty and required, and while the text holds a refused
    // character or one with no Windows-1252 form (a pasted "a,b" into a name that refuses ',').
    bool IsOkEnabled() const { return m_okEnabled; }

  private:
    void Evaluate(const QString& text);

    std::string m_value;
    const std::string m_refused;
    const bool m_required;
    bool m_okEnabled = true;
};

class CGetValueDlg : public QDialog {
  public:
    static constexpr int kTemplateId = 176;
    static constexpr int kEditId = 1020;
    static constexpr int kPromptId = 1021;

    explicit CGetValueDlg(QWidget* parent = nullptr);

    // Set before exec(); `value` is read back after OK. Texts are ANSI.
    std::string refusedChars;
    std::string value;
    std::string caption;
    std::string prompt;
    bool required = false;

    int exec() override;
    // OK: the value becomes the trimmed text of the last change (or stays the initial value).
    void accept() override;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    // Fills the controls from the members; the edit gets the focus with the caret at the end.
    void Initialise();

    CFilterEdit* m_edit;
    QLabel* m_prompt;
    QPushButton* m_ok;
    std::unique_ptr<CGetValueState> m_state;
};
