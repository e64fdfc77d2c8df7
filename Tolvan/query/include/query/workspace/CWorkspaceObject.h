// CWorkspaceObject: the common part of every workspace item (folder, query, drawing, program): its
// title, whether it is shown, its image, the children it owns, its record in the browser file, and the
// slots the tree, menu, property sheet and commands call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "query/workspace/WorkspaceSlots.h"

class CArchive;
class CWorkspaceMatcher;

enum class WorkspaceItemType : uint32_t { Folder = 0, Query = 1, Drawing = 2, Program = 3 };

// An item owns its children; a pointer to a child stays valid until the child is removed or its parent
// destroyed. Texts are ANSI: the title Windows-1252, paths the system's file names. Not thread-safe:
// items live on the user-interface thread.
class CWorkspaceObject {
  public:
    // GetImage's answer for an item that shows no icon.
    static constexpr int kNoImage = -1;
    // The deepest nesting of records the browser file may hold below the root's; a deeper file fails to
    // load, and a deeper tree fails to save.
    static constexpr int kMaxNesting = 256;

    virtual ~CWorkspaceObject();
    CWorkspaceObject(const CWorkspaceObject&) = delete;
    CWorkspaceObject& operator=(const CWorkspaceObject&) = delete;

    // The item's kind, fixed by its class.
    virtual WorkspaceItemType GetType() const = 0;
    // The item as its class, when it is one; null otherwise.
    virtual CWorkspaceFolder* AsFolder() { return nullptr; }
    virtual CWorkspaceDrawing* AsDrawing() { return nullptr; }

    const std::string& GetTitle() const { return m_title; }
    void SetTitle(std::string title) { m_title = std::move(title); }
    // An item that is not shown stays in the model and in the file, but never enters the tree.
    bool IsShown() const { return m_shown; }
    void SetShown(bool shown) { m_shown = shown; }
    uint32_t GetStoredImage() const { return m_image; }

    // The title an item for the file at path gets: its file name without extension.
    static std::string TitleForFile(const std::string& path);

    size_t GetChildCount() const { return m_children.size(); }
    CWorkspaceObject& GetChild(size_t index) const { return *m_children.at(index); }

    // ---- the slots ----
    // A deep copy: the common part and a clone of every child, in order, and the class's own fields.
    virtual std::unique_ptr<CWorkspaceObject> Clone() const = 0;
    // The image index the tree shows: here the stored one, or kNoImage when it lies outside the list.
    virtual int GetImage(IWorkspaceImages& images);
    // Puts the item and its shown children into the tree below parent and returns its tree item; null
    // for an item that is not shown. Without update a new tree item is appended; with update the item's
    // own tree item below parent is found and its text refreshed (null when it is not there). The
    // parent's children are sorted afterwards.
    virtual WorkspaceTreeItem InsertIntoTree(IWorkspaceTree& tree, WorkspaceTreeItem parent, bool update);
    // Appends the item's commands, then a separator (when the menu has entries) and "Properties...".
    virtual void AppendContextMenu(IWorkspaceMenu& menu) const;
    // Adds the item's page; the common part has none.
    virtual void AddPropertyPages(IWorkspacePropertySheet& sheet);
    // Performs a command on the item shown by treeItem (which may be null); true when handled. The common
    // part handles Move Here and Copy Here (a clone of context.dragItem's item joins this item) and
    // Delete (this item leaves its parent). Both may destroy items: this one included.
    virtual bool OnCommand(uint32_t command, CWorkspaceCommandContext& context, WorkspaceTreeItem treeItem);

    // ---- the children ----
    // Appends child and returns it.
    CWorkspaceObject& AddChild(std::unique_ptr<CWorkspaceObject> child);
    // Destroys that child (with its own children); a pointer that is no child changes nothing. Null
    // destroys every child.
    void RemoveChild(const CWorkspaceObject* child);
    // Depth first, in order, this item first: the first item the matcher accepts, or null.
    CWorkspaceObject* FindChild(const CWorkspaceMatcher& matcher);
    // Same kind and titles equal with case.
    bool IsEqual(const CWorkspaceObject& other) const;

    // The tree item below start (start itself first; null: the tree's first top item and its subtree)
    // whose data is item, or with byEquality one whose data IsEqual to item; null when none.
    static WorkspaceTreeItem FindInTree(const IWorkspaceTree& tree, WorkspaceTreeItem start,
                                        const CWorkspaceObject& item, bool byEquality);
    // Removes the tree item's workspace item from its parent's and the tree item from the tree, then
    // selects its next sibling, else its previous one, else its parent. A top item (the root) stays.
    static void DeleteTreeItem(IWorkspaceTree& tree, WorkspaceTreeItem treeItem);

    // ---- the browser file ----
    // Stores or loads the item's record (docs/brs-format.md): the common part, each child after the
    // selector that names its class, then the class part. Throws CArchiveException on bad bytes, a
    // record nested deeper than kMaxNesting, or (std::bad_alloc) memory that cannot be had. A load that
    // throws keeps the fields and the children read before the failure; the child whose record broke off
    // is dropped.
    void Serialize(CArchive& ar);

  protected:
    explicit CWorkspaceObject(uint32_t image, std::string title = {});
    // The common part and deep clones of the children, for the classes' Clone.
    void CopyCommonPartTo(CWorkspaceObject& copy) const;
    // The fields after the children; none in the common part.
    virtual void SerializeClassPart(CArchive& ar);
    void SetStoredImage(uint32_t image) { m_image = image; }

  private:
    void SerializeRecord(CArchive& ar, int nesting);
    void SerializeChildren(CArchive& ar, int nesting);
    // Move Here and Copy Here on this item, shown by treeItem.
    void DropHere(uint32_t command, CWorkspaceCommandContext& context, WorkspaceTreeItem treeItem);

    uint32_t m_image;
    std::string m_title;
    bool m_shown = true;
    std::vector<std::unique_ptr<CWorkspaceObject>> m_children;
};

// A predicate over items, for FindChild.
class CWorkspaceMatcher {
  public:
    virtual ~CWorkspaceMatcher() = default;
    virtual bool Match(CWorkspaceObject* item) const = 0;
};
