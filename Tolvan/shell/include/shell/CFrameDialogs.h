// The small dialogs of the frame: CPrintWhatDlg (print the map, or the browse or report list) and
// CAboutDlg (build and system information).
#pragma once

#include <QDialog>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class CMainFrame;
class QListWidget;

// Lists "Browse Data" and "Report Data" while those bars show, then "View graphics". With one entry it
// ends with OK at once. OK means print the map; choosing a list posts the kept command to that list's
// view and ends with Cancel.
class CPrintWhatDlg : public QDialog {
  public:
    enum Kind { ViewGraphics = 0, ReportData = 1, BrowseData = 2 };

    CPrintWhatDlg(CMainFrame& frame, uint32_t command);
    // The modal run; QDialog::Accepted means print the map.
    int exec() override;
    QListWidget* List() const { return m_list; }
    // OK: the chosen entry decides (see the class comment); nothing chosen ends with Cancel.
    void accept() override;

  private:
    CMainFrame& m_frame;
    const uint32_t m_command;
    QListWidget* m_list = nullptr;
};

// The free space (bytes) of the current folder's file system; nothing when it cannot be read.
std::optional<uint64_t> FreeDiskSpace();
// The physical memory of the machine in bytes.
uint64_t PhysicalMemory();

class CAboutDlg : public QDialog {
  public:
    static constexpr int kBuild = 2004;
    // `freeSpace` replaces FreeDiskSpace (tests).
    explicit CAboutDlg(QWidget* parent, std::function<std::optional<uint64_t>()> freeSpace = FreeDiskSpace);
    // The texts of the information statics (ANSI).
    static std::string MemoryText(uint64_t bytes);
    static std::string DiskText(std::optional<uint64_t> bytes);
};
