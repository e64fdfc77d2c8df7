// The document path syntax: a file path, optionally followed by a comma, a blank and a configuration
// name ("plan.grf, Sample Network"); "<Auto>" stands for the configuration remembered for the drawing.
// Every text here is ANSI.
#pragma once

#include <string>
#include <string_view>

#include "TolvanCore/CZEB_FileSystem.h"

namespace kernel {
class Profile;
}

struct CDocumentPath {
    std::string path;           // absolute, its extension completed (".grf" or ".dbg")
    std::string configuration;  // a stored configuration's name or "<Auto>"
};

// "<Auto>" (string 33488).
std::string AutoConfigurationName();

// True when `name`'s section of `profile` holds "ConfigurationName" (section names ignore case).
bool ConfigurationExists(const kernel::Profile& profile, std::string_view name);

// Splits `text` at its last comma. The text after it, without the blanks around it, is the
// configuration when it names a stored one, is "<Auto>" or is empty (which means "<Auto>"); otherwise
// the comma belongs to the file name and the configuration is "<Auto>". A file without an extension
// takes ".grf" when that file exists (ignoring case: "plan" finds PLAN.GRF), else ".dbg" when that
// exists, else ".grf"; another extension than ".grf" or ".dbg" (any case) becomes ".dbg" when it begins
// with 'd' or 'D' and ".grf" otherwise. A relative path is made absolute against the working folder.
CDocumentPath ParseDocumentPath(std::string_view text, const kernel::Profile& profile,
                                CZEB_FileSystem& fs = CZEB_FileSystem::Current());

// The text of a path and a configuration: "path, configuration".
std::string JoinDocumentPath(std::string_view path, std::string_view configuration);
