// Names and stream output of the drawing-data layer's result codes and error identifiers.
#include "VN_Doc/VN_Result.h"

#include <ostream>

// Turns a result code into the text shown to people: the switch maps an enumerator to its own
// spelling as a string literal, and the stream operator puts that name in parentheses after the
// number from VN_Code. The literals have static storage, so a caller may keep the pointer and must
// not free it.
const char* VN_ResultName(vn_ret rc) noexcept {
    switch (rc) {
        case vn_ret::Success:
            return "Success";
        case vn_ret::Refused:
            return "Refused";
        case vn_ret::InvalidElement:
            return "InvalidElement";
        case vn_ret::NoSuchRecord:
            return "NoSuchRecord";
        case vn_ret::InvalidGraphicsFile:
            return "InvalidGraphicsFile";
        case vn_ret::InvalidQuadtree:
            return "InvalidQuadtree";
        case vn_ret::InvalidNgfFile:
            return "InvalidNgfFile";
        case vn_ret::InvalidIndexFile:
            return "InvalidIndexFile";
        case vn_ret::InvalidAttributeFile:
            return "InvalidAttributeFile";
        case vn_ret::SupportFileSize:
            return "SupportFileSize";
        case vn_ret::FormatMismatch:
            return "FormatMismatch";
        case vn_ret::NotOpen:
            return "NotOpen";
        case vn_ret::OpenFailed:
            return "OpenFailed";
        case vn_ret::ReadFailed:
            return "ReadFailed";
        case vn_ret::MapFailed:
            return "MapFailed";
        case vn_ret::SeekFailed:
            return "SeekFailed";
        case vn_ret::WriteFailed:
            return "WriteFailed";
        case vn_ret::CopyFailed:
            return "CopyFailed";
        case vn_ret::NoFurtherRecord:
            return "NoFurtherRecord";
        case vn_ret::Stopped:
            return "Stopped";
        case vn_ret::Failed:
            return "Failed";
        // VN_TextFind::Find returns this before it searches at all, when its stop event could not
        // be registered.
        case vn_ret::OutOfMemory:
            return "OutOfMemory";
        case vn_ret::MorePending:
            return "MorePending";
        // This and the next two are outcomes of a text search, not errors: they tell which of the
        // two files held the hit, or that neither search asked for found one.
        case vn_ret::FoundInGraphics:
            return "FoundInGraphics";
        case vn_ret::FoundInRecords:
            return "FoundInRecords";
        case vn_ret::NothingFound:
            return "NothingFound";
        case vn_ret::NotOwnOverlay:
            return "NotOwnOverlay";
        case vn_ret::AlreadyExists:
            return "AlreadyExists";
        case vn_ret::IndexNotWritable:
            return "IndexNotWritable";
        case vn_ret::NotForStandalone:
            return "NotForStandalone";
        case vn_ret::TooManyBuckets:
            return "TooManyBuckets";
    }
    // Reached only by a value that matches no case above, such as an integer cast to vn_ret; the
    // result is therefore never null. With no default label, a compiler that warns about unhandled
    // enumerators can point out one added without a name here.
    return "vn_ret(?)";
}

// The number comes first so that a code without a name can still be told apart: it prints as its
// number followed by " (vn_ret(?))".
std::ostream& operator<<(std::ostream& out, vn_ret rc) {
    return out << VN_Code(rc) << " (" << VN_ResultName(rc) << ")";
}
