// CWorkspaceProgram: an external program in the workspace, with its icon and arguments.
#include "query/workspace/CWorkspaceProgram.h"

#include "archive/Archive.h"
#include "kernel/StringTable.h"
#include "query/workspace/WorkspaceCommands.h"

// Keeps a program's path and arguments and starts it through the host. Its icon is fetched on
// first display: GetImage has it added to the image list and remembers the number, with m_hasIcon
// telling that the number is good. Such numbers depend on what was added before, so loading from
// the archive resets them.
CWorkspaceProgram::CWorkspaceProgram() : CWorkspaceObject(kImage) {}

std::unique_ptr<CWorkspaceProgram> CWorkspaceProgram::ForFile(const std::string& path) {
    auto item = std::make_unique<CWorkspaceProgram>();
    item->m_path = path;
    item->SetTitle(TitleForFile(path));
    return item;
}

std::unique_ptr<CWorkspaceObject> CWorkspaceProgram::Clone() const {
    auto copy = std::make_unique<CWorkspaceProgram>();
    CopyCommonPartTo(*copy);
    copy->m_path = m_path;
    copy->m_arguments = m_arguments;
    // The image number was copied with the common part, so the copy shares the icon instead of
    // adding a second one.
    copy->m_hasIcon = m_hasIcon;
    return copy;
}

int CWorkspaceProgram::GetImage(IWorkspaceImages& images) {
    const uint32_t stored = GetStoredImage();
    // A number past the end of the list is not trusted even with the flag set: 6 with six images
    // falls through, and the icon is added anew.
    if (m_hasIcon && stored < static_cast<uint32_t>(images.Count() > 0 ? images.Count() : 0))
        return static_cast<int>(stored);
    const int added = images.AddProgramIcon(m_path);
    // Nothing is remembered after a failure, so the next call tries again.
    if (added < 0) return kNoImage;
    SetStoredImage(static_cast<uint32_t>(added));
    m_hasIcon = true;
    return added;
}

void CWorkspaceProgram::AppendContextMenu(IWorkspaceMenu& menu) const {
    menu.AppendCommand(WorkspaceCommand::kRunProgram, kernel::LoadResString(WorkspaceStrings::kRunProgram));
    CWorkspaceObject::AppendContextMenu(menu);
}

void CWorkspaceProgram::AddPropertyPages(IWorkspacePropertySheet& sheet) {
    sheet.AddProgramPage(*this);
}

bool CWorkspaceProgram::OnCommand(uint32_t command, CWorkspaceCommandContext& context,
                                  WorkspaceTreeItem treeItem) {
    if (command == WorkspaceCommand::kDefaultAction || command == WorkspaceCommand::kRunProgram) {
        context.host.StartProgram(m_path, m_arguments);
        return true;
    }
    return CWorkspaceObject::OnCommand(command, context, treeItem);
}

void CWorkspaceProgram::SerializeClassPart(CArchive& ar) {
    if (ar.IsStoring()) {
        ar.WriteString(m_path);
        ar.WriteString(m_arguments);
        return;
    }
    m_path = ar.ReadString();
    m_arguments = ar.ReadString();
    // Back to the state of a new item, so the next GetImage looks up the icon for the path just
    // read.
    SetStoredImage(kImage);
    m_hasIcon = false;
}
