// The workspace bar: the browser file, the tree, the commands, the Delete key and the messages. The
// mouse (drags and the right click) is WorkspaceBarMouse.cpp's.
#include "query/workspace/CWorkspaceBar.h"

#include <QKeyEvent>
#include <QLoggingCategory>
#include <QMenu>
#include <QMessageBox>
#include <QStandardPaths>
#include <QVBoxLayout>

#include "kernel/CodePage.h"
#include "kernel/NumberText.h"
#include "kernel/Profile.h"
#include "kernel/StringTable.h"
#include "query/workspace/BrowserFileLocation.h"
#include "query/workspace/CWorkspaceDrag.h"
#include "query/workspace/CWorkspaceFolder.h"
#include "query/workspace/CWorkspaceHost.h"
#include "query/workspace/CWorkspaceRoot.h"
#include "query/workspace/CWorkspaceTree.h"
#include "query/workspace/WorkspaceCommands.h"
#include "query/workspace/WorkspaceMessages.h"
#include "shell/ShellMessages.h"
#include "ui/AnsiText.h"

namespace {

// Keeps the workspace root and the tree that displays it in step, and turns commands, keys and
// messages into work on them. DoCommand handles drops, properties and refresh itself and passes
// other ids to the object behind the selected tree item, with a context of tree, host and root.
// Tree items point at objects in the root, so they have to go before those objects do. The browser
// file is read on construction and written on destruction, before the property sheet opens and
// before a switch to another file.
Q_LOGGING_CATEGORY(lcWorkspaceBar, "tolvan.workspace")

constexpr uint32_t kAppTitle = 128;

QString Caption() {
    return ui::FromAnsi(kernel::LoadResString(kAppTitle));
}

// Fills in only the callbacks the caller left empty, so each prompt can be replaced on its own.
CWorkspaceBar::Prompts WithDefaults(CWorkspaceBar::Prompts prompts) {
    if (!prompts.showError)
        prompts.showError = [](QWidget* parent, const std::string& text) {
            QMessageBox::warning(parent, Caption(), ui::FromAnsi(text));
        };
    if (!prompts.askOkCancel)
        prompts.askOkCancel = [](QWidget* parent, const std::string& text) {
            return QMessageBox::question(parent, Caption(), ui::FromAnsi(text),
                                         QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
        };
    if (!prompts.chooseFromMenu)
        prompts.chooseFromMenu = [](QMenu& menu, const QPoint& globalPoint) -> std::optional<uint32_t> {
            const QAction* chosen = menu.exec(globalPoint);
            if (chosen == nullptr) return std::nullopt;
            // Menu actions must carry their command id as data; an action without it would come
            // back as command 0.
            return chosen->data().toUInt();
        };
    return prompts;
}

// The application's data folder as an ANSI path; empty when it has no ANSI form.
std::string AppDataFolder() {
    const QByteArray utf8 = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).toUtf8();
    std::string ansi;
    // An inexact folder name would lead to another place on disk. With the empty result,
    // BrowserFilePath can return only a path stored in the profile.
    if (!kernel::Utf8ToAnsiExact(utf8.toStdString(), ansi)) {
        qCWarning(lcWorkspaceBar) << "the data folder" << utf8 << "has no Windows-1252 name";
        return {};
    }
    return ansi;
}

}  // namespace

CWorkspaceBar::CWorkspaceBar(QWidget* parent) : CWorkspaceBar(parent, Options()) {}

// A host passed in the options is borrowed; otherwise the bar creates and owns one. Declaration
// order in the class matters: m_ownHost before m_host, and m_tree before m_drag, since the later
// ones are initialised from the earlier.
CWorkspaceBar::CWorkspaceBar(QWidget* parent, Options options)
    : CMessageReceiver<QWidget>(parent),
      m_profile(kernel::ApplicationProfile()),
      m_ownHost(options.host != nullptr ? nullptr : std::make_unique<CWorkspaceHost>(options.mainWindow)),
      m_host(options.host != nullptr ? options.host : m_ownHost.get()),
      m_prompts(WithDefaults(std::move(options.prompts))),
      m_root(std::make_unique<CWorkspaceRoot>()),
      m_tree(new CWorkspaceTree(m_images, this)),
      m_drag(std::make_unique<CWorkspaceDrag>(*m_tree)) {
    // A failed load shows a message but construction goes on, so the prompts must already be set.
    Load(BrowserFileLocation::BrowserFilePath(
        *m_profile, options.dataFolder.empty() ? AppDataFolder() : options.dataFolder));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tree);
    m_font.LoadFromProfile(m_tree, BrowserFileLocation::kSection, kFontKey);
    m_tree->installEventFilter(this);
    m_tree->viewport()->installEventFilter(this);
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this] { OpenSelected(); });
    connect(m_tree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem*, QTreeWidgetItem* previous) { OnCurrentItemChanged(previous); });
    // Serves both signals so that the folder's own flag follows what the user does in the tree.
    // Items whose object is not a folder are ignored.
    const auto expanded = [this](QTreeWidgetItem* item, bool on) {
        if (on && item->childCount() == 0) return;  // nothing shows below it: it stays collapsed
        if (CWorkspaceObject* object = m_tree->GetItemData(item))
            if (CWorkspaceFolder* folder = object->AsFolder()) folder->SetExpanded(on);
    };
    connect(m_tree, &QTreeWidget::itemExpanded, this,
            [expanded](QTreeWidgetItem* item) { expanded(item, true); });
    connect(m_tree, &QTreeWidget::itemCollapsed, this,
            [expanded](QTreeWidgetItem* item) { expanded(item, false); });
    // The range covers every command id, and DoCommand's result is dropped here.
    OnCommandRange(0, UINT32_MAX, [this](uint32_t id) { DoCommand(id); });

    m_root->InsertIntoTree(*m_tree, nullptr, false);
}

CWorkspaceBar::~CWorkspaceBar() {
    // Destroying the sheet writes its edits into the root, so this must come before Save.
    CloseSheet();
    // The drag holds a reference to the tree and may still have an image and a cursor to undo, so
    // it goes while the tree exists.
    m_drag.reset();
    Save();
    m_font.SaveToProfile(BrowserFileLocation::kSection, kFontKey);
    // eventFilter uses m_tree, so it must not be called while the tree is being torn down.
    m_tree->viewport()->removeEventFilter(this);
    m_tree->removeEventFilter(this);
    delete m_tree;  // before the items its tree items point to
    m_tree = nullptr;
}

CWorkspaceCommandContext CWorkspaceBar::Context(WorkspaceTreeItem dragItem) {
    return {*m_tree, *m_host, *m_root, dragItem};
}

bool CWorkspaceBar::Load(const std::string& path) {
    m_root->SetPath(path);
    if (m_root->Load()) return true;
    m_prompts.showError(this, kernel::LoadResString(kLoadFailedText));
    return false;
}

bool CWorkspaceBar::Save() {
    // The path is stored before the file is written, so the next start looks for the same file
    // even if the write fails.
    m_profile->WriteString(BrowserFileLocation::kSection, BrowserFileLocation::kPathKey, m_root->GetPath());
    if (m_root->Save()) return true;
    m_prompts.showError(this, kernel::LoadResString(kSaveFailedText));
    return false;
}

void CWorkspaceBar::SwitchBrowserFile(const std::string& path) {
    // Must run while the root still has its old path; after SetPath the old items would be written
    // to the new file.
    Save();
    m_drag->Clear();
    m_tree->DeleteAllItems();  // before the items they show go
    m_root->SetPath(path);
    // This is the root's own Load, not the bar's, so the error prompt is not shown for a newly
    // named file that cannot be read.
    m_root->Load();
    Refresh();
}

bool CWorkspaceBar::DoCommand(uint32_t id) {
    switch (id) {
        case WorkspaceCommand::kMoveHere:
        case WorkspaceCommand::kCopyHere:
        case WorkspaceCommand::kCancelDrop:
            Drop(id);
            return true;
        case WorkspaceCommand::kProperties:
            ShowProperties();
            return true;
        case WorkspaceCommand::kRefresh:
            Refresh();
            return true;
        default:
            break;
    }
    // The remaining commands need a selected item with an object behind it; otherwise the answer
    // is false.
    const WorkspaceTreeItem item = m_tree->Selected();
    CWorkspaceObject* object = item != nullptr ? m_tree->GetItemData(item) : nullptr;
    if (object == nullptr) return false;
    CWorkspaceCommandContext context = Context();
    return object->OnCommand(id, context, item);
}

void CWorkspaceBar::ShowProperties() {
    Save();
    // Closing the previous sheet stores its edits before the new one reads the item, and keeps a
    // single sheet open.
    CloseSheet();
    const WorkspaceTreeItem item = m_tree->Selected();
    CBrsPropSheet::Hooks hooks;
    hooks.switchBrowserFile = [this](const std::string& path) { SwitchBrowserFile(path); };
    // With nothing selected the sheet gets a null item and shows its empty page.
    m_sheet =
        new CBrsPropSheet(item != nullptr ? m_tree->GetItemData(item) : nullptr, this, std::move(hooks));
    m_sheet->show();
    m_sheet->activateWindow();
}

void CWorkspaceBar::CloseSheet() {
    // The sheet also deletes itself when the user closes it, so m_sheet has to read as null from
    // then on, as a guarded pointer does.
    if (m_sheet == nullptr) return;
    // The sheet's destructor sends Refresh to its owner, so the owner is detached before the
    // delete.
    m_sheet->DetachOwner();
    delete m_sheet;
}

void CWorkspaceBar::Refresh() {
    // The drag remembers tree items that the update may replace.
    m_drag->Clear();
    m_root->InsertIntoTree(*m_tree, nullptr, true);
}

void CWorkspaceBar::Drop(uint32_t command) {
    const WorkspaceTreeItem dragItem = m_drag->DragItem();
    const WorkspaceTreeItem target = m_drag->DropTarget();
    // A target equal to the dragged item stands for no valid place, and a null one for the empty
    // area. Dropping an item on the folder that already holds it also does nothing, for a copy as
    // well as a move.
    if (command != WorkspaceCommand::kCancelDrop && dragItem != nullptr && target != nullptr &&
        target != dragItem && target != m_tree->GetParent(dragItem)) {
        if (CWorkspaceObject* receiver = m_tree->GetItemData(target)) {
            CWorkspaceCommandContext context = Context(dragItem);
            receiver->OnCommand(command, context, target);  // may delete both tree items
        }
    }
    m_drag->Clear();
}

void CWorkspaceBar::DeleteSelected() {
    const WorkspaceTreeItem item = m_tree->Selected();
    CWorkspaceObject* object = item != nullptr ? m_tree->GetItemData(item) : nullptr;
    if (object == nullptr) return;
    // Only an item with children in the tree needs confirmation; others are deleted at once.
    if (m_tree->GetFirstChild(item) != nullptr) {
        const bool ok = m_prompts.askOkCancel(
            this,
            kernel::FormatC(kernel::LoadResString(kRemoveFolderText).c_str(), object->GetTitle().c_str()));
        // The prompt took the keyboard focus, so it is given back whatever the answer was.
        m_tree->setFocus();
        if (!ok) return;
    }
    CWorkspaceCommandContext context = Context();
    object->OnCommand(WorkspaceCommand::kDelete, context, item);
}

// Uses the selection, not the item of the signal, because a double click has already selected the
// item under it.
void CWorkspaceBar::OpenSelected() {
    const WorkspaceTreeItem item = m_tree->Selected();
    CWorkspaceObject* object = item != nullptr ? m_tree->GetItemData(item) : nullptr;
    if (object == nullptr) return;
    CWorkspaceCommandContext context = Context();
    object->OnCommand(WorkspaceCommand::kDefaultAction, context, nullptr);
}

void CWorkspaceBar::OnCurrentItemChanged(WorkspaceTreeItem previous) {
    CWorkspaceObject* object = previous != nullptr ? m_tree->GetItemData(previous) : nullptr;
    CWorkspaceFolder* folder = object != nullptr ? object->AsFolder() : nullptr;
    // An empty folder has nothing to show, so its flag is cleared once the selection moves away
    // from it.
    if (folder != nullptr && folder->GetChildCount() == 0) folder->SetExpanded(false);
}

void CWorkspaceBar::SetTreeFont(const QFont& font) {
    m_font.SetLogFont(m_tree, font);
}

intptr_t CWorkspaceBar::GetDrawingInfo(DrawingInfo& info) {
    // Without the leading :: the name would resolve to this member and not to the free function.
    return ::GetDrawingInfo(*m_root, info);
}

intptr_t CWorkspaceBar::SetDrawingInfo(const DrawingInfo& info) {
    return ::SetDrawingInfo(*m_root, info);
}

intptr_t CWorkspaceBar::OnMessage(uint32_t message, uintptr_t wParam, intptr_t /*lParam*/) {
    intptr_t result = 0;
    if (AnswerDrawingInfoMessage(*this, message, wParam, result)) return result;
    // wParam carries a pointer to text, so it must stay valid until the call returns.
    if (message == WM_ADD_QUERY && wParam != 0)
        return AddQueryToWorkspace(*m_root, *m_tree, reinterpret_cast<const char*>(wParam));
    return 0;
}

bool CWorkspaceBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_tree && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        DeleteSelected();
        return true;
    }
    // Item views get their mouse events on the viewport, which is why the filter is installed
    // there as well as on the tree.
    if (watched == m_tree->viewport() && OnViewportMouse(event)) return true;
    return CMessageReceiver<QWidget>::eventFilter(watched, event);
}
