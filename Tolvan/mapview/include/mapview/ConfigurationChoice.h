// How a map view chooses and reads its configuration at its first update: the one the document names,
// or for "<Auto>" the one stored for the drawing's records database, else the drawing's "cfg" value,
// else the one the user picks; and the title of the document that shows the choice.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class CConfiguration;
namespace kernel {
class Profile;
}

struct CConfigurationSource {
    std::string name;         // ANSI: the document's configuration, a stored name or "<Auto>"
    uint32_t dbFormatId = 0;  // the database format id of the drawing's record file
    std::string drawingPath;  // ANSI: the drawing's path; its full path names the section of "cfg"
    // "Select Configuration": the name the user chose, nothing for Cancel. Empty: always Cancel.
    std::function<std::optional<std::string>()> select;
};

// "<Auto>" (string 33488) and "<Default Configuration>" (33490).
std::string AutoConfigurationText();
std::string DefaultConfigurationText();

// Reads the configuration `source` names from `profile` into `configuration` (a configuration at its
// defaults). "<Auto>" is matched exactly (another letter case is an ordinary name). For "<Auto>": the
// first stored configuration whose "DBFID" is the drawing's, else the drawing's "cfg" configuration when
// it can be read, else the one picked in "Select Configuration"; a picked one that cannot be read leaves
// the defaults under the name "<Default Configuration>". False when the user cancelled the pick or the
// named configuration cannot be read. User-interface thread.
bool ChooseConfiguration(CConfiguration& configuration, kernel::Profile& profile,
                         const CConfigurationSource& source);

// What a view does to a configuration it has read before it applies it: the default themes of both
// layer sets are applied. tolvan-render does the same, so that it draws what a view shows.
void PrepareViewConfiguration(CConfiguration& configuration);

// The title of a document under a configuration: the drawing's file name without folder and
// extension, a comma, a blank and the configuration's name.
std::string ViewDocumentTitle(const std::string& drawingPath, const std::string& configurationName);
