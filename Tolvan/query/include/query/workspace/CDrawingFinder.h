// CDrawingFinder: the matcher that finds the workspace item of one drawing file.
#pragma once

#include <string>

#include "query/workspace/CWorkspaceObject.h"

// Accepts a drawing item whose path names the same file: the two canonical absolute paths
// (CZEB_CanonicalPath) are equal, case included.
class CDrawingFinder final : public CWorkspaceMatcher {
  public:
    explicit CDrawingFinder(const std::string& path);
    bool Match(CWorkspaceObject* item) const override;

  private:
    const std::string m_canonicalPath;
};
