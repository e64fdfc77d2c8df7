// The configuration's support data: the layer names file, the database format reload and the check
// that its support files and folders exist; and the message handler these report through.
#include "config/ConfigSupportData.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>

#include "TolvanCore/CZEB_ErrorStack.h"
#include "TolvanCore/CZEB_Exception.h"
#include "TolvanCore/CZEB_FileCopy.h"
#include "TolvanCore/CZEB_FilePaths.h"
#include "TolvanCore/CZEB_FileRead.h"
#include "TolvanCore/CZEB_FileSystem.h"
#include "VN_Doc/VN_Result.h"
#include "archive/Archive.h"
#include "config/CConfiguration.h"
#include "kernel/AnsiCase.h"
#include "kernel/StringTable.h"

namespace {

// ---- Messages ----

std::mutex& HandlerMutex() {
    static std::mutex mutex;
    return mutex;
}

CConfigMessageHandler& Handler() {
    static CConfigMessageHandler handler;
    return handler;
}

std::string ResourceOr(uint32_t id, const char* english) {
    std::string text = kernel::LoadResString(id);
    return text.empty() ? std::string(english) : text;
}

// ---- Files ----

// A layer names file larger than this holds no two layer archives worth reading; the rest is not read.
constexpr uint64_t kMaxLayerFileBytes = uint64_t{256} << 20;

// The file path names: exactly or, for names from Windows data, ignoring case. Empty when none exists.
std::string FindExisting(const CZEB_String& path) {
    if (path.IsEmpty()) return {};
    return FindFileCaseInsensitive(path.GetString());
}

// Where a new file named path is created: its folder found ignoring case, and its own name.
std::string NewFilePath(const CZEB_String& path) {
    const std::string folderPart = CZEB_StripFileName(path.GetString());
    const std::string name = CZEB_StripDirectory(path.GetString());
    if (name.empty()) return {};
    if (folderPart.empty()) return name;
    const std::string folder = FindFileCaseInsensitive(folderPart);
    if (folder.empty()) return {};
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// True when the existing path is of the kind asked for (a folder, or a file).
bool ExistsAs(const CZEB_String& path, bool folder) {
    const std::string found = FindExisting(path);
    if (found.empty()) return false;
    CZEB_FileInfo info;
    if (CZEB_FileSystem::Current().PathInfo(found, true, info) != 0) return false;
    return folder ? info.IsDirectory() : info.IsRegular();
}

std::string FormatName(const char* path) {
    std::string name = CZEB_StripExtension(path != nullptr ? path : "");
    kernel::AnsiMakeUpper(name);
    return name;
}

}  // namespace

void SetConfigMessageHandler(CConfigMessageHandler handler) {
    const std::lock_guard lock(HandlerMutex());
    Handler() = std::move(handler);
}

void ShowConfigMessage(CConfigMessage message) {
    CConfigMessageHandler handler;
    {
        const std::lock_guard lock(HandlerMutex());
        handler = Handler();
    }
    if (!handler) return;
    switch (message) {
        case CConfigMessage::LayerFileInvalid:
            handler(message, ResourceOr(33639, "The layer file is invalid."), ResourceOr(33640, "Warning"));
            break;
        case CConfigMessage::ProfileReadOnly:
            handler(message, "Configuration file is read only.\nChanges will not be saved.", "Warning");
            break;
    }
}

std::vector<uint8_t> CLayerFileCodec::Store(VN_LayerHandler& levels, VN_LayerHandler& fcodes) {
    CArchive archive;
    levels.Serialize(archive);
    fcodes.Serialize(archive);
    return archive.TakeBuffer();
}

int CLayerFileCodec::Load(std::span<const uint8_t> bytes, VN_LayerHandler& levels, VN_LayerHandler& fcodes) {
    CArchive archive(bytes);
    try {
        levels.Serialize(archive);
        fcodes.Serialize(archive);
    } catch (const CArchiveException& e) {
        return e.m_cause != CArchiveException::none ? e.m_cause : CArchiveException::generic;
    }
    return 0;
}

bool CConfiguration::SaveLayerFile() {
    if (LayerNamesFile.IsEmpty()) return false;
    std::string target = FindExisting(LayerNamesFile);
    if (!target.empty()) {
        // An existing file that cannot be written is a failed open.
        if (CZEB_CheckReadWrite(CZEB_FileSystem::Current(), target) != 0) {
            ShowConfigMessage(CConfigMessage::LayerFileInvalid);
            return false;
        }
    } else {
        target = NewFilePath(LayerNamesFile);
    }
    std::vector<uint8_t> bytes;
    try {
        bytes = CLayerFileCodec::Store(LevelLayers, FcodeLayers);
    } catch (const std::exception&) {
        target.clear();  // nothing half-made is written
    } catch (const CZEB_Exception&) {
        target.clear();
    }
    if (target.empty() || CZEB_SaveBytes(CZEB_FileSystem::Current(), bytes, target) != 0) {
        ShowConfigMessage(CConfigMessage::LayerFileInvalid);
        return false;
    }
    LayerFileLoaded = 1;
    return true;
}

bool CConfiguration::LoadLayerFile() {
    LevelLayers.Reset(0);
    FcodeLayers.Reset(0);
    const std::string path = FindExisting(LayerNamesFile);
    if (path.empty() || CZEB_FileSystem::Current().Access(path, R_OK) != 0) return false;
    std::vector<uint8_t> bytes;
    if (CZEB_ReadFilePrefix(CZEB_FileSystem::Current(), path, kMaxLayerFileBytes, bytes) != 0) return false;
    int cause = 0;
    try {
        cause = CLayerFileCodec::Load(bytes, LevelLayers, FcodeLayers);
    } catch (const std::bad_alloc&) {
        return false;  // what was read stays; the flag does not claim the file
    } catch (const CZEB_Exception&) {
        return false;
    }
    if (cause != 0) {
        if (cause == CArchiveException::badIndex) {
            LayerNamesFile.Empty();
            ShowConfigMessage(CConfigMessage::LayerFileInvalid);
        }
        LevelLayers.SetAllOn();
        FcodeLayers.SetAllOn();
    }
    LayerFileLoaded = 1;
    return true;
}

void CConfiguration::LoadDbFormat() {
    // The same format: equal paths once the file's own extension is off, ignoring case. A '.' in a
    // folder name is part of the path.
    if (FormatName(DbFormat.GetBaseName()) == FormatName(DatabaseFormatFile.GetString())) return;
    if (DbFormat.Load(DatabaseFormatFile.GetString()) == vn_ret::Success) DBFID = DbFormat.GetId();
}

bool CConfiguration::ValidateFiles() {
    if (SkipValidation == 1) return true;
    struct Check {
        const CZEB_String* path;
        bool folder;
        uint32_t contextLine;
        uint32_t errorLine;
    };
    const Check checks[] = {
        {&SymbolFile, false, 1331, 1334},         {&QuickSymbolFile, false, 1339, 1342},
        {&LineStyleFile, false, 1347, 1350},      {&FontFile, false, 1355, 1358},
        {&DatabaseFormatFile, false, 1363, 1366}, {&ValidationTableFile, false, 1371, 1374},
        {&LayerNamesFile, false, 1379, 1385},     {&DefaultDocDir, true, 1391, 1394},
        {&RedlineDocDir, true, 1399, 1402},       {&QueryDocDir, true, 1407, 1410},
    };
    constexpr const char* kModule = "Configuration";
    bool result = true;
    for (const Check& check : checks) {
        theErrorStack.Push(CZEB_ErrorId::None, "", 0, 0, 0, check.contextLine, kModule);
        if (check.path->IsEmpty() || ExistsAs(*check.path, check.folder)) continue;
        // The path copy: SaveLayerFile may change the member.
        const CZEB_String missing = *check.path;
        if (check.path == &LayerNamesFile && FindExisting(LayerNamesFile).empty() && SaveLayerFile())
            continue;
        theErrorStack.Push(check.folder ? VN_ErrorId::FolderNotFound : VN_ErrorId::FileNotFound,
                           missing.GetString(), 0, 0, 0, check.errorLine, kModule);
        result = false;
    }
    SkipValidation = 1;
    return result;
}
