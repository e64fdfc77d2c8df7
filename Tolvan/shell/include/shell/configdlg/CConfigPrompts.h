// The questions and messages of the configuration dialog, its pages and the XML layer data dialog, behind
// one interface: the application's dialogs and message boxes (CQtConfigPrompts), or a script in tests.
#pragma once

#include <array>
#include <cstdint>
#include <string>

class QString;
class QWidget;

using COLORREF = uint32_t;

// A value asked with the Get Value dialog (CGetValueDlg). Texts are ANSI.
struct CValueQuestion {
    std::string caption;
    std::string prompt;
    std::string refused;    // characters that cannot be typed, and keep OK disabled when pasted
    bool required = false;  // OK stays disabled while the trimmed value is empty
};

// A file asked with a file dialog. Texts are ANSI; the filter is in Qt's form ("Text (*.txt *.TXT)",
// several joined by ";;").
struct CFileQuestion {
    std::string title;
    std::string filter;
    std::string folder;    // where the dialog starts; empty: wherever it likes
    std::string fileName;  // the name it offers
    std::string defaultSuffix;
};

class CConfigPrompts {
  public:
    enum class Icon { Information, Warning };

    virtual ~CConfigPrompts() = default;

    // The value (in: the initial one; out: the answer, trimmed). False on Cancel, `value` unchanged.
    virtual bool AskValue(const CValueQuestion& question, std::string& value) = 0;
    // A question with OK and Cancel; true for OK.
    virtual bool Confirm(const std::string& text, const std::string& caption) = 0;
    // A message with OK, captioned with the application's name.
    virtual void Inform(const std::string& text, Icon icon) = 0;
    // theErrorStack in the error dialog (CKorvoErrorDialog); true when the user leaves it with OK.
    virtual bool ShowErrorStack() = 0;
    // A file to open, or to save (asking before an existing one is replaced); false on Cancel.
    virtual bool ChooseOpenFile(const CFileQuestion& question, std::string& path) = 0;
    virtual bool ChooseSaveFile(const CFileQuestion& question, std::string& path) = 0;
    // A folder, starting at `start`; false on Cancel.
    virtual bool ChooseFolder(const std::string& title, const std::string& start, std::string& folder) = 0;
    // A colour, starting at `initial`, with `custom` as the dialog's sixteen custom colours; false on
    // Cancel. Colours are 0x00BBGGRR.
    virtual bool ChooseColor(COLORREF initial, const std::array<COLORREF, 16>& custom, COLORREF& chosen) = 0;
};

// The application's dialogs, owned by `parent` (may be null). A path the file system gives back that has
// no Windows-1252 form is answered as a Cancel, after a message, since no configuration could hold it.
class CQtConfigPrompts final : public CConfigPrompts {
  public:
    explicit CQtConfigPrompts(QWidget* parent) : m_parent(parent) {}

    bool AskValue(const CValueQuestion& question, std::string& value) override;
    bool Confirm(const std::string& text, const std::string& caption) override;
    void Inform(const std::string& text, Icon icon) override;
    bool ShowErrorStack() override;
    bool ChooseOpenFile(const CFileQuestion& question, std::string& path) override;
    bool ChooseSaveFile(const CFileQuestion& question, std::string& path) override;
    bool ChooseFolder(const std::string& title, const std::string& start, std::string& folder) override;
    bool ChooseColor(COLORREF initial, const std::array<COLORREF, 16>& custom, COLORREF& chosen) override;

  private:
    // The path in ANSI; false, after a message, when it has none.
    bool TakePath(const QString& chosen, std::string& path);

    QWidget* const m_parent;
};
