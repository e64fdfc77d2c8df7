// Two file dialogs: the folder picker whose answer ends in the placeholder file name "Junk"
// (CGetDirectoryDialog), and a file dialog captioned "Import" (CImportDialog); and the string table's file
// filters in Qt's form.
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

// A filter of the string table's form ("Text (*.txt)|*.txt|All (*.*)|*.*||", several patterns joined by
// ';') in Qt's, each pattern in both cases since the file system tells them apart, "*.*" as "*":
// "Text (*.txt *.TXT);;All (*)". A label's own pattern list in parentheses is replaced.
std::string QtFileFilter(const std::string& tableFilter);
