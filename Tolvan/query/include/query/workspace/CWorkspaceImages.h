// CWorkspaceImages: the workspace image list: the six images of our own (root, collapsed folder, expanded
// folder, one no item shows, query, drawing) and the program icons appended after them.
#pragma once

#include <QIcon>

#include <string>
#include <vector>

#include "query/workspace/WorkspaceSlots.h"

class CWorkspaceImages final : public IWorkspaceImages {
  public:
    static constexpr int kImageSize = 16;
    static constexpr int kOwnImages = 6;

    // Needs a QGuiApplication: the images are painted here.
    CWorkspaceImages();

    int Count() const override { return static_cast<int>(m_icons.size()); }
    // The executable's icon as the desktop shows it (path ANSI); the application icon when it has none.
    int AddProgramIcon(const std::string& executable) override;
    // The icon at index; a null icon outside the list (CWorkspaceObject::kNoImage).
    QIcon Icon(int index) const;

  private:
    std::vector<QIcon> m_icons;
};
