// CWinApp: the application as a command target: its document templates, its main window, its
// recent-file list and the File New and recent-file commands.
#pragma once

#include <QStringView>

#include <memory>
#include <string>
#include <vector>

#include "kernel/Profile.h"
#include "ui/CCmdTarget.h"
#include "ui/CRecentFileList.h"

namespace ui {

class CDocTemplate;
class CDocument;
class CMDIFrameWnd;

class CWinApp : public CCmdTarget {
  public:
    // Handles File New (57600) and the recent files (57616 to 57619). `profile` keeps the recent-file
    // list ("Recent File List", "File1" to "File4"); it must outlive the application.
    explicit CWinApp(kernel::Profile& profile);
    ~CWinApp() override;

    void AddDocTemplate(std::unique_ptr<CDocTemplate> docTemplate);
    const std::vector<std::unique_ptr<CDocTemplate>>& GetDocTemplates() const { return m_templates; }

    // The main window: not owned. Set before documents open.
    void SetMainFrame(CMDIFrameWnd* frame) { m_mainFrame = frame; }
    CMDIFrameWnd* GetMainFrame() const { return m_mainFrame; }

    // Opens through the first template; a path name that fails to open leaves the recent-file list.
    virtual CDocument* OpenDocumentFile(const std::string& pathName);
    // Opens a path name as it comes from outside (a drop, a dialog, the command line, another start):
    // made ANSI once; a text with no ANSI form opens nothing and goes to OnUnmappablePathName.
    CDocument* OpenDocumentText(QStringView pathName);
    // File New: a document without a file, through the first template.
    virtual void OnFileNew();

    CRecentFileList& GetRecentFileList() { return m_recentFiles; }
    void AddToRecentFileList(const std::string& pathName);
    // Reads or writes the list in the profile.
    void LoadRecentFileList();
    bool SaveRecentFileList();

  protected:
    // A path name that has no ANSI form; the base only warns on the log.
    virtual void OnUnmappablePathName(QStringView pathName);

  private:
    void OnOpenRecentFile(uint32_t id);

    kernel::Profile& m_profile;
    std::vector<std::unique_ptr<CDocTemplate>> m_templates;
    CMDIFrameWnd* m_mainFrame = nullptr;
    CRecentFileList m_recentFiles;
};

}  // namespace ui
