// The document's side of the drawing analysis cache: reading a current analysis from the workspace,
// storing a new one, and the blob of archived used-sets it keeps.
#include <fcntl.h>

#include <QObject>
#include <QWidget>

#include <chrono>
#include <optional>

#include "TolvanCore/CZEB_FilePaths.h"
#include "TolvanCore/CZEB_FileSystem.h"
#include "VN_Doc/VN_LayerHandler.h"
#include "archive/Archive.h"
#include "shell/CKorvoDoc.h"
#include "shell/DrawingInfo.h"
#include "shell/ShellHelpers.h"
#include "shell/ShellMessages.h"
#include "ui/Messages.h"

namespace {

// 100-ns ticks from 1601-01-01 to 1970-01-01.
constexpr uint64_t kUnixEpochTicks = 116444736000000000ULL;
constexpr uint64_t kTicksPerSecond = 10000000ULL;

// The last-write time of the file at `path` (opened for reading first, as the cache's rule has it).
std::optional<CFileTime> LastWriteTime(const std::string& path) {
    CZEB_FileSystem& fs = CZEB_FileSystem::Current();
    const std::string found = FindFileCaseInsensitive(path, fs);
    int fd = -1;
    if (found.empty() || fs.Open(found, O_RDONLY, 0, fd) != 0) return std::nullopt;
    CZEB_FileInfo info;
    const int error = fs.Info(fd, info);
    fs.Close(fd);
    if (error != 0) return std::nullopt;
    return CFileTime::FromUnix(info.modifiedSeconds, info.modifiedNanoseconds);
}

// Loads the two used-sets of `blob` into the handlers (their names and switches stay); false, the
// handlers unchanged, when the bytes do not hold two.
bool LoadUsedSets(std::span<const uint8_t> blob, VN_LayerHandler& levels, VN_LayerHandler& fcodes) {
    try {
        VN_LayerHandler checkedLevels, checkedFcodes;
        CArchive check(blob);
        checkedLevels.SerializeUsed(check);
        checkedFcodes.SerializeUsed(check);
        CArchive ar(blob);  // the bytes hold two sets: this load cannot stop half-way
        levels.SerializeUsed(ar);
        fcodes.SerializeUsed(ar);
    } catch (const CArchiveException&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

}  // namespace

CFileTime CFileTime::FromUnix(int64_t seconds, uint32_t nanoseconds) {
    const int64_t earliest = -static_cast<int64_t>(kUnixEpochTicks / kTicksPerSecond);
    if (seconds < earliest) return {};
    const uint64_t sinceStart = static_cast<uint64_t>(seconds - earliest);
    return FromTicks(sinceStart * kTicksPerSecond + nanoseconds / 100);
}

CFileTime CFileTime::Now() {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since);
    const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(since - seconds);
    return FromUnix(seconds.count(), static_cast<uint32_t>(nanoseconds.count()));
}

bool AnswerDrawingInfoMessage(CDrawingInfoReceiver& receiver, uint32_t message, uintptr_t wParam,
                              intptr_t& result) {
    if (message != WM_GET_DRAWING_INFO && message != WM_SET_DRAWING_INFO) return false;
    auto* info = reinterpret_cast<DrawingInfo*>(wParam);
    if (info == nullptr)
        result = 0;
    else
        result =
            message == WM_GET_DRAWING_INFO ? receiver.GetDrawingInfo(*info) : receiver.SetDrawingInfo(*info);
    return true;
}

QObject* CKorvoDoc::FindDrawingInfoReceiver() const {
    if (const auto& find = InstalledHooks().findDrawingInfoReceiver) return find();
    QWidget* found = nullptr;
    VisitWidgets([&found](QWidget* widget) {
        if (dynamic_cast<CDrawingInfoReceiver*>(widget) != nullptr) found = widget;
        return found == nullptr;
    });
    return found;
}

bool CKorvoDoc::LoadCachedAnalysis(const std::string& path) {
    QObject* receiver = FindDrawingInfoReceiver();
    if (receiver == nullptr) return false;
    DrawingInfo info;
    info.mask = DrawingInfo::kAll;
    info.path = path;
    if (ui::SendMessage(receiver, WM_GET_DRAWING_INFO, reinterpret_cast<uintptr_t>(&info), 0) == 0)
        return false;
    const std::optional<CFileTime> written = LastWriteTime(path);
    if (!written) return false;
    // A stored time of 0 says nothing about the file and counts as current.
    const uint64_t stored = info.time.Ticks();
    if (stored != 0 && written->Ticks() > stored) return false;
    // Nothing is taken over from a miss: its bucket total would stand in for the analysis's own count.
    if (!TakeBlob(info.blob)) return false;
    (void)m_core.SetQudBucketCount(static_cast<uint32_t>(info.value));  // always succeeds
    if (m_configuration == AutoConfigurationName() && info.configuration != m_configuration)
        m_configuration = info.configuration;
    return true;
}

bool CKorvoDoc::TakeBlob(std::span<const uint8_t> blob) {
    // An entry without a blob has no analysis; one that is too large or damaged is computed afresh.
    if (blob.empty() || blob.size() > kMaxAnalysisBlob) return false;
    VN_LayerHandler levels, fcodes;
    if (!LoadUsedSets(blob, levels, fcodes)) return false;
    m_blob.assign(blob.begin(), blob.end());
    return true;
}

bool CKorvoDoc::StoreCachedAnalysis(const std::string& path, VN_LayerHandler& levels, VN_LayerHandler& fcodes,
                                    int32_t bucketTotal) {
    QObject* receiver = FindDrawingInfoReceiver();
    if (receiver == nullptr) return false;
    CArchive ar;
    levels.SerializeUsed(ar);
    fcodes.SerializeUsed(ar);
    const std::vector<uint8_t> bytes = ar.TakeBuffer();
    DrawingInfo info;
    info.mask = DrawingInfo::kAll;
    info.path = path;
    info.configuration = m_configuration;
    info.value = bucketTotal;
    info.time = CFileTime::Now();
    info.blob = bytes;
    return ui::SendMessage(receiver, WM_SET_DRAWING_INFO, reinterpret_cast<uintptr_t>(&info), 0) != 0;
}

bool CKorvoDoc::GetUsedLayers(VN_LayerHandler& levels, VN_LayerHandler& fcodes) const {
    return !m_blob.empty() && LoadUsedSets(m_blob, levels, fcodes);
}
