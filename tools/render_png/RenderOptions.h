// The command line of tolvan-render (a developer tool), read with QCommandLineParser. The arguments are
// UTF-8; the paths that enter the system (the drawing, the support folder) become ANSI here, once, and
// an argument with no Windows-1252 form is refused by name. The picture's path stays Unicode: Qt
// writes it.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <string>

#include "vn_device/CBox.h"

struct RenderOptions {
    std::string drawing;  // ANSI: the graphics file, or its path without extension
    QString out;          // the PNG to write
    int32_t width = 800;  // device pixels, each 1..gdi::Dib8::kMaxSide
    int32_t height = 600;
    std::optional<CBox> window;  // world units; default: the drawing's extent
    int repeat = 1;              // 1..100000
    bool thread = false;
    bool all = false;
    std::string support;  // ANSI: folder of the sample support files; empty: none
    // The configuration a map view would draw with: `configuration` (ANSI) read from the INI file
    // `profile` (both or neither); empty: the default configuration.
    QString profile;
    std::string configuration;
    std::optional<int32_t> scale;  // the display scale the filter tests; default: the frame's own
};

// What the command line asks for: options to run with, or a text and the exit code to end with (0
// after the help text, which goes to standard output; 2 after a refusal, for standard error).
struct RenderCommandLine {
    std::optional<RenderOptions> options;
    std::string text;  // UTF-8
    int exitCode = 0;
};

// `arguments` are the program's, its name first, decoded from UTF-8.
RenderCommandLine ParseRenderCommandLine(const QStringList& arguments);

// The arguments of main as UTF-8 (whatever the process locale says).
QStringList Utf8Arguments(int argc, char** argv);
