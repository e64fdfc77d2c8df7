// The small interfaces through which the workspace items reach the windows that show them: the tree, its
// image list, a context menu, the property sheet and the application (dialogs, documents, processes).
// The workspace bar and the property sheet implement them over their widgets; tests use fakes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

class CWorkspaceObject;
class CWorkspaceRoot;
class CWorkspaceFolder;
class CWorkspaceQuery;
class CWorkspaceDrawing;
class CWorkspaceProgram;

// One item of the tree control, as the tree implementation names it; null names none. Where a parent is
// asked for, null means the tree's top level.
using WorkspaceTreeItem = void*;

// The tree control: an ordered tree of items, each with a text (ANSI) and the workspace item it shows.
// Every handle given to a call must name a live item of this tree (or be null where allowed).
class IWorkspaceTree {
  public:
    virtual ~IWorkspaceTree() = default;

    // Appends an item under parent (null: the top level) showing text, with data as its item data.
    virtual WorkspaceTreeItem InsertItem(WorkspaceTreeItem parent, const std::string& text,
                                         CWorkspaceObject* data) = 0;
    // Removes the item and everything below it.
    virtual void DeleteItem(WorkspaceTreeItem item) = 0;
    virtual void DeleteAllItems() = 0;

    virtual std::string GetItemText(WorkspaceTreeItem item) const = 0;
    virtual void SetItemText(WorkspaceTreeItem item, const std::string& text) = 0;
    virtual CWorkspaceObject* GetItemData(WorkspaceTreeItem item) const = 0;

    virtual WorkspaceTreeItem GetParent(WorkspaceTreeItem item) const = 0;      // null at the top level
    virtual WorkspaceTreeItem GetFirstChild(WorkspaceTreeItem item) const = 0;  // null: the first top item
    virtual WorkspaceTreeItem GetNextSibling(WorkspaceTreeItem item) const = 0;
    virtual WorkspaceTreeItem GetPrevSibling(WorkspaceTreeItem item) const = 0;

    // Orders the children of parent (null: the top level) alphabetically.
    virtual void SortChildren(WorkspaceTreeItem parent) = 0;
    virtual void Expand(WorkspaceTreeItem item) = 0;
    virtual void Select(WorkspaceTreeItem item) = 0;  // null clears the selection
    // Redraws the tree (after items were added or removed).
    virtual void Invalidate() = 0;
};

// The workspace image list: images 0 to 5 are the root, the collapsed folder, the expanded folder, one
// no item uses, the query and the drawing; program icons are appended after them.
class IWorkspaceImages {
  public:
    virtual ~IWorkspaceImages() = default;
    virtual int Count() const = 0;
    // Appends the icon of the executable at path, or the system's application icon when it has none,
    // and returns its index.
    virtual int AddProgramIcon(const std::string& executable) = 0;
};

// A popup menu being filled with an item's commands.
class IWorkspaceMenu {
  public:
    virtual ~IWorkspaceMenu() = default;
    virtual size_t Count() const = 0;  // entries so far, separators included
    virtual void AppendCommand(uint32_t command, const std::string& text) = 0;  // text: ANSI
    virtual void AppendSeparator() = 0;
};

// The property sheet of one item: the item's class adds the page that edits it.
class IWorkspacePropertySheet {
  public:
    virtual ~IWorkspacePropertySheet() = default;
    virtual void AddRootPage(CWorkspaceRoot& root) = 0;
    virtual void AddFolderPage(CWorkspaceFolder& folder) = 0;
    virtual void AddQueryPage(CWorkspaceQuery& query) = 0;
    virtual void AddDrawingPage(CWorkspaceDrawing& drawing) = 0;
    virtual void AddProgramPage(CWorkspaceProgram& program) = 0;
};

// An open-file dialog the add commands ask for. Texts are ANSI; filter is in the "name|pattern|...||"
// form of the string table.
struct WorkspaceFileRequest {
    std::string title;
    std::string filter;
    std::string defaultExtension;  // ".grf", ".QRY"; empty: none is added
    size_t initialFilter = 0;      // the filter the dialog starts on
};

// What the item commands need of the application. User-interface thread only.
class IWorkspaceHost {
  public:
    virtual ~IWorkspaceHost() = default;

    // The open-file dialog, owned by the main window: the chosen path, or nothing when cancelled.
    virtual std::optional<std::string> ChooseFile(const WorkspaceFileRequest& request) = 0;
    // The "New Folder" dialog, whose value must not be empty: the value, or nothing when cancelled.
    virtual std::optional<std::string> AskFolderName() = 0;

    // True when a document window (an MDI child) is active.
    virtual bool HasActiveView() = 0;
    // Opens a document by the application's document path ("path" or "path, configuration"); false
    // when it could not be opened.
    virtual bool OpenDocument(const std::string& documentPath) = 0;
    // The path of the active view's document; empty when none is active.
    virtual std::string ActiveDocumentPath() = 0;
    // Sends WM_RUN_QUERY with the query file's path to the active view.
    virtual void RunQuery(const std::string& queryPath) = 0;
    // Sends WM_OPEN_QUERY_WIZARD with the query file's path to the main window.
    virtual void OpenQueryWizard(const std::string& queryPath) = 0;
    // Starts the program detached, its arguments split as a command line is (no shell). A failure is
    // only logged: the bar neither waits nor reports.
    virtual void StartProgram(const std::string& path, const std::string& arguments) = 0;
};

// Everything an item command works on.
struct CWorkspaceCommandContext {
    IWorkspaceTree& tree;
    IWorkspaceHost& host;
    CWorkspaceRoot& root;  // the whole item tree, which the add commands search
    // Move Here and Copy Here: the tree item dropped on the item performing the command.
    WorkspaceTreeItem dragItem = nullptr;
};
