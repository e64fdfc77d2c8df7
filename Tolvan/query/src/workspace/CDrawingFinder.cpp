// CDrawingFinder: a drawing item found by the file its path names.
#include "query/workspace/CDrawingFinder.h"

#include "TolvanCore/CZEB_FilePaths.h"
#include "query/workspace/CWorkspaceDrawing.h"

CDrawingFinder::CDrawingFinder(const std::string& path) : m_canonicalPath(CZEB_CanonicalPath(path)) {}

bool CDrawingFinder::Match(CWorkspaceObject* item) const {
    if (item == nullptr) return false;
    const CWorkspaceDrawing* drawing = item->AsDrawing();
    return drawing != nullptr && !m_canonicalPath.empty() &&
           CZEB_CanonicalPath(drawing->GetPath()) == m_canonicalPath;
}
