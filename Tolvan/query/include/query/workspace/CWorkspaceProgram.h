// CWorkspaceProgram: a workspace item for an external program, started with its arguments.
#pragma once

#include <memory>
#include <string>

#include "query/workspace/CWorkspaceObject.h"

class CWorkspaceProgram final : public CWorkspaceObject {
  public:
    // The stored image of a program whose icon has not been looked up yet.
    static constexpr uint32_t kImage = 6;

    CWorkspaceProgram();
    // An item for the executable at path, titled with its file name without extension.
    static std::unique_ptr<CWorkspaceProgram> ForFile(const std::string& path);

    WorkspaceItemType GetType() const override { return WorkspaceItemType::Program; }

    const std::string& GetPath() const { return m_path; }
    void SetPath(std::string path) { m_path = std::move(path); }
    const std::string& GetArguments() const { return m_arguments; }
    void SetArguments(std::string arguments) { m_arguments = std::move(arguments); }

    std::unique_ptr<CWorkspaceObject> Clone() const override;
    // The program's icon: appended to the list the first time, and its index kept from then on (while it
    // lies inside the list).
    int GetImage(IWorkspaceImages& images) override;
    void AppendContextMenu(IWorkspaceMenu& menu) const override;
    void AddPropertyPages(IWorkspacePropertySheet& sheet) override;
    // The default action and Run Program start it.
    bool OnCommand(uint32_t command, CWorkspaceCommandContext& context, WorkspaceTreeItem treeItem) override;

  protected:
    // The path and the arguments; a program read from the file looks its icon up again.
    void SerializeClassPart(CArchive& ar) override;

  private:
    std::string m_path;
    std::string m_arguments;
    // The stored image is the index of the icon this item appended. Kept apart from the image number:
    // the first icon appended takes index 6, the same number as a program not looked up yet.
    bool m_hasIcon = false;
};
