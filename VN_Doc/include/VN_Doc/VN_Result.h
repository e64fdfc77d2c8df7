// Result codes of the drawing-data layer (vn_ret) and the error identifiers it pushes on the error stack.
// The two numberings overlap in value but are separate types, so one can never be passed for the other.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "TolvanCore/CZEB_ErrorStack.h"

// Result of every drawing-data operation that can fail; Success (0) means success. Readers and writers
// that throw a code internally throw it by value as vn_ret and catch `vn_ret` by value.
enum class [[nodiscard]] vn_ret : std::uint32_t{
    Success = 0,
    Refused = 1,              // a null or out-of-range argument, or nothing to give
    InvalidElement = 2,       // no (live) element record at the position
    NoSuchRecord = 3,         // invalid non-graphic record number, or a record without linked elements
    InvalidGraphicsFile = 4,  // not a graphics element file
    InvalidQuadtree = 5,
    InvalidNgfFile = 6,  // invalid non-graphic record file
    InvalidIndexFile = 7,
    InvalidAttributeFile = 8,
    SupportFileSize = 10,  // a support file's size is not a whole number of its records
    FormatMismatch = 11,   // no database format, or its two files do not belong together
    NotOpen = 12,          // file not open, or nothing loaded
    OpenFailed = 13,       // a file cannot be opened
    ReadFailed = 15,       // reading failed; the drawing's files cannot be reached
    MapFailed = 16,        // a file cannot be mapped, or mapped bytes could not be read
    SeekFailed = 17,
    WriteFailed = 18,
    CopyFailed = 19,       // copying the index file failed
    NoFurtherRecord = 20,  // a walk went past the last record
    Stopped = 21,          // stopped on request
    Failed = 22,           // generic failure
    OutOfMemory = 23,
    MorePending = 24,      // the result buffer is full: call again
    FoundInGraphics = 26,  // text search hit in the graphics file
    FoundInRecords = 27,   // text search hit in the records
    NothingFound = 28,     // nothing (further) found; no such index
    NotOwnOverlay = 29,    // the graphics file is not an overlay written by this system
    AlreadyExists = 30,
    IndexNotWritable = 31,
    NotForStandalone = 32,  // not available for a standalone graphics file
    TooManyBuckets = 33,    // the window touches too many quadtree buckets
};

// Identifiers of the error records the drawing-data layer, the support-file readers and the configuration's
// support-file check push (all of severity 0, error), as constants of the error stack's own identifier type;
// every such identifier is declared here and nowhere else. The record's return-code field carries the
// vn_ret of the failing call beneath it, where there is one.
namespace VN_ErrorId {
inline constexpr CZEB_ErrorId FileNotFound{1};    // "Unable to locate file %s": a set's path without
                                                  // extension, a configuration's support file
inline constexpr CZEB_ErrorId FolderNotFound{2};  // "Unable to locate directory %s"
inline constexpr CZEB_ErrorId OutOfMemory{10};    // "Out of memory": a symbol library's load
// "One or more %s configuration files are invalid.": data the configuration's name, on top of what
// CConfiguration::ValidateFiles or a view's support-file loads pushed.
inline constexpr CZEB_ErrorId InvalidConfiguration{11};
inline constexpr CZEB_ErrorId AttributeFileOpen{12};  // "Failed to open attribute file %s"
inline constexpr CZEB_ErrorId GraphicsFileOpen{13};   // "Failed to open graphics file %s"
inline constexpr CZEB_ErrorId QudFileOpen{14};        // "Failed to open qud index file %s"
inline constexpr CZEB_ErrorId NgfFileOpen{15};        // "Failed to open non-graphics file %s"
inline constexpr CZEB_ErrorId IndexFileOpen{16};      // "Failed to open database index file %s"
inline constexpr CZEB_ErrorId AttributeFileSave{17};  // data: the graphics file's path (also the four below)
inline constexpr CZEB_ErrorId GraphicsFileSave{18};
inline constexpr CZEB_ErrorId QudFileSave{19};
inline constexpr CZEB_ErrorId NgfFileSave{20};
inline constexpr CZEB_ErrorId IndexFileSave{21};
inline constexpr CZEB_ErrorId InvalidAttributeFile{29};  // "Invalid attribute file %s"
inline constexpr CZEB_ErrorId InvalidGraphicsFile{30};   // "Invalid graphics file %s"
inline constexpr CZEB_ErrorId InvalidNgfFile{32};        // "Invalid non-graphics file %s"
inline constexpr CZEB_ErrorId InvalidSymbolFile{36};     // "Invalid symbol file %s": the index's path
inline constexpr CZEB_ErrorId InvalidNgrNumber{40};      // "Invalid non-graphic id# (NGR) %s": number as text
}  // namespace VN_ErrorId

// The stored number, for the error record's return-code field and for tests of the exact value.
constexpr std::uint32_t VN_Code(vn_ret rc) noexcept {
    return static_cast<std::uint32_t>(rc);
}

constexpr bool VN_Succeeded(vn_ret rc) noexcept {
    return rc == vn_ret::Success;
}

// Enumerator name ("Refused", ...) or "vn_ret(?)" for a number that names no code; never null.
const char* VN_ResultName(vn_ret rc) noexcept;

// Prints "<number> (<name>)" so test failures show both.
std::ostream& operator<<(std::ostream& out, vn_ret rc);
