// Upper and lower case of the ANSI code page (Windows-1252) and the case-insensitive order of the
// runtime's _stricmp. Fixed tables, never the process locale; safe to call from any thread.
//
// The program runs with its runtime locale set to the ANSI code page, so case applies to every letter
// of Windows-1252 that has a partner in the page: a-z, the accented letters E0-FE (not F7, the division
// sign) against C0-DE (not D7), and the pairs S/s caron (8A/9A), OE/oe (8C/9C), Z/z caron (8E/9E) and
// Y diaeresis (9F/FF). A letter whose partner lies outside the page keeps its case: sharp s (DF), micro
// sign (B5), f hook (83).
#pragma once

#include <cstddef>
#include <string>

namespace kernel {

unsigned char AnsiToUpper(unsigned char c);
unsigned char AnsiToLower(unsigned char c);

// In-place case change of a NUL-terminated text (null does nothing) or of a std::string.
void AnsiMakeUpper(char* text);
void AnsiMakeLower(char* text);
void AnsiMakeUpper(std::string& text);
void AnsiMakeLower(std::string& text);

// The runtime's case-insensitive comparison: both texts are compared byte by byte as unsigned values
// after lower-casing each byte with the table above, up to the first difference or the terminating NUL
// (so a proper prefix orders first). Returns the difference of the first differing pair of lower-cased
// bytes: negative, 0 or positive. Because lower-casing decides, '_' (5F) orders BEFORE the letters,
// whose lower forms are 61-7A. This order is stored in index files: never change it.
// A null pointer orders before every text; two nulls are equal.
int _stricmp(const char* a, const char* b);

// As _stricmp over at most `count` bytes.
int _strnicmp(const char* a, const char* b, std::size_t count);

}  // namespace kernel
