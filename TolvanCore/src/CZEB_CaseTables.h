// The byte tables CZEB_String maps its text through: case of Windows-1252 and the OEM/ANSI code pages.
// They come from the kernel layer's fixed tables, never from the process locale.
#pragma once

namespace CZEB_CaseTables {

const unsigned char (&Upper())[256];
const unsigned char (&Lower())[256];
const unsigned char (&OemToAnsi())[256];
const unsigned char (&AnsiToOem())[256];

}  // namespace CZEB_CaseTables
