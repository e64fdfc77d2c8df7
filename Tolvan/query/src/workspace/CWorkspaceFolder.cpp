// CWorkspaceFolder: its image, expansion, menu, and the commands that add items to it.
#include "query/workspace/CWorkspaceFolder.h"

#include "archive/Archive.h"
#include "kernel/StringTable.h"
#include "query/workspace/CDrawingFinder.h"
#include "query/workspace/CWorkspaceDrawing.h"
#include "query/workspace/CWorkspaceProgram.h"
#include "query/workspace/CWorkspaceQuery.h"
#include "query/workspace/CWorkspaceRoot.h"
#include "query/workspace/WorkspaceCommands.h"

namespace {

// Blanks, tabs and line breaks off both ends.
std::string Trimmed(const std::string& text) {
    const char* const blanks = " \t\r\n";
    const size_t first = text.find_first_not_of(blanks);
    // A text of nothing but blanks has no character to start from, and substr would throw on npos.
    if (first == std::string::npos) return {};
    // For "  ab \n" the first kept character is at 2 and the last at 3, so 3 - 2 + 1 = 2
    // characters remain: "ab".
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

}  // namespace

CWorkspaceFolder::CWorkspaceFolder(std::string title) : CWorkspaceObject(kImage, std::move(title)) {}

// Shared with CWorkspaceRoot::Clone: the caller makes an object of its own type, and this fills in
// the folder's part. The children are cloned by CopyCommonPartTo.
void CWorkspaceFolder::CopyFolderPartTo(CWorkspaceFolder& copy) const {
    CopyCommonPartTo(copy);
    copy.m_expanded = m_expanded;
}

std::unique_ptr<CWorkspaceObject> CWorkspaceFolder::Clone() const {
    auto copy = std::make_unique<CWorkspaceFolder>();
    CopyFolderPartTo(*copy);
    return copy;
}

// Ignores the stored image number. The picture follows m_expanded, so there is no second state to
// keep in step with it.
int CWorkspaceFolder::GetImage(IWorkspaceImages&) {
    return m_expanded ? kExpandedImage : kCollapsedImage;
}

WorkspaceTreeItem CWorkspaceFolder::InsertIntoTree(IWorkspaceTree& tree, WorkspaceTreeItem parent,
                                                   bool update) {
    const WorkspaceTreeItem mine = CWorkspaceObject::InsertIntoTree(tree, parent, update);
    // Null means that the folder is hidden or, during an update, has no node in the tree. There is
    // nothing to expand then, and m_expanded keeps its value.
    if (mine == nullptr) return nullptr;
    // A folder without children falls back to collapsed, so that it does not show the open picture
    // with nothing below it. The base call has already put in the children, so Expand finds them
    // in place.
    if (GetChildCount() == 0) m_expanded = false;
    if (m_expanded) tree.Expand(mine);
    return mine;
}

void CWorkspaceFolder::AppendContextMenu(IWorkspaceMenu& menu) const {
    using kernel::LoadResString;
    menu.AppendCommand(WorkspaceCommand::kAddDrawing, LoadResString(WorkspaceStrings::kAddDrawingToFolder));
    menu.AppendCommand(WorkspaceCommand::kAddQuery, LoadResString(WorkspaceStrings::kAddQueryToFolder));
    menu.AppendCommand(WorkspaceCommand::kAddProgram, LoadResString(WorkspaceStrings::kAddProgramToFolder));
    menu.AppendSeparator();
    menu.AppendCommand(WorkspaceCommand::kNewFolder, LoadResString(WorkspaceStrings::kNewFolder));
    CWorkspaceObject::AppendContextMenu(menu);
}

void CWorkspaceFolder::AddPropertyPages(IWorkspacePropertySheet& sheet) {
    sheet.AddFolderPage(*this);
}

bool CWorkspaceFolder::OnCommand(uint32_t command, CWorkspaceCommandContext& context,
                                 WorkspaceTreeItem treeItem) {
    using kernel::LoadResString;
    // The folder's title and a closing quote are put after the title text, so that string resource
    // has to bring the opening quote itself.
    const auto request = [this](uint32_t title, uint32_t filter, const char* extension) {
        return WorkspaceFileRequest{LoadResString(title) + GetTitle() + "'", LoadResString(filter),
                                    extension};
    };
    IWorkspaceHost& host = context.host;
    switch (command) {
        case WorkspaceCommand::kAddDrawing:
            // An empty result means that the user chose nothing. Nothing is added then, but the
            // command still counts as handled and does not go on to the base class.
            if (const auto path = host.ChooseFile(
                    request(WorkspaceStrings::kAddDrawingTitle, WorkspaceStrings::kDrawingFilter, ".grf")))
                Add(DrawingFor(*path, context.root), context, treeItem);
            return true;
        case WorkspaceCommand::kAddQuery:
            if (const auto path = host.ChooseFile(
                    request(WorkspaceStrings::kAddQueryTitle, WorkspaceStrings::kQueryFilter, ".QRY")))
                Add(CWorkspaceQuery::ForFile(*path), context, treeItem);
            return true;
        case WorkspaceCommand::kAddProgram: {
            // Linux programs have no extension: the dialog starts on All Files and adds none.
            WorkspaceFileRequest programs =
                request(WorkspaceStrings::kAddProgramTitle, WorkspaceStrings::kProgramFilter, "");
            programs.initialFilter = 1;
            if (const auto path = host.ChooseFile(programs))
                Add(CWorkspaceProgram::ForFile(*path), context, treeItem);
            return true;
        }
        case WorkspaceCommand::kNewFolder:
            // The name is trimmed here because the host hands it over as it was entered. A name of
            // blanks only gives a folder with an empty title.
            if (const auto name = host.AskFolderName())
                Add(std::make_unique<CWorkspaceFolder>(Trimmed(*name)), context, treeItem);
            return true;
        default:
            return CWorkspaceObject::OnCommand(command, context, treeItem);
    }
}

// Makes the item to add for a drawing. If the finder matches an entry anywhere below the root,
// that entry is cloned, so its configuration, value, time and blob come along. Otherwise a fresh
// item is made from the path.
std::unique_ptr<CWorkspaceObject> CWorkspaceFolder::DrawingFor(const std::string& path,
                                                               CWorkspaceRoot& root) {
    CWorkspaceObject* const found = root.FindChild(CDrawingFinder(path));
    if (found == nullptr) return CWorkspaceDrawing::ForFile(path);
    std::unique_ptr<CWorkspaceObject> copy = found->Clone();
    // Clone copies the shown flag too, and a copy that stayed hidden would be left out by
    // InsertIntoTree.
    copy->SetShown(true);
    // A hidden entry under the root is only the cache of a drawing the user had not added yet.
    if (!found->IsShown()) {
        // Only a direct child of the root is taken out; a hidden match deeper in the tree stays
        // where it is. RemoveChild destroys the entry, which is why the clone is made before this
        // loop, and the loop ends at once because the list has changed.
        for (size_t i = 0; i < root.GetChildCount(); ++i) {
            if (&root.GetChild(i) == found) {
                root.RemoveChild(found);
                break;
            }
        }
    }
    return copy;
}

// The order matters: the folder takes ownership first, and then the tree gets a node that points
// at the item. treeItem has to be this folder's own node, since it becomes the parent of the new
// one.
void CWorkspaceFolder::Add(std::unique_ptr<CWorkspaceObject> item, CWorkspaceCommandContext& context,
                           WorkspaceTreeItem treeItem) {
    // The reference stays good when the child list grows, because the list moves only the owning
    // pointers and not the items.
    CWorkspaceObject& added = AddChild(std::move(item));
    added.InsertIntoTree(context.tree, treeItem, false);
    context.tree.Invalidate();
}

void CWorkspaceFolder::SerializeClassPart(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t{m_expanded ? 1 : 0};
    } else {
        int32_t expanded = 0;
        ar >> expanded;
        // Stored as 1 or 0, but any value other than 0 loads as expanded.
        m_expanded = expanded != 0;
    }
}
