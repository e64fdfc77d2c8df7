// The record of a workspace item in the browser file: the common part, the children each after the
// selector that picks its class, then the class part (docs/brs-format.md).
#include <memory>

#include "archive/Archive.h"
#include "query/workspace/CWorkspaceDrawing.h"
#include "query/workspace/CWorkspaceFolder.h"
#include "query/workspace/CWorkspaceObject.h"
#include "query/workspace/CWorkspaceProgram.h"
#include "query/workspace/CWorkspaceQuery.h"

namespace {

// The child a selector names; null for a selector that names no class.
std::unique_ptr<CWorkspaceObject> NewItemFor(uint32_t selector) {
    switch (static_cast<WorkspaceItemType>(selector)) {
        case WorkspaceItemType::Folder:
            return std::make_unique<CWorkspaceFolder>();
        case WorkspaceItemType::Query:
            return std::make_unique<CWorkspaceQuery>();
        case WorkspaceItemType::Drawing:
            return std::make_unique<CWorkspaceDrawing>();
        case WorkspaceItemType::Program:
            return std::make_unique<CWorkspaceProgram>();
    }
    return nullptr;
}

}  // namespace

void CWorkspaceObject::Serialize(CArchive& ar) {
    SerializeRecord(ar, 0);
}

void CWorkspaceObject::SerializeClassPart(CArchive&) {}

void CWorkspaceObject::SerializeRecord(CArchive& ar, int nesting) {
    if (nesting > kMaxNesting) throw CArchiveException(CArchiveException::generic);
    if (ar.IsStoring()) {
        ar << static_cast<uint32_t>(GetType()) << m_image;
        ar.WriteString(m_title);
        ar << int32_t{m_shown ? 1 : 0};
    } else {
        uint32_t storedType = 0;  // the class decides the kind: a disagreeing number is ignored
        ar >> storedType >> m_image;
        m_title = ar.ReadString();
        int32_t shown = 0;
        ar >> shown;
        m_shown = shown != 0;
    }
    SerializeChildren(ar, nesting);
    SerializeClassPart(ar);
}

void CWorkspaceObject::SerializeChildren(CArchive& ar, int nesting) {
    if (ar.IsStoring()) {
        if (m_children.size() > UINT32_MAX) throw CArchiveException(CArchiveException::generic);
        ar << static_cast<uint32_t>(m_children.size());
        for (const auto& child : m_children) {
            ar << static_cast<uint32_t>(child->GetType());
            child->SerializeRecord(ar, nesting + 1);
        }
        return;
    }
    uint32_t count = 0;
    ar >> count;
    // No room is made for count children up front: each takes at least its selector's bytes.
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t selector = 0;
        ar >> selector;
        std::unique_ptr<CWorkspaceObject> child = NewItemFor(selector);
        if (child == nullptr) continue;  // reading goes on with the next selector
        child->SerializeRecord(ar, nesting + 1);
        m_children.push_back(std::move(child));
    }
}
