// COverlayFileDialog: the file dialog of the overlay lists ("Open Overlay", "Save Overlay"): overlay
// graphics files only, default extension "grf", and in a save dialog the question whether to use a file
// that exists already.
#pragma once

#include <QFileDialog>

#include <functional>

#include "mapview/COverlayServices.h"

// A non-native dialog, so that it looks and behaves the same on every desktop and tests can drive it.
class COverlayFileDialog : public QFileDialog {
  public:
    static constexpr uint32_t kOpenTitle = 33634;  // "Open Overlay"
    static constexpr uint32_t kSaveTitle = 33635;  // "Save Overlay"
    static constexpr uint32_t kFilter = 33547;     // "Overlay File (*.grf)|*.grf||"
    static constexpr uint32_t kUseExistingText =
        33641;  // "%s\nThis file already exists.\n\nUse existing file?"

    // An open dialog accepts existing files only; a save dialog any name in an existing folder.
    explicit COverlayFileDialog(const COverlayFileRequest& request);

    // The chosen file, ANSI; empty before a name was accepted.
    std::string GetPathName() const;

    // Asks the question of an existing file (text, caption); Yes is true. A message box unless a test
    // replaces it.
    using AskYesNo = std::function<bool(const QString& text, const QString& caption)>;
    void SetAskYesNo(AskYesNo ask) { m_ask = std::move(ask); }

    // Whether `path` may be taken: in a save dialog, an existing file only when the user says Yes.
    bool AcceptFileName(const QString& path);

  public slots:
    void accept() override;

  private:
    const bool m_save;
    AskYesNo m_ask;
};

// An MFC filter ("text|patterns|...||") as Qt name filters ("text (patterns)").
QStringList QtNameFilters(const QString& mfcFilter);
