// The workspace tree control: its items, their images and order, and the drop highlight.
#include "query/workspace/CWorkspaceTree.h"

#include <QHeaderView>
#include <QSignalBlocker>

#include "kernel/AnsiCase.h"
#include "query/workspace/CWorkspaceImages.h"
#include "query/workspace/CWorkspaceObject.h"
#include "ui/AnsiText.h"

namespace {

// A tree item that keeps its ANSI text and its workspace item, and asks the item for its image each
// time it is drawn.
class CWorkspaceTreeItem final : public QTreeWidgetItem {
  public:
    CWorkspaceTreeItem(std::string text, CWorkspaceObject* object)
        : QTreeWidgetItem(UserType), m_text(std::move(text)), m_object(object) {
        // The text is kept twice: the base item holds the converted text that Qt draws, while
        // m_text holds the bytes as given, which GetItemText returns and the sort compares.
        setText(0, ui::FromAnsi(m_text));
    }

    const std::string& AnsiText() const { return m_text; }
    void SetAnsiText(std::string text) {
        m_text = std::move(text);
        setText(0, ui::FromAnsi(m_text));
    }
    CWorkspaceObject* Object() const { return m_object; }
    // The item and those below it show no workspace item any more: theirs may already be destroyed,
    // and the view still asks for sizes while it removes them.
    void ForgetObjects() {
        // Called on an item before it is deleted; data() then takes the base path for the image
        // instead of following the pointer.
        m_object = nullptr;
        for (int i = 0; i < childCount(); ++i)
            static_cast<CWorkspaceTreeItem*>(child(i))->ForgetObjects();
    }

    QVariant data(int column, int role) const override {
        // An item that is in no tree yet, or no longer in one, has a null treeWidget() and answers
        // with the plain base data.
        auto* tree = static_cast<CWorkspaceTree*>(treeWidget());
        if (tree != nullptr && column == 0) {
            // The image is not stored in the item, so a change in what GetImage returns needs only
            // a repaint to show.
            if (role == Qt::DecorationRole && m_object != nullptr)
                return tree->Images().Icon(m_object->GetImage(tree->Images()));
            // The highlight is not stored in the item either: at most one item equals
            // GetDropHighlight(), and moving the highlight leaves no colours to reset on the old
            // one.
            const bool highlighted = tree->GetDropHighlight() == this;
            if (highlighted && role == Qt::BackgroundRole) return tree->palette().highlight();
            if (highlighted && role == Qt::ForegroundRole) return tree->palette().highlightedText();
        }
        return QTreeWidgetItem::data(column, role);
    }

    bool operator<(const QTreeWidgetItem& other) const override {
        // sortChildren calls this for each comparison. The cast holds because InsertItem is what
        // fills the tree, and it makes items of this class.
        const auto& peer = static_cast<const CWorkspaceTreeItem&>(other);
        return kernel::_stricmp(m_text.c_str(), peer.m_text.c_str()) < 0;
    }

  private:
    std::string m_text;
    CWorkspaceObject* m_object;
};

// Dereferences the handle, so it must not be null. Methods that accept null for the top level or
// for no item use ItemOf instead.
CWorkspaceTreeItem& Of(WorkspaceTreeItem item) {
    return *static_cast<CWorkspaceTreeItem*>(CWorkspaceTree::ItemOf(item));
}

}  // namespace

CWorkspaceTree::CWorkspaceTree(CWorkspaceImages& images, QWidget* parent)
    : QTreeWidget(parent), m_images(images) {
    setObjectName(QString::number(kControlId));
    setColumnCount(1);
    setHeaderHidden(true);
    header()->setStretchLastSection(true);
    setRootIsDecorated(true);
    setSelectionMode(SingleSelection);
    setEditTriggers(NoEditTriggers);
    setIconSize(QSize(CWorkspaceImages::kImageSize, CWorkspaceImages::kImageSize));
    setContextMenuPolicy(Qt::NoContextMenu);  // the bar shows the item's menu itself
}

CWorkspaceTree::~CWorkspaceTree() {
    // The items must go while this is still a CWorkspaceTree: their data() casts the widget to it
    // and reads the image list and the highlight, which are gone by the time the base destructor
    // runs.
    DeleteAllItems();
}

WorkspaceTreeItem CWorkspaceTree::InsertItem(WorkspaceTreeItem parent, const std::string& text,
                                             CWorkspaceObject* object) {
    // The new item goes last among its siblings. Qt's parent item or the tree owns it from then
    // on; the workspace object is only pointed to and is never deleted here.
    auto* item = new CWorkspaceTreeItem(text, object);
    if (parent != nullptr)
        ItemOf(parent)->addChild(item);
    else
        addTopLevelItem(item);
    return item;
}

void CWorkspaceTree::DeleteItem(WorkspaceTreeItem item) {
    // Removing the current item makes Qt move the current item and signal it. With signals
    // blocked, no handler runs in the middle of the removal and asks for an item that is going
    // away.
    const QSignalBlocker quiet(this);
    // This must come before the delete, since it climbs from the highlighted item through parents
    // that the delete would destroy.
    ForgetHighlightBelow(ItemOf(item));
    Of(item).ForgetObjects();
    delete ItemOf(item);
}

void CWorkspaceTree::DeleteAllItems() {
    const QSignalBlocker quiet(this);
    // Null stands for the whole tree, so the highlight is dropped wherever it is.
    ForgetHighlightBelow(nullptr);
    // Every item lets go of its object before clear() starts, because the view may ask about items
    // still waiting to be removed.
    for (int i = 0; i < topLevelItemCount(); ++i)
        static_cast<CWorkspaceTreeItem*>(topLevelItem(i))->ForgetObjects();
    clear();
}

std::string CWorkspaceTree::GetItemText(WorkspaceTreeItem item) const {
    return Of(item).AnsiText();
}

void CWorkspaceTree::SetItemText(WorkspaceTreeItem item, const std::string& text) {
    Of(item).SetAnsiText(text);
}

CWorkspaceObject* CWorkspaceTree::GetItemData(WorkspaceTreeItem item) const {
    return Of(item).Object();
}

WorkspaceTreeItem CWorkspaceTree::GetParent(WorkspaceTreeItem item) const {
    return ItemOf(item)->parent();
}

WorkspaceTreeItem CWorkspaceTree::GetFirstChild(WorkspaceTreeItem item) const {
    // A null item asks for the first top-level item. Both calls return null when there is nothing
    // at index 0.
    return item != nullptr ? ItemOf(item)->child(0) : topLevelItem(0);
}

WorkspaceTreeItem CWorkspaceTree::GetNextSibling(WorkspaceTreeItem item) const {
    QTreeWidgetItem* const parent = ItemOf(item)->parent();
    // Past the last child, Qt's child() gives null: for the last of three, index 2 + 1 = 3 is out
    // of range. A top-level item has no parent, so its index comes from the tree.
    if (parent != nullptr) return parent->child(parent->indexOfChild(ItemOf(item)) + 1);
    return topLevelItem(indexOfTopLevelItem(ItemOf(item)) + 1);
}

WorkspaceTreeItem CWorkspaceTree::GetPrevSibling(WorkspaceTreeItem item) const {
    QTreeWidgetItem* const parent = ItemOf(item)->parent();
    // For the first child the index is 0 - 1 = -1, which child() also answers with null.
    if (parent != nullptr) return parent->child(parent->indexOfChild(ItemOf(item)) - 1);
    return topLevelItem(indexOfTopLevelItem(ItemOf(item)) - 1);
}

void CWorkspaceTree::SortChildren(WorkspaceTreeItem parent) {
    (parent != nullptr ? ItemOf(parent) : invisibleRootItem())->sortChildren(0, Qt::AscendingOrder);
}

void CWorkspaceTree::Expand(WorkspaceTreeItem item) {
    ItemOf(item)->setExpanded(true);
}

void CWorkspaceTree::Select(WorkspaceTreeItem item) {
    setCurrentItem(ItemOf(item));
    // A null item means that nothing is selected, so a row that was still marked is cleared too.
    if (item == nullptr) clearSelection();
}

void CWorkspaceTree::Invalidate() {
    // The rows are painted on the viewport, not on the widget itself, and the repaint asks the
    // items for their images again.
    viewport()->update();
}

void CWorkspaceTree::SetDropHighlight(WorkspaceTreeItem item) {
    // A drag can report the same target on many moves; only a change costs a repaint.
    if (m_dropHighlight == item) return;
    m_dropHighlight = ItemOf(item);
    viewport()->update();
}

void CWorkspaceTree::ForgetHighlightBelow(QTreeWidgetItem* item) {
    // Climbs from the highlighted item to the top. If A contains B and B is highlighted, deleting
    // A meets B, then A, and clears the highlight; deleting a sibling of A meets no match and
    // keeps it.
    for (QTreeWidgetItem* above = m_dropHighlight; above != nullptr; above = above->parent()) {
        if (item == nullptr || above == item) {
            m_dropHighlight = nullptr;
            return;
        }
    }
}
