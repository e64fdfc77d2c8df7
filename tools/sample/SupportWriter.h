// The sample set's support files: stroke fonts with their font list, line styles, quick symbols, the
// symbol library of the network's symbols (pole, transformer, switch, customer) and the layer names
// file; and the sample profile whose configurations use them.
#pragma once

#include <cstdint>
#include <string>

#include "StrokeFontWriter.h"
#include "VN_Doc/VN_Result.h"

namespace tolvan_sample {

// Symbol numbers of the sample library; the network places 1 (poles) and 2 (transformers).
inline constexpr uint16_t kSymbolPole = 1;
inline constexpr uint16_t kSymbolTransformer = 2;
inline constexpr uint16_t kSymbolSwitch = 3;
inline constexpr uint16_t kSymbolCustomer = 4;

struct SupportOptions {
    std::string outDir = "sample";
    std::string hersheyDir = kHersheyFontDir;  // a folder without the fonts selects the built-in glyphs
};

// The paths written, as a configuration names them.
struct SupportFileSet {
    std::string fontList;       // <outDir>/fonts.idx, naming ROMAN, FUTURA, SCRIPT (files roman.fnt, ...)
    std::string lineStyles;     // <outDir>/styles.stl (+ styles.stx)
    std::string quickSymbols;   // <outDir>/quick.qsy (+ quick.qsx)
    std::string symbols;        // <outDir>/symbols.grf (+ symbols.idx)
    std::string layerNames;     // <outDir>/network.lyr
    bool hersheyFonts = false;  // false: the built-in glyphs stand in for every font
};

// Writes every support file into outDir (which must exist), replacing files of the same names, each
// all or nothing. Deterministic. Success or the first failing writer's code; error (optional) names
// the file.
vn_ret WriteSupportFiles(const SupportOptions& options, SupportFileSet* files = nullptr,
                         std::string* error = nullptr);

struct SampleProfileOptions {
    std::string iniPath;       // the INI file the QSettings profile reads
    std::string drawingPath;   // the sample drawing (its full path names its section, key "cfg")
    std::string dbFormatPath;  // the records schema ("<base>.fmt"), or empty
    SupportFileSet files;
    std::string documentDir;  // the configurations' document folder
};

// Writes the sample profile: configurations "Sample Network" (every support file), "Sample/Plain" (a
// name with a separator: no support files, black on white) and "Sample\Records" (the schema only), the
// names list, "check_ini_write", and the drawing's "cfg" naming "Sample Network". Also saves the layer
// names file through the configuration. Success, or WriteFailed.
vn_ret WriteSampleProfile(const SampleProfileOptions& options, std::string* error = nullptr);

}  // namespace tolvan_sample
