// CWorkspaceRoot: the top folder of the workspace, titled "Tolvan Browser", and the browser file (".brs")
// at its path that holds the whole item tree.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "query/workspace/CWorkspaceFolder.h"

class CWorkspaceRoot final : public CWorkspaceFolder {
  public:
    static constexpr const char* kTitle = "Tolvan Browser";
    // The one folder of a new browser file.
    static constexpr const char* kDefaultFolderTitle = "Queries";
    // A larger browser file is not read.
    static constexpr uint64_t kMaxFileBytes = uint64_t{256} << 20;

    CWorkspaceRoot();

    std::unique_ptr<CWorkspaceObject> Clone() const override;  // as a folder; no path
    int GetImage(IWorkspaceImages& images) override;           // always 0
    // Rebuilds the whole tree: every tree item goes, and the root is inserted at the top level again.
    WorkspaceTreeItem InsertIntoTree(IWorkspaceTree& tree, WorkspaceTreeItem parent, bool update) override;
    void AddPropertyPages(IWorkspacePropertySheet& sheet) override;
    // As a folder, but Delete is refused (handled, nothing happens).
    bool OnCommand(uint32_t command, CWorkspaceCommandContext& context, WorkspaceTreeItem treeItem) override;

    // Replaces the children by the browser file at the path, through CZEB_FileSystem::Current():
    // - no file there: the one folder "Queries", saved at once; the save's result is returned;
    // - a file this process may not read: false, the items as they were;
    // - a file that cannot be read whole (an I/O error, more than kMaxFileBytes): false, the items as
    //   they were;
    // - otherwise the record is read; bad bytes give false and keep what was read before them.
    // When the file was there to read but did not load, its bytes are first copied to the first free name
    // of "<path>.damaged", "<path>.damaged.1", ... (GetDamagedCopy); when no copy could be made, Save
    // refuses to replace that file.
    bool Load();
    // Writes the tree to the path all or nothing (CZEB_SaveBytes); the file keeps its old bytes unless
    // the whole new content replaced them. An existing file that is not readable and writable is left
    // alone and true returned. False when the bytes could not be written, the tree nests deeper than
    // kMaxNesting, or the file holds damaged bytes of which no copy exists.
    bool Save();
    // The same after newPath became the root's path.
    bool Save(std::string newPath);

    // Where the last failed load copied the file's bytes; empty when it made no copy.
    const std::string& GetDamagedCopy() const { return m_damagedCopy; }

  private:
    // Copies the file at the path aside after a failed load.
    void KeepDamagedFile();

    std::string m_damagedCopy;
    std::string m_uncopiedDamagedPath;  // a file Save must not replace
};
