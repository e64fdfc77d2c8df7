// CWorkspaceQuery: a workspace item for a query file (".qry"); its commands run the query and open the
// Query Wizard on it.
#pragma once

#include <memory>
#include <string>

#include "query/workspace/CWorkspaceObject.h"

class CWorkspaceQuery final : public CWorkspaceObject {
  public:
    static constexpr uint32_t kImage = 4;

    CWorkspaceQuery();
    // An item for the query file at path, titled with the file's "Description"; when the file cannot be
    // read or has none, with the path's file name without its extension.
    static std::unique_ptr<CWorkspaceQuery> ForFile(const std::string& path);

    WorkspaceItemType GetType() const override { return WorkspaceItemType::Query; }

    const std::string& GetPath() const { return m_path; }
    // The document the query last ran on: the query file's "Last Document", read once while the cache is
    // empty (an unreadable file leaves it empty). Run Query sets the cache; the file is not written.
    const std::string& GetLastDocument();
    void SetLastDocument(std::string document) { m_lastDocument = std::move(document); }

    std::unique_ptr<CWorkspaceObject> Clone() const override;  // the cache starts empty
    void AppendContextMenu(IWorkspaceMenu& menu) const override;
    void AddPropertyPages(IWorkspacePropertySheet& sheet) override;
    // The default action and Run Query run it on the active view (opening its last document first when
    // no view is active); Query Wizard opens the wizard on it.
    bool OnCommand(uint32_t command, CWorkspaceCommandContext& context, WorkspaceTreeItem treeItem) override;

  protected:
    void SerializeClassPart(CArchive& ar) override;

  private:
    void Run(IWorkspaceHost& host);

    std::string m_path;
    std::string m_lastDocument;  // never stored in the browser file
};
