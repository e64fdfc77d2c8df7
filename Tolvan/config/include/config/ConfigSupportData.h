// The support data a configuration loads into itself (the layer names file ".lyr", the database format)
// and the check that its support files and folders exist; the messages these operations show go to a
// handler the user interface installs. Also the contracts of the profile storage members of
// CConfiguration (defined in ConfigProfile.cpp).
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "VN_Doc/VN_LayerHandler.h"

// ---- Messages ------------------------------------------------------------------------------------------
// The messages of the configuration's support data and profile storage, each shown by the user interface
// as a warning box without owner and with OK.
enum class CConfigMessage {
    LayerFileInvalid,  // "The layer file is invalid." / "Warning" (strings 33639 / 33640)
    ProfileReadOnly,   // "Configuration file is read only.\nChanges will not be saved." / "Warning"
};
// Receives the message with its text and caption (ANSI) on the thread that ran the operation (the
// user-interface thread). It must not call back into the configuration.
using CConfigMessageHandler =
    std::function<void(CConfigMessage, const std::string& text, const std::string& caption)>;
// Installs the handler (an empty one drops messages, the default). Thread-safe.
void SetConfigMessageHandler(CConfigMessageHandler handler);
// Hands a message to the installed handler.
void ShowConfigMessage(CConfigMessage message);

// ---- The layer names file --------------------------------------------------------------------------------
// The file holds the "ZEBLYR" archive of the level layer set, then that of the fcode layer set, back to
// back, with no header of its own. Readers never look past the second archive.
struct CLayerFileCodec {
    // The bytes of the two archives.
    static std::vector<uint8_t> Store(VN_LayerHandler& levels, VN_LayerHandler& fcodes);
    // Reads levels, then fcodes (each handler takes its archive only when it read whole). 0, or the
    // CArchiveException cause that stopped it (5 a wrong magic, 3 the bytes ended early).
    static int Load(std::span<const uint8_t> bytes, VN_LayerHandler& levels, VN_LayerHandler& fcodes);
};

// ---- Contracts of the CConfiguration members (declared in CConfiguration.h) -----------------------------
//
// SaveLayerFile: writes both layer sets to LayerNamesFile, all or nothing (a temporary file beside it,
//   synced and renamed over it: CZEB_SaveFileCopy), so the file ends up either as it was or holding
//   exactly the two archives. False with nothing written for an empty path (no message); false with
//   LayerFileInvalid and LayerFileLoaded unchanged when the file exists but cannot be written, cannot be
//   created (its folder is missing) or the save fails. True, with LayerFileLoaded := 1, once written.
//   A file or folder named in another case is found (names from Windows data).
// LoadLayerFile: clears the names and themes of both sets (their on/off state stays), then reads them
//   from LayerNamesFile. False for an empty path or a file that cannot be read (LayerFileLoaded
//   unchanged). A wrong magic empties LayerNamesFile and shows LayerFileInvalid; any archive failure
//   (a wrong magic, a file that ends early) turns every level and fcode on. True with LayerFileLoaded
//   := 1 whenever the file was read, also after such a failure.
// LoadDbFormat: loads DbFormat from DatabaseFormatFile unless both name the same format: equal when
//   their full paths without the file's own extension are equal ignoring case. DBFID := the format's id
//   after a good load; any failure is silent and leaves DBFID. A load that found no file empties the
//   stored name, so the next call tries again.
// ValidateFiles: true at once while SkipValidation is 1. Otherwise checks, in order, SymbolFile,
//   QuickSymbolFile, LineStyleFile, FontFile, DatabaseFormatFile, ValidationTableFile, LayerNamesFile
//   (files: they must be files) and DefaultDocDir, RedlineDocDir, QueryDocDir (folders: they must be
//   folders); an empty member passes. Before each check a context record (id 0) is pushed on
//   theErrorStack; a missing file pushes error 1 "Unable to locate file %s", a missing folder error 2
//   "Unable to locate directory %s", with the path as data, module "Configuration". A missing layer
//   names file is first created with SaveLayerFile and counts as missing only when that fails.
//   SkipValidation := 1; true when nothing was missing.
//
// ReadProfile(name): first the write probe: while "check_ini_write" of the application's section
//   ("Tolvan") is 1 or absent, 1 is written back to it, and a refused write shows ProfileReadOnly.
//   False, the configuration unchanged, when the section lacks a non-empty "ConfigurationName"; else the
//   section is read into this configuration (keys, defaults and order as the storage layout fixes them;
//   "ConnectsDownstream" is read under either spelling), the colour indices are clamped into 0-15 and
//   BlinkRate into 100-1000 ms, the palette is rebuilt, the database format and the layer names file are
//   loaded, and the result is true. The second argument is not used.
// ReadProfileByDBFID(id): ReadProfile of the first configuration of "Configuration Names" whose "DBFID"
//   (absent: 0) equals id; false when none does.
// WriteProfile: false for an empty ConfigurationName (nothing written). Otherwise writes every key of
//   the section in the storage order ("ConnectsDownStream" in the writer's spelling), saves the layer
//   names file when LayerFileLoaded is 1, and returns true only when every profile write succeeded.
