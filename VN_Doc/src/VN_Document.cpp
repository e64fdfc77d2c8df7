// VN_Document's file set: opening the companions in their order, saving an overlay, the index working
// copy, the file-access check and the small accessors. Rendering and scans are in VN_DocumentRender.cpp.
#include "VN_Doc/VN_Document.h"

#include <cmath>
#include <new>
#include <utility>

#include "TolvanCore/CZEB_ErrorStack.h"
#include "TolvanCore/CZEB_Exception.h"
#include "TolvanCore/CZEB_FileCopy.h"
#include "TolvanCore/CZEB_FilePaths.h"
#include "TolvanCore/CZEB_File_w32.h"
#include "TolvanCore/CZEB_MappedFile.h"
#include "TolvanCore/CZEB_Path.h"
#include "kernel/Profile.h"

namespace {

using W32 = CZEB_File_w32;

// Every record the document pushes is an error (severity 0).
constexpr std::uint32_t kSeverity = 0;

// The index is read in place; its working copy grows by 128 blocks per remap while indexes are built.
constexpr std::uint32_t kIndexFlags = CZEB_MappedFile::kRead | CZEB_MappedFile::kShareRead;
constexpr std::uint32_t kWorkingCopyFlags = CZEB_MappedFile::kRead | CZEB_MappedFile::kWrite;
constexpr std::uint32_t kWorkingCopyGrowth = 128 * VN_IndexFile::kBlockSize;

// The attribute header is edited on a temporary copy that SaveAttributeFile commits.
constexpr std::uint32_t kAttributeCopyBits = W32::kModeTempCopy | W32::kModeWrite | W32::kModeOpenExisting;

constexpr const char* kAccessMessage =
    "Unable to access file %s.\nPlease reinsert CD or re-establish lost network connection.";

void PushError(CZEB_ErrorId id, const std::string& data, vn_ret rc) {
    theErrorStack.Push(id, data.c_str(), kSeverity, VN_Code(rc));
}

bool HasText(const char* text) {
    return text != nullptr && text[0] != '\0';
}

// The installed file-access prompt, shared by every document.
std::mutex& PromptLock() {
    static std::mutex lock;
    return lock;
}
VN_AccessPrompt& InstalledPrompt() {
    static VN_AccessPrompt prompt;
    return prompt;
}

}  // namespace

VN_Document::VN_Document(CZEB_FileSystem* fs)
    : m_fs(fs),
      m_attribute(fs),
      m_graphics(fs),
      m_quadtree(fs),
      m_records(fs),
      m_index(fs),
      m_workingCopy(fs) {}

VN_Document::~VN_Document() {
    m_workingCopy.Close();
    if (!m_workingPath.empty()) FS().Remove(m_workingPath);
}

// ---- Opening -----------------------------------------------------------------------------------------

vn_ret VN_Document::OpenFileSet(const char* path, std::uint32_t mode, std::uint32_t /*ignored*/) {
    // A document opens one set in its life; a second open would orphan the first set's working copy.
    if (m_openTried) return vn_ret::Refused;
    m_openTried = true;
    try {
        const vn_ret opened = OpenCompanions(path, mode);
        if (m_standalone) return opened;  // a standalone graphics file is never saved back here
        // An overlay opened on working copies writes its companions back at once.
        vn_ret saved = vn_ret::Success;
        if ((mode & W32::kModeTempCopy) != 0 && IsOverlay()) saved = Save(nullptr);
        return opened != vn_ret::Success ? opened : saved;
    } catch (const std::bad_alloc&) {
        return vn_ret::OutOfMemory;
    } catch (const CZEB_MemoryException&) {
        return vn_ret::OutOfMemory;
    }
}

std::string VN_Document::CompanionPath(Companion companion) const {
    return CZEB_SetExtension(m_basePath, kExtensions[m_tableOffset + companion]);
}

// Opens the companions in the order graphics, quadtree, records, attribute header, index; a standalone
// graphics file stops after the quadtree.
vn_ret VN_Document::OpenCompanions(const char* path, std::uint32_t mode) {
    std::string given = path != nullptr ? path : "";
    std::string extension = CZEB_Path::Split(given.c_str()).ext.GetString();
    if (extension.empty()) {
        std::string candidate = CZEB_SetExtension(given, kExtensions[kGraphics]);
        if (FindFileCaseInsensitive(candidate, FS()).empty()) {
            candidate = CZEB_SetExtension(given, kExtensions[kCompanionCount + kGraphics]);
            if (FindFileCaseInsensitive(candidate, FS()).empty()) {
                PushError(VN_ErrorId::FileNotFound, CZEB_StripExtension(given), vn_ret::Success);
                return vn_ret::OpenFailed;
            }
        }
        given = std::move(candidate);
        extension = CZEB_Path::Split(given.c_str()).ext.GetString();
    }
    // The extension keeps its dot; its first letter, in either case, tells the kind of set.
    const bool database = extension.size() > 1 && (extension[1] == 'd' || extension[1] == 'D');
    m_mode = database ? kModeDatabase : kModeDrawing;
    m_tableOffset = database ? std::uint32_t{kCompanionCount} : 0u;
    m_basePath = given;  // CompanionPath replaces its extension

    const std::string graphicsPath = CompanionPath(kGraphics);
    m_graphics.SetAnsiTexts(kernel::ApplicationProfile()->GetProfileInt("Tolvan", "ANSIFonts", 0) == 1);
    if (const vn_ret rc = m_graphics.Open(graphicsPath.c_str(), mode); rc != vn_ret::Success) {
        PushError(VN_ErrorId::GraphicsFileOpen, graphicsPath, rc);
        return rc;
    }

    // Without a usable quadtree the set still opens: every render replays the whole file.
    const std::string quadtreePath = CompanionPath(kQuadtree);
    if (const vn_ret rc = m_quadtree.Open(quadtreePath.c_str(), mode); rc != vn_ret::Success)
        PushError(VN_ErrorId::QudFileOpen, quadtreePath, rc);

    if (m_graphics.HasHeaderElement()) {
        m_standalone = true;
        return vn_ret::Success;
    }

    const std::string recordsPath = CompanionPath(kRecords);
    if (const vn_ret rc = m_records.Open(recordsPath.c_str(), mode); rc != vn_ret::Success) {
        PushError(VN_ErrorId::NgfFileOpen, recordsPath, rc);
        return rc;
    }
    if (const vn_ret rc = OpenAttributeFile(CompanionPath(kAttribute), mode); rc != vn_ret::Success)
        return rc;
    return OpenIndexFiles(CompanionPath(kIndex));
}

vn_ret VN_Document::OpenAttributeFile(const std::string& path, std::uint32_t mode) {
    vn_ret rc = m_attribute.Open(path.c_str(), mode | kAttributeCopyBits);
    if (rc != vn_ret::Success) {
        // A read-only header opens without the copy; the first attempt's file (and copy) goes first.
        m_attribute.Close();
        rc = m_attribute.Open(path.c_str(), mode);
    }
    if (rc != vn_ret::Success) PushError(VN_ErrorId::AttributeFileOpen, path, rc);
    return rc;
}

// A missing or invalid index leaves the set open; the working copy starts as a fresh, empty index.
vn_ret VN_Document::OpenIndexFiles(const std::string& path) {
    (void)m_index.Open(path.c_str(), kIndexFlags, 0);  // without a usable index the set still opens
    std::string temporary;
    if (CZEB_MakeTempFile(FS(), temporary) != 0) {
        PushError(VN_ErrorId::IndexFileOpen, path, vn_ret::Success);
        return vn_ret::Success;
    }
    m_workingPath = temporary;
    const vn_ret rc = m_workingCopy.Open(temporary.c_str(), kWorkingCopyFlags, kWorkingCopyGrowth);
    if (rc != vn_ret::Success) {
        PushError(VN_ErrorId::IndexFileOpen, path, rc);
        FS().Remove(m_workingPath);
        m_workingPath.clear();
    }
    return rc;
}

// ---- Saving ------------------------------------------------------------------------------------------

vn_ret VN_Document::Save(const char* newPath) {
    if (!IsOverlay()) return vn_ret::NotOwnOverlay;
    const bool toNewPath = HasText(newPath);
    if (!m_modified && !toNewPath) return vn_ret::Success;

    static constexpr std::array<CZEB_ErrorId, kCompanionCount> kSaveErrors = {
        VN_ErrorId::AttributeFileSave, VN_ErrorId::GraphicsFileSave, VN_ErrorId::QudFileSave,
        VN_ErrorId::NgfFileSave, VN_ErrorId::IndexFileSave};
    const std::string graphicsName = m_graphics.GetFileName().GetString();
    vn_ret first = vn_ret::Success;
    for (std::uint32_t c = 0; c < kCompanionCount; ++c) {
        // With a new path every companion goes there under its drawing extension.
        const std::string target = toNewPath ? CZEB_SetExtension(newPath, kExtensions[c]) : std::string();
        const char* const to = toNewPath ? target.c_str() : nullptr;
        bool committed = false;
        switch (c) {
            case kAttribute:
                committed = m_attribute.Commit(to) == VN_AttributeFile::kCommitted;
                break;
            case kGraphics:
                committed = m_graphics.Commit(to);
                break;
            case kQuadtree:
                committed = m_quadtree.Commit(to);
                break;
            case kRecords:
                committed = m_records.Save(to);
                break;
            default:
                committed = m_index.Commit(to);
                break;
        }
        if (committed) continue;
        PushError(kSaveErrors[c], graphicsName, vn_ret::WriteFailed);
        if (first == vn_ret::Success) first = vn_ret::WriteFailed;
    }
    if (first == vn_ret::Success) m_modified = false;
    return first;
}

vn_ret VN_Document::SaveAttributeFile() {
    if (m_standalone) return vn_ret::Success;
    if (m_attribute.Commit(nullptr) == VN_AttributeFile::kCommitted) return vn_ret::Success;
    PushError(VN_ErrorId::AttributeFileSave, m_graphics.GetFileName().GetString(), vn_ret::Failed);
    return vn_ret::Failed;
}

// ---- The index working copy ----------------------------------------------------------------------------

vn_ret VN_Document::ReopenIndexFiles(const std::string& indexPath) {
    (void)m_index.Open(indexPath.c_str(), kIndexFlags, 0);  // as at the set's open: searches find no index
    if (m_workingCopy.Open(m_workingPath.c_str(), kWorkingCopyFlags, kWorkingCopyGrowth) != vn_ret::Success)
        return vn_ret::OpenFailed;
    return vn_ret::Success;
}

vn_ret VN_Document::BeginIndexEdit() {
    if (m_standalone || !m_index.IsOpen() || !m_workingCopy.IsOpen()) return vn_ret::NotOpen;
    const std::string indexPath = m_index.GetFileName().GetString();
    if (CZEB_CheckReadWrite(FS(), indexPath) != 0) return vn_ret::IndexNotWritable;
    m_index.Close();
    m_workingCopy.Close();
    vn_ret rc = vn_ret::Success;
    if (CZEB_CopyFile(indexPath, m_workingPath, CZEB_CopyDurability::Scratch, FS()) != 0)
        rc = vn_ret::CopyFailed;
    else
        m_uncommittedEdits = false;  // the copy replaced them
    const vn_ret reopened = ReopenIndexFiles(indexPath);
    return reopened != vn_ret::Success ? reopened : rc;
}

vn_ret VN_Document::CommitIndex() {
    if (m_standalone) return vn_ret::Success;
    if (!m_index.IsOpen() || !m_workingCopy.IsOpen()) return vn_ret::NotOpen;
    // A reopened working copy no longer says it was modified: a failed commit keeps its own note.
    if (!m_workingCopy.IsModified() && !m_uncommittedEdits) return vn_ret::Success;
    // A half-built index whose drop failed must never reach the drawing's own index file; the next
    // build of that index drops it, and the commit can follow.
    if (m_indexes.HoldsHalfBuilt(m_workingCopy)) return vn_ret::WriteFailed;
    const std::string indexPath = m_index.GetFileName().GetString();
    if (CZEB_CheckReadWrite(FS(), indexPath) != 0) return vn_ret::IndexNotWritable;
    // Closing cuts the working copy to its length; the copy then replaces the index in one rename.
    m_index.Close();
    m_workingCopy.Close();
    vn_ret rc = vn_ret::Success;
    if (CZEB_CopyFile(m_workingPath, indexPath, CZEB_CopyDurability::Durable, FS()) != 0)
        rc = vn_ret::CopyFailed;
    m_uncommittedEdits = rc != vn_ret::Success;
    const vn_ret reopened = ReopenIndexFiles(indexPath);
    return reopened != vn_ret::Success ? reopened : rc;
}

// ---- Reaching the files --------------------------------------------------------------------------------

VN_AccessPrompt VN_Document::SetAccessPrompt(VN_AccessPrompt prompt) {
    const std::lock_guard<std::mutex> hold(PromptLock());
    return std::exchange(InstalledPrompt(), std::move(prompt));
}

std::uint32_t VN_Document::CheckFileAccess(bool prompt) {
    const CZEB_String name = m_graphics.GetFileName();
    CZEB_String message;
    message.Format(kAccessMessage, name.GetString());
    for (;;) {
        if (!name.IsEmpty() && !FindFileCaseInsensitive(name.GetString(), FS()).empty())
            return kFileReachable;
        if (!prompt) return kFileAbandoned;
        VN_AccessPrompt ask;
        {
            const std::lock_guard<std::mutex> hold(PromptLock());
            ask = InstalledPrompt();
        }
        if (!ask) return kFileAbandoned;
        switch (ask(message, name)) {
            case VN_AccessAnswer::Retry:
                continue;
            case VN_AccessAnswer::Ignore:
                return kFileReachable;
            case VN_AccessAnswer::Abort:
                return kFileAbandoned;
        }
        return kFileAbandoned;
    }
}

// ---- Small accessors -----------------------------------------------------------------------------------

CZEB_String VN_Document::GetBaseName() const {
    return CZEB_StripExtension(m_graphics.GetFileName().GetString()).c_str();
}

vn_ret VN_Document::SetHitTolerance(std::uint32_t pixels) {
    m_hitTolerance = pixels;
    return vn_ret::Success;
}

vn_ret VN_Document::GetExtents(CBox& out) const {
    if (m_standalone) return m_graphics.GetRange(&out);
    m_attribute.GetRange(out);
    return vn_ret::Success;
}

vn_ret VN_Document::SetExtents(const CBox& range) {
    if (m_standalone) return vn_ret::Success;
    return m_attribute.SetRange(range);
}

vn_ret VN_Document::GetViewExtents(CBox& out) const {
    if (m_standalone) return m_graphics.GetRange(&out);
    m_attribute.GetViewExtents(out);
    return vn_ret::Success;
}

vn_ret VN_Document::SetViewExtents(const CBox& window) {
    if (m_standalone) return vn_ret::Success;
    return m_attribute.SetViewExtents(window);
}

double VN_Document::GetScale() const {
    if (!m_standalone) return m_attribute.GetScale();
    double scale = 0.0;
    (void)m_graphics.GetScale(&scale);  // a standalone file always has its header element
    return scale;
}

vn_ret VN_Document::SetScale(double scale) {
    if (m_standalone) return vn_ret::Success;
    return m_attribute.SetScale(scale);
}

std::int32_t VN_Document::GetDecimals() const {
    // A header element's scale is read as stored: guard the conversion against 0, negatives and NaN.
    const double scale = GetScale();
    if (!(scale > 0.0) || !std::isfinite(scale)) return 0;
    return static_cast<std::int32_t>(std::trunc(std::log10(scale)));
}
