// CWorkspaceDrawing: a drawing in the workspace and the cache of its analysis.
#include "query/workspace/CWorkspaceDrawing.h"

#include <new>

#include "archive/Archive.h"
#include "kernel/StringTable.h"
#include "query/workspace/WorkspaceCommands.h"

namespace {
// Keeps a drawing's path and configuration name, and carries a value, a time and a block of bytes
// through cloning and the archive without looking into them. ForFile starts an item from a path,
// and Clone copies one with everything it has gathered. SerializeClassPart writes and reads the
// fields in one fixed order, so its storing and loading halves have to change together.
constexpr uint32_t kAutoConfiguration = 33488;  // "<Auto>"
}

CWorkspaceDrawing::CWorkspaceDrawing()
    : CWorkspaceObject(kImage), m_configuration(kernel::LoadResString(kAutoConfiguration)) {}

std::unique_ptr<CWorkspaceDrawing> CWorkspaceDrawing::ForFile(const std::string& path) {
    auto item = std::make_unique<CWorkspaceDrawing>();
    item->m_path = path;
    item->SetTitle(TitleForFile(path));
    return item;
}

std::unique_ptr<CWorkspaceObject> CWorkspaceDrawing::Clone() const {
    auto copy = std::make_unique<CWorkspaceDrawing>();
    CopyCommonPartTo(*copy);
    copy->m_path = m_path;
    copy->m_configuration = m_configuration;
    copy->m_value = m_value;
    copy->m_time = m_time;
    copy->m_blob = m_blob;
    return copy;
}

void CWorkspaceDrawing::AppendContextMenu(IWorkspaceMenu& menu) const {
    menu.AppendCommand(WorkspaceCommand::kOpenDrawing, kernel::LoadResString(WorkspaceStrings::kOpenDrawing));
    CWorkspaceObject::AppendContextMenu(menu);
}

void CWorkspaceDrawing::AddPropertyPages(IWorkspacePropertySheet& sheet) {
    sheet.AddDrawingPage(*this);
}

bool CWorkspaceDrawing::OnCommand(uint32_t command, CWorkspaceCommandContext& context,
                                  WorkspaceTreeItem treeItem) {
    if (command == WorkspaceCommand::kDefaultAction || command == WorkspaceCommand::kOpenDrawing) {
        // Path and configuration travel as one text: "/d/a.grf" with "Default" opens as "/d/a.grf,
        // Default".
        context.host.OpenDocument(m_path + ", " + m_configuration);
        return true;
    }
    return CWorkspaceObject::OnCommand(command, context, treeItem);
}

void CWorkspaceDrawing::SerializeClassPart(CArchive& ar) {
    if (ar.IsStoring()) {
        // The length is stored as a signed 32-bit number, so a larger blob is refused here, before
        // the first field of this part is written.
        if (m_blob.size() > INT32_MAX) throw CArchiveException(CArchiveException::generic);
        ar.WriteString(m_path);
        ar.WriteString(m_configuration);
        ar << m_value << m_time.low << m_time.high << static_cast<int32_t>(m_blob.size());
        ar.Write(m_blob.data(), m_blob.size());
        return;
    }
    m_path = ar.ReadString();
    m_configuration = ar.ReadString();
    ar >> m_value >> m_time.low >> m_time.high;
    int32_t length = 0;
    ar >> length;
    m_blob.clear();
    if (length <= 0) return;  // a length of 0 or below stores no bytes
    // Checked before the resize, so a wrong length cannot ask for up to 2 GB: 5000 with 100 bytes
    // left throws here and m_blob stays empty.
    if (static_cast<uint64_t>(length) > ar.BytesLeft()) throw CArchiveException(CArchiveException::endOfFile);
    try {
        m_blob.resize(static_cast<size_t>(length));
    } catch (const std::bad_alloc&) {
        // A failed allocation leaves as an archive exception, like the other load errors here.
        m_blob.clear();
        throw CArchiveException(CArchiveException::generic);
    }
    ar.ReadExact(m_blob.data(), m_blob.size());
}
