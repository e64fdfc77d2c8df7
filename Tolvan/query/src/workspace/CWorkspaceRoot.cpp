// CWorkspaceRoot: the top of the item tree, and the load and save of the browser file.
#include "query/workspace/CWorkspaceRoot.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <new>
#include <vector>

#include "TolvanCore/CZEB_FileCopy.h"
#include "TolvanCore/CZEB_FileRead.h"
#include "TolvanCore/CZEB_FileSystem.h"
#include "archive/Archive.h"
#include "query/workspace/CBrowserFileCodec.h"
#include "query/workspace/WorkspaceCommands.h"

namespace {

// How many numbered names a copy of a damaged file tries after "<path>.damaged".
constexpr int kDamagedNames = 100;

bool Exists(CZEB_FileSystem& fs, const std::string& path) {
    CZEB_FileInfo info;
    return fs.PathInfo(path, false, info) != ENOENT;
}

// Claims a name no file has (the name is created empty, so no other writer takes it meanwhile) and
// copies the file at path into it; the name, or empty when no copy could be made.
std::string CopyToFreeName(CZEB_FileSystem& fs, const std::string& path) {
    for (int n = 0; n <= kDamagedNames; ++n) {
        const std::string name = path + ".damaged" + (n == 0 ? std::string() : "." + std::to_string(n));
        int fd = -1;
        const int error = fs.Open(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666, fd);
        if (error == EEXIST) continue;
        if (error != 0) return {};
        fs.Close(fd);
        if (CZEB_CopyFile(path, name, CZEB_CopyDurability::Durable, fs) == 0) return name;
        fs.Remove(name);
        return {};
    }
    return {};
}

}  // namespace

CWorkspaceRoot::CWorkspaceRoot() : CWorkspaceFolder(kTitle) {}

std::unique_ptr<CWorkspaceObject> CWorkspaceRoot::Clone() const {
    auto copy = std::make_unique<CWorkspaceRoot>();
    CopyFolderPartTo(*copy);
    return copy;
}

int CWorkspaceRoot::GetImage(IWorkspaceImages&) {
    return 0;
}

WorkspaceTreeItem CWorkspaceRoot::InsertIntoTree(IWorkspaceTree& tree, WorkspaceTreeItem, bool) {
    tree.DeleteAllItems();
    return CWorkspaceFolder::InsertIntoTree(tree, nullptr, false);
}

void CWorkspaceRoot::AddPropertyPages(IWorkspacePropertySheet& sheet) {
    sheet.AddRootPage(*this);
}

bool CWorkspaceRoot::OnCommand(uint32_t command, CWorkspaceCommandContext& context,
                               WorkspaceTreeItem treeItem) {
    if (command == WorkspaceCommand::kDelete) return true;
    return CWorkspaceFolder::OnCommand(command, context, treeItem);
}

bool CWorkspaceRoot::Load() {
    CZEB_FileSystem& fs = CZEB_FileSystem::Current();
    m_damagedCopy.clear();
    m_uncopiedDamagedPath.clear();
    if (!Exists(fs, GetPath())) {
        RemoveChild(nullptr);
        AddChild(std::make_unique<CWorkspaceFolder>(kDefaultFolderTitle));
        return Save();
    }
    if (fs.Access(GetPath(), R_OK) != 0) return false;  // nothing read: the items stay as they were
    std::vector<uint8_t> bytes;
    bool loaded = false;
    try {
        bool more = false;  // past the limit: not read whole
        loaded = CZEB_ReadFilePrefix(fs, GetPath(), kMaxFileBytes, bytes, &more) == 0 && !more &&
                 CBrowserFileCodec::Load(bytes, *this);
    } catch (const std::bad_alloc&) {
        loaded = false;
    }
    if (!loaded) KeepDamagedFile();
    return loaded;
}

void CWorkspaceRoot::KeepDamagedFile() {
    CZEB_FileSystem& fs = CZEB_FileSystem::Current();
    m_damagedCopy = CopyToFreeName(fs, GetPath());
    if (m_damagedCopy.empty()) m_uncopiedDamagedPath = GetPath();
}

bool CWorkspaceRoot::Save(std::string newPath) {
    SetPath(std::move(newPath));
    return Save();
}

bool CWorkspaceRoot::Save() {
    CZEB_FileSystem& fs = CZEB_FileSystem::Current();
    const std::string& path = GetPath();
    if (!m_uncopiedDamagedPath.empty() && path == m_uncopiedDamagedPath) return false;
    if (Exists(fs, path) && CZEB_CheckReadWrite(fs, path) != 0) return true;  // a read-only file is skipped
    std::vector<uint8_t> bytes;
    try {
        bytes = CBrowserFileCodec::Store(*this);
    } catch (const CArchiveException&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
    return CZEB_SaveBytes(fs, bytes, path) == 0;
}
