// Writes the whole sample folder: the sets first, then the support files and the profile that names
// both.
#include "SampleBundle.h"

#include "QueryWriter.h"
#include "TolvanCore/CZEB_FilePaths.h"
#include "vn_support/CFontTable.h"
#include "vn_support/CLineStyleTable.h"
#include "vn_support/CQuickSymbolTable.h"
#include "vn_support/CSymbolFile.h"

namespace tolvan_sample {

// Runs the sample writers in the order their inputs require and, separately, loads the support
// files into a device. The sets come first because the profile needs the drawing and schema paths
// from their report; the support files come next because the profile lists them; the queries take
// their folder and schema from the profile. The steps read earlier results through out, which is
// the caller's report or a local one. The first failure ends the call, and nothing already written
// is removed.
vn_ret WriteSampleBundle(const SampleOptions& options, SampleBundleReport* report, std::string* error) {
    SampleBundleReport local;
    SampleBundleReport& out = report != nullptr ? *report : local;
    if (const vn_ret rc = WriteSampleSet(options, &out.sets, error); rc != vn_ret::Success) return rc;
    // The profile names files by absolute path so that it serves from any working folder.
    const auto absolute = [](const std::string& path) {
        // An empty result means that no full path could be made, and the path is then used as it
        // was given.
        const std::string full = CZEB_FullPath(path);
        return full.empty() ? path : full;
    };
    const std::string dir = absolute(options.outDir);
    if (const vn_ret rc = WriteSupportFiles({dir}, &out.files, error); rc != vn_ret::Success) return rc;
    out.iniPath = options.outDir + "/Tolvan.ini";
    const SampleProfileOptions profile{out.iniPath, out.sets.graphicsPath,
                                       absolute(out.sets.schemaBase + ".fmt"), out.files, dir};
    if (const vn_ret rc = WriteSampleProfile(profile, error); rc != vn_ret::Success) return rc;
    return WriteSampleQueries({profile.documentDir, profile.dbFormatPath}, &out.queryPaths, error);
}

vn_ret DefineSupportFiles(const SupportFileSet& files, CDrawDevice* device, std::string* error) {
    // Passes the code through unchanged, so a caller can test it and return rc itself.
    const auto check = [&](vn_ret rc, const std::string& path) {
        if (rc != vn_ret::Success && error != nullptr) *error = "cannot define " + path;
        return rc;
    };
    CFontTable fonts;
    vn_ret rc = fonts.SetFile(files.fontList.c_str());
    // Define runs only if the file was accepted. Otherwise rc keeps the first failure, and the
    // message names the same file in either case.
    if (rc == vn_ret::Success) rc = fonts.Define(device);
    if (check(rc, files.fontList) != vn_ret::Success) return rc;
    CLineStyleTable styles;
    rc = styles.SetFile(files.lineStyles.c_str());
    if (rc == vn_ret::Success) rc = styles.Define(device);
    if (check(rc, files.lineStyles) != vn_ret::Success) return rc;
    CQuickSymbolTable quick;
    rc = quick.SetFile(files.quickSymbols.c_str());
    if (rc == vn_ret::Success) rc = quick.Define(device);
    if (check(rc, files.quickSymbols) != vn_ret::Success) return rc;
    CSymbolFile symbols;
    rc = symbols.Open(files.symbols.c_str());
    if (rc == vn_ret::Success) rc = symbols.Define(device);
    return check(rc, files.symbols);
}

}  // namespace tolvan_sample
