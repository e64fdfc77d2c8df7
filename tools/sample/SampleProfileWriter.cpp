// Writes the sample profile: configurations that use the sample support files, through the
// configuration's own profile writer into the INI file the QSettings profile reads.
#include "SupportWriter.h"
#include "TolvanCore/CZEB_FilePaths.h"
#include "TolvanCore/CZEB_FileSystem.h"
#include "config/CConfiguration.h"
#include "kernel/CodePage.h"
#include "kernel/Profile.h"
#include "ui/QSettingsProfile.h"

namespace tolvan_sample {

// Builds three configurations in memory, lets each one write itself through a single
// QSettings-backed profile, then adds the list of their names and, when a drawing path is given,
// that drawing's choice of configuration. One profile object carries every write, so a later step
// adds to what earlier ones stored. The first step that fails ends the run with WriteFailed and,
// if the caller passed an error string, a text naming that step.
vn_ret WriteSampleProfile(const SampleProfileOptions& options, std::string* error) {
    const auto fail = [&](const std::string& what) {
        if (error != nullptr) *error = "cannot write " + what + " into " + options.iniPath;
        return vn_ret::WriteFailed;
    };
    CZEB_FileSystem::Current().Remove(options.iniPath);  // the profile is written afresh
    ui::QSettingsProfile profile(kernel::AnsiToUtf8(options.iniPath));

    CConfiguration network;
    network.ConfigurationName = "Sample Network";
    network.SymbolFile = options.files.symbols.c_str();
    network.QuickSymbolFile = options.files.quickSymbols.c_str();
    network.LineStyleFile = options.files.lineStyles.c_str();
    network.FontFile = options.files.fontList.c_str();
    network.LayerNamesFile = options.files.layerNames.c_str();
    network.DatabaseFormatFile = options.dbFormatPath.c_str();
    network.DefaultDocDir = options.documentDir.c_str();
    network.RedlineDocDir = options.documentDir.c_str();
    network.QueryDocDir = options.documentDir.c_str();
    // Both loads take no arguments, so the file members above have to be set first.
    network.LoadLayerFile();
    network.LoadDbFormat();

    CConfiguration plain;
    plain.ConfigurationName = "Sample/Plain";
    plain.ColorSet = 1;
    plain.RenderStyle = 0;

    CConfiguration records;
    records.ConfigurationName = "Sample\\Records";
    records.DatabaseFormatFile = options.dbFormatPath.c_str();
    records.LoadDbFormat();

    // The loop stops at the first configuration that cannot be written, so the name list below is
    // written only when all three succeeded.
    for (CConfiguration* config : {&network, &plain, &records})
        if (!config->WriteProfile(profile)) return fail(config->ConfigurationName.GetString());
    const std::string application = "Tolvan";
    // These strings must match the ConfigurationName values above character for character, the
    // single backslash in the third included.
    if (!kernel::WriteProfileList(profile, application, "Configuration Names",
                                  {"Sample Network", "Sample/Plain", "Sample\\Records"}) ||
        !profile.WriteInt(application, "check_ini_write", 1))
        return fail("the configuration names");
    if (!options.drawingPath.empty() &&
        !profile.WriteString(CZEB_FullPath(options.drawingPath), "cfg", "Sample Network"))
        return fail("the drawing's configuration");
    // Success depends on this last call too, not just on the writes accepted before it.
    if (!profile.Sync()) return fail("the profile");
    return vn_ret::Success;
}

}  // namespace tolvan_sample
