// The two 8-bit code pages of stored texts and the conversions between them: ANSI is Windows-1252, OEM
// is code page 850. Fixed tables, never the process locale; safe to call from any thread.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kernel {

// One character from OEM to ANSI, as OemToCharA converts it. A character both pages hold keeps its
// identity; one the ANSI page lacks (box drawing, dotless i, ...) becomes a similar ASCII character
// ('|', '-', '=', '+', 'i', '_') or '?'.
unsigned char OemToAnsiChar(unsigned char oem);

// One character from ANSI to OEM, as CharToOemA converts it. A character both pages hold keeps its
// identity; one the OEM page lacks is folded to a similar ASCII character (S for S-caron, ',' for the
// low single quote, '"' for curly double quotes, '-' for dashes, ...) or '?' (the euro sign, the five
// unassigned bytes). Such a character therefore comes back below 128, which the font loader relies on.
unsigned char AnsiToOemChar(unsigned char ansi);

// The Win32 forms. `source` is NUL-terminated; `destination` receives the converted text and its NUL
// and may be the same buffer as `source` (in-place conversion). Both pointers must be valid; a null
// pointer does nothing. Return true, as the Win32 functions do.
bool OemToCharA(const char* source, char* destination);
bool CharToOemA(const char* source, char* destination);

// Counted forms: convert exactly `length` bytes, NULs included; the buffers may be the same.
bool OemToCharBuffA(const char* source, char* destination, std::size_t length);
bool CharToOemBuffA(const char* source, char* destination, std::size_t length);

// Value forms for std::string callers.
std::string OemToAnsi(std::string_view oem);
std::string AnsiToOem(std::string_view ansi);
void OemToAnsiInPlace(std::string& text);
void AnsiToOemInPlace(std::string& text);

// The Unicode code point of an ANSI byte (the unassigned bytes 81 8D 8F 90 9D give the C1 control of
// the same value). For the user interface, which shows ANSI text as Unicode.
char32_t AnsiToUnicode(unsigned char ansi);

// The ANSI byte of a code point: exact when the page holds it, else -1.
int UnicodeToAnsiExact(char32_t code);

// As above, but a code point the page lacks is folded to a similar ASCII character or '?', as Windows
// converts typed text it cannot represent.
unsigned char UnicodeToAnsiBestFit(char32_t code);

// ANSI text to UTF-8, and UTF-8 back to ANSI (best fit per code point; a malformed UTF-8 sequence
// becomes one '?' per offending byte). Never throw on bad input.
std::string AnsiToUtf8(std::string_view ansi);
std::string Utf8ToAnsi(std::string_view utf8);

// UTF-8 back to ANSI only when every code point has its own byte in the page: the form of a file name
// or a command-line argument, where a best fit would name another file. False (ansi unchanged) for a
// code point the page lacks or a malformed sequence. The exact inverse of AnsiToUtf8.
bool Utf8ToAnsiExact(std::string_view utf8, std::string& ansi);

// True when text holds no byte of 0x80 or above, so that its ANSI and UTF-8 forms are the same bytes.
bool IsAscii(std::string_view text);

}  // namespace kernel
