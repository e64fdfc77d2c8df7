// CWorkspaceDrawing: a workspace item for a drawing or records database, and the storage of the
// document's cached analysis of it (configuration, bucket total, time, used-sets blob).
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "query/workspace/CWorkspaceObject.h"
#include "shell/CFileTime.h"

class CWorkspaceDrawing final : public CWorkspaceObject {
  public:
    static constexpr uint32_t kImage = 5;

    // No path, the configuration "<Auto>", no cache.
    CWorkspaceDrawing();
    // An item for the file at path, titled with its file name without extension.
    static std::unique_ptr<CWorkspaceDrawing> ForFile(const std::string& path);

    WorkspaceItemType GetType() const override { return WorkspaceItemType::Drawing; }
    CWorkspaceDrawing* AsDrawing() override { return this; }

    const std::string& GetPath() const { return m_path; }
    void SetPath(std::string path) { m_path = std::move(path); }
    const std::string& GetConfiguration() const { return m_configuration; }
    void SetConfiguration(std::string configuration) { m_configuration = std::move(configuration); }
    int32_t GetValue() const { return m_value; }
    void SetValue(int32_t value) { m_value = value; }
    CFileTime GetFileTime() const { return m_time; }
    void SetFileTime(CFileTime time) { m_time = time; }
    // The item's own bytes; the view stays valid until the blob is replaced or the item destroyed.
    std::span<const uint8_t> GetBlob() const { return m_blob; }
    void SetBlob(std::span<const uint8_t> blob) { m_blob.assign(blob.begin(), blob.end()); }

    std::unique_ptr<CWorkspaceObject> Clone() const override;
    void AppendContextMenu(IWorkspaceMenu& menu) const override;
    void AddPropertyPages(IWorkspacePropertySheet& sheet) override;
    // The default action and Open Drawing open "path, configuration".
    bool OnCommand(uint32_t command, CWorkspaceCommandContext& context, WorkspaceTreeItem treeItem) override;

  protected:
    void SerializeClassPart(CArchive& ar) override;

  private:
    std::string m_path;
    std::string m_configuration;
    int32_t m_value = 0;
    CFileTime m_time;
    std::vector<uint8_t> m_blob;
};
