// The tip of the day and the show-me-again box. CTipReader finds the next tip in the tips file (a
// plain Windows-1252 text beside the program) from a byte position kept in the profile section "Tip";
// CTipDlg shows one tip per showing; CShowMeAgainDlg shows a warning until the user unticks its box.
#pragma once

#include <QDialog>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace kernel {
class Profile;
}
class QCheckBox;
class QLabel;
class QPushButton;

// Where the tips come from: a seekable byte source (the tips file; a fake in tests).
class CTipSource {
  public:
    virtual ~CTipSource() = default;
    virtual bool Seek(int64_t position) = 0;
    virtual int64_t Position() const = 0;
    // The next line of at most `maxChars` characters, its line end included; a CR before the LF is
    // dropped. Nothing at the end of the file or on a read error.
    virtual std::optional<std::string> ReadLine(size_t maxChars) = 0;
};

// The tips file: its path, opened read-only; null when it cannot be opened.
std::unique_ptr<CTipSource> OpenTipFile(const std::string& path);
// The tips file of this program: the program's path with ".tip", else the installed data folder's.
std::string TipFilePath();
// The C-locale ctime text of the file's modification time, trailing white space removed; empty when it
// cannot be read.
std::string TipFileTimeStamp(const std::string& path);

class CTipReader {
  public:
    static constexpr size_t kMaxLine = 999;
    // `warn` is told when the file cannot be read where it must be (string 148).
    CTipReader(CTipSource& source, std::function<void()> warn) : m_source(source), m_warn(std::move(warn)) {}

    // The next tip line from the current position, line end included; at the end of the file reading
    // goes on from the start. Nothing when the file holds no tip (one pass over it ends the search) or
    // returning to the start fails (warned once).
    std::optional<std::string> NextTip();
    // A tip line starts with none of blank, tab, line feed and ';'.
    static bool IsTip(const std::string& line);

  private:
    CTipSource& m_source;
    std::function<void()> m_warn;
};

class CTipDlg : public QDialog {
  public:
    static constexpr const char* kSection = "Tip";

    // Opens the tips file (`path`), restarts at its first tip when its time stamp changed, and reads the
    // next tip. `warn` replaces the message box of string 148 (tests).
    CTipDlg(QWidget* parent, kernel::Profile& profile, const std::string& path = TipFilePath(),
            std::function<void()> warn = {});
    // Stores the position after the last tip read, when the file was open.
    ~CTipDlg() override;

    // Whether the tip shows at start-up ("StartUp" 0), as the check box holds it.
    bool ShowAtStartup() const { return m_showAtStartup; }
    const std::string& TipText() const { return m_tipText; }
    void NextTip();
    QCheckBox* StartupBox() const { return m_startup; }
    QPushButton* NextButton() const { return m_next; }
    // Close: stores the check box ("StartUp" 0 when ticked, else 1).
    void accept() override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    kernel::Profile& m_profile;
    std::unique_ptr<CTipSource> m_file;
    std::function<void()> m_warn;
    bool m_showAtStartup = true;
    std::string m_tipText;
    QLabel* m_text = nullptr;
    QCheckBox* m_startup = nullptr;
    QPushButton* m_next = nullptr;
    QWidget* m_picture = nullptr;
};

class CShowMeAgainDlg : public QDialog {
  public:
    static constexpr const char* kSection = "ShowMeAgain";
    CShowMeAgainDlg(QWidget* parent, kernel::Profile& profile, uint32_t captionId, uint32_t messageId);
    // Shows the box when it is due ("ShowMeAgain"/message id nonzero) and returns its result; OK without
    // showing anything when it is not.
    int exec() override;
    QCheckBox* AgainBox() const { return m_again; }
    // OK: an unticked box stores 0 under the message's id.
    void accept() override;

  private:
    kernel::Profile& m_profile;
    const uint32_t m_messageId;
    QCheckBox* m_again = nullptr;
};
