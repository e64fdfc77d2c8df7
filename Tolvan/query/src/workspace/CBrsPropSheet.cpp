// The workspace property sheet: its one page, its closing when another window is activated, and the
// Refresh it sends its owner.
#include "query/workspace/CBrsPropSheet.h"

#include <QApplication>
#include <QEvent>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "kernel/StringTable.h"
#include "query/workspace/CBrsPropPages.h"
#include "query/workspace/CWorkspaceObject.h"
#include "query/workspace/WorkspaceCommands.h"
#include "ui/AnsiText.h"
#include "ui/CCmdTarget.h"

// Shows the properties of one workspace item and writes them back when the sheet is destroyed. The
// item picks its own page, as AddPropertyPages calls back into one of the Add functions; without
// an item or a page the empty page is used. Closing the sheet deletes it, so the destructor is the
// single place where the page is saved and the owner told to refresh.
CBrsPropSheet::CBrsPropSheet(CWorkspaceObject* item, QWidget* owner, Hooks hooks)
    : QDialog(owner), m_owner(owner), m_hooks(std::move(hooks)), m_tabs(new QTabWidget(this)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(ui::FromAnsi(kernel::LoadResString(kCaptionText)));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    if (item != nullptr) item->AddPropertyPages(*this);
    if (m_page == nullptr) AddPage(new CBrsProp_None(m_tabs));
}

CBrsPropSheet::~CBrsPropSheet() {
    // The page still exists here, as child widgets are deleted after this body. Saving comes first
    // so that the refresh shows the new values.
    if (m_page != nullptr) m_page->SaveData();
    RefreshOwner();
}

void CBrsPropSheet::RefreshOwner() {
    if (auto* target = dynamic_cast<ui::CCmdTarget*>(m_owner.data()))
        ui::SendCommand(*target, WorkspaceCommand::kRefresh);
}

void CBrsPropSheet::AddPage(CBrsPropPage* page) {
    // Just the latest page is remembered and saved, so an item must add no more than one.
    m_page = page;
    m_tabs->addTab(page, ui::FromAnsi(kernel::LoadResString(kPageCaptionText)));
}

void CBrsPropSheet::AddRootPage(CWorkspaceRoot& root) {
    AddPage(new CBrsProp_Root(root, *this, m_tabs));
}

void CBrsPropSheet::AddFolderPage(CWorkspaceFolder& folder) {
    AddPage(new CBrsProp_Folder(folder, m_tabs));
}

void CBrsPropSheet::AddQueryPage(CWorkspaceQuery& query) {
    AddPage(new CBrsProp_Query(query, m_tabs));
}

void CBrsPropSheet::AddDrawingPage(CWorkspaceDrawing& drawing) {
    AddPage(new CBrsProp_Drawing(drawing, m_tabs));
}

void CBrsPropSheet::AddProgramPage(CWorkspaceProgram& program) {
    AddPage(new CBrsProp_Program(program, m_tabs));
}

bool CBrsPropSheet::IsOwnWindow(const QWidget* window) const {
    for (const QWidget* above = window; above != nullptr; above = above->parentWidget())
        if (above == this) return true;
    return false;
}

void CBrsPropSheet::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || isActiveWindow()) return;
    // The window being activated is already the application's active one (null for another program's).
    if (IsOwnWindow(QApplication::activeWindow())) return;
    // Closing waits until the activation event has been handled. The timer is tied to the sheet,
    // so it does not fire if the sheet is deleted first.
    QTimer::singleShot(0, this, [this] { close(); });
}
