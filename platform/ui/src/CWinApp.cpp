// The application's commands: File New and the recent files; its templates and main window.
#include "ui/CWinApp.h"

#include <QDebug>

#include "ui/AnsiText.h"
#include "ui/CDocTemplate.h"
#include "ui/CDocument.h"
#include "ui/CommandIds.h"

namespace ui {

// The recent-file commands map to entries by their distance from ID_FILE_MRU_FILE1. File New has
// no update handler, so the route enables it because a handler exists. The lambdas hold this, so
// the object must stay at its address.
CWinApp::CWinApp(kernel::Profile& profile)
    : m_profile(profile), m_recentFiles(ID_FILE_MRU_FILE1, "Recent File List", "File%d") {
    OnCommand(ID_FILE_NEW, [this](uint32_t) { OnFileNew(); });
    OnCommandRange(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE4, [this](uint32_t id) { OnOpenRecentFile(id); });
    OnUpdateRange(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE4,
                  [this](CCmdUI& cmdUI) { m_recentFiles.UpdateMenu(cmdUI); });
}

CWinApp::~CWinApp() = default;

void CWinApp::AddDocTemplate(std::unique_ptr<CDocTemplate> docTemplate) {
    // The template finds the main frame and the recent files through this pointer; without it
    // OpenDocumentFile cannot create a document.
    docTemplate->m_app = this;
    m_templates.push_back(std::move(docTemplate));
}

// Only the template added first opens documents; without one the result is null.
CDocument* CWinApp::OpenDocumentFile(const std::string& pathName) {
    return m_templates.empty() ? nullptr : m_templates.front()->OpenDocumentFile(pathName);
}

CDocument* CWinApp::OpenDocumentText(QStringView pathName) {
    bool exact = false;
    const std::string ansi = ToAnsi(pathName, &exact);
    // A best-fit conversion could name a different file, so an inexact name is reported and not
    // opened.
    if (!exact) {
        OnUnmappablePathName(pathName);
        return nullptr;
    }
    return OpenDocumentFile(ansi);
}

void CWinApp::OnUnmappablePathName(QStringView pathName) {
    qWarning().noquote() << "no Windows-1252 form, not opened:" << pathName.toString();
}

void CWinApp::OnFileNew() {
    // The empty path makes the template create an untitled document.
    if (!m_templates.empty()) m_templates.front()->OpenDocumentFile({});
}

void CWinApp::AddToRecentFileList(const std::string& pathName) {
    m_recentFiles.Add(pathName);
}

void CWinApp::LoadRecentFileList() {
    m_recentFiles.ReadList(m_profile);
}

bool CWinApp::SaveRecentFileList() {
    return m_recentFiles.WriteList(m_profile);
}

// Id 57617 gives index 1. The commands cover a fixed range, so an id can lie past the end of a
// shorter list.
void CWinApp::OnOpenRecentFile(uint32_t id) {
    const size_t index = id - ID_FILE_MRU_FILE1;
    if (index >= m_recentFiles.GetCount()) return;
    const std::string pathName = m_recentFiles[index];  // a copy: opening reorders the list
    if (OpenDocumentFile(pathName) != nullptr) return;
    // Searched again by text, since the attempt to open may have changed the list and the old
    // index could then remove another entry.
    for (size_t i = 0; i < m_recentFiles.GetCount(); ++i) {
        if (m_recentFiles[i] == pathName) {
            m_recentFiles.Remove(i);
            break;
        }
    }
}

}  // namespace ui
