// Win32 error numbers for errno values, and their texts.
#include "TolvanCore/CZEB_Win32Error.h"

#include <cerrno>
#include <cstring>
#include <iterator>

namespace {

// Turns errno values into Win32 error numbers and gives the text of such a number, both by
// searching constant tables from the front. An errno value without a table entry is not dropped:
// it travels in the bits below kApplicationBit. The text function recognises that bit, strips it
// and asks strerror_r about the errno value underneath. The two functions therefore depend on the
// same bit, and a change to how one packs the value must be made in the other.
constexpr uint32_t kApplicationBit = 0x20000000u;

struct ErrnoMapping {
    int errnoValue;
    uint32_t win32Error;
};

// Several errno values share a number, for example ENOTDIR and ELOOP both give 3, so the mapping
// cannot be turned round.
constexpr ErrnoMapping kErrnoMappings[] = {
    {0, 0},           {ENOENT, 2},         {ENOTDIR, 3}, {ELOOP, 3},    {EMFILE, 4},
    {ENFILE, 4},      {EACCES, 5},         {EPERM, 5},   {EISDIR, 5},   {EBADF, 6},
    {ENOMEM, 8},      {EXDEV, 17},         {EROFS, 19},  {EBUSY, 32},   {ETXTBSY, 32},
    {EAGAIN, 33},     {EEXIST, 80},        {EINVAL, 87}, {ENOSPC, 112}, {EDQUOT, 112},
    {ENOTEMPTY, 145}, {ENAMETOOLONG, 206}, {EFBIG, 223}, {EIO, 1117},   {EILSEQ, 1113},
};

struct ErrorText {
    uint32_t win32Error;
    const char* text;
};

// Each number in kErrnoMappings has a text here; a new mapping needs one too, or its text comes
// out empty. 38 and 1006 are not reached from an errno value.
constexpr ErrorText kErrorTexts[] = {
    {0, "The operation completed successfully."},
    {2, "The system cannot find the file specified."},
    {3, "The system cannot find the path specified."},
    {4, "The system cannot open the file."},
    {5, "Access is denied."},
    {6, "The handle is invalid."},
    {8, "Not enough memory resources are available to process this command."},
    {17, "The system cannot move the file to a different disk drive."},
    {19, "The media is write protected."},
    {32, "The process cannot access the file because it is being used by another process."},
    {33, "The process cannot access the file because another process has locked a portion of the file."},
    {38, "Reached the end of the file."},
    {80, "The file exists."},
    {87, "The parameter is incorrect."},
    {112, "There is not enough space on the disk."},
    {145, "The directory is not empty."},
    {206, "The filename or extension is too long."},
    {223, "The file size exceeds the limit allowed and cannot be saved."},
    {1006, "The volume for a file has been externally altered so that the opened file is no longer valid."},
    {1113, "No mapping for the Unicode character exists in the target multi-byte code page."},
    {1117, "The request could not be performed because of an I/O device error."},
};

}  // namespace

uint32_t CZEB_Win32ErrorFromErrno(int errnoValue) {
    for (const ErrnoMapping& mapping : kErrnoMappings)
        if (mapping.errnoValue == errnoValue) return mapping.win32Error;
    // An unmapped errno value of 110 (0x6e) becomes 0x2000006e.
    return kApplicationBit | static_cast<uint32_t>(errnoValue);
}

CZEB_String CZEB_Win32ErrorText(uint32_t win32Error) {
    for (const ErrorText& entry : kErrorTexts)
        if (entry.win32Error == win32Error) return CZEB_String(entry.text);
    // The table numbers are all far below this bit, so the two ranges cannot be confused.
    if ((win32Error & kApplicationBit) != 0) {
        char text[256] = {};
        // The GNU strerror_r returns its text, which may be a static string rather than the buffer.
        const char* const message =
            strerror_r(static_cast<int>(win32Error & ~kApplicationBit), text, sizeof text);
        return CZEB_String(message);
    }
    return CZEB_String();
}
