// Two file dialogs: the folder picker whose answer ends in the placeholder file name "Junk"
// (CGetDirectoryDialog), and a file dialog captioned "Import" (CImportDialog).
#pragma once

#include <QFileDialog>

#include <string>

class CGetDirectoryDialog : public QFileDialog {
  public:
    // The placeholder file name the answer ends with, so that callers cut the folder off as from any
    // file path.
    static constexpr const char* kPlaceholderName = "Junk";

    // `folder` and `title` are ANSI.
    CGetDirectoryDialog(QWidget* parent, const std::string& folder, const std::string& title);

    // After OK: the chosen folder, a separator and "Junk" (ANSI).
    std::string GetPathName() const;
};

class CImportDialog : public QFileDialog {
  public:
    // The caption is string 33795 "Import" whatever `caption` says.
    explicit CImportDialog(QWidget* parent = nullptr, const QString& caption = {},
                           const QString& directory = {}, const QString& filter = {});
};
