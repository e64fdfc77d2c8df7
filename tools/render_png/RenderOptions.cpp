// The command line of tolvan-render: its options, their checks and the one conversion of its paths to
// ANSI.
#include "RenderOptions.h"

#include <QByteArray>
#include <QCommandLineOption>
#include <QCommandLineParser>

#include <string_view>
#include <vector>

#include "gdi/Dib8.h"
#include "kernel/CodePage.h"

namespace {

// Turns the program's arguments into either a filled RenderOptions or a text to print with an exit
// code. Utf8Arguments decodes argv, and ParseRenderCommandLine lets Qt split the options, then
// checks them one after another and stops at the first fault. Numbers and ToAnsi do the checks on
// values, returning a failure that the parser wraps in a refusal. The drawing, support folder and
// configuration name become ANSI here, while the output and profile paths stay QStrings.
constexpr int kMaxRepeat = 100000;
// Both limits are held in 64 bits so that Numbers compares before anything is narrowed: 3000000000
// is refused instead of wrapping to a negative int32_t.
constexpr int64_t kMinInt32 = INT32_MIN;
constexpr int64_t kMaxInt32 = INT32_MAX;

std::string Utf8(const QString& text) {
    return text.toUtf8().toStdString();
}

// `count` whole decimal numbers (C locale) separated by `separator`, each within [low, high].
std::optional<std::vector<int64_t>> Numbers(const QString& text, QChar separator, qsizetype count,
                                            int64_t low, int64_t high) {
    const QStringList parts = text.split(separator);
    // split keeps empty parts and matches case, so "800x600x1" gives three parts and "800X600"
    // one, and both fail here. "800x" gives two and fails below, as its empty part is no number.
    if (parts.size() != count) return std::nullopt;
    std::vector<int64_t> values;
    for (const QString& part : parts) {
        bool ok = false;
        const qlonglong value = part.toLongLong(&ok);
        // toLongLong skips white space around a number, so the trimmed comparison is what refuses
        // "800x 600". A number too long for 64 bits clears ok.
        if (!ok || part.trimmed() != part || value < low || value > high) return std::nullopt;
        values.push_back(value);
    }
    return values;
}

// The ANSI form of a path argument; false, with a refusal that names the argument, when one of its
// characters has no Windows-1252 form (a best fit would name another file).
bool ToAnsi(const QString& value, const char* what, std::string& ansi, std::string& refusal) {
    // The bytes need a named variable because the string_view below only borrows them, and the
    // refusal quotes them again.
    const QByteArray utf8 = value.toUtf8();
    if (kernel::Utf8ToAnsiExact(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())), ansi))
        return true;
    refusal = std::string(what) + " \"" + utf8.toStdString() +
              "\" has a character with no Windows-1252 form, and Tolvan's file names are Windows-1252";
    return false;
}

}  // namespace

// Decodes as UTF-8 whatever the locale. Invalid bytes become U+FFFD, which has no Windows-1252
// form, so ToAnsi refuses a name holding them. The program name stays first in the list, where
// QCommandLineParser::parse expects it.
QStringList Utf8Arguments(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.push_back(QString::fromUtf8(argv[i]));
    return arguments;
}

// On success the result holds options, no text and code 0; for help it holds no options, the usage
// text and code 0; for a refusal no options, the reason with the usage, and code 2. Nothing is
// printed here.
RenderCommandLine ParseRenderCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Draws a world window of a drawing file set through the GDI device (the default configuration's\n"
        "filter and palette, or a stored one's as a map view applies it) and writes the 8-bit image as a "
        "PNG.");
    parser.addPositionalArgument("DRAWING", "The drawing's graphics file (or its path without extension).");
    // Help is an ordinary option, so the caller gets its text back like any other result.
    const QCommandLineOption help({"h", "help"}, "Shows this text.");
    const QCommandLineOption out("out", "The picture: the 8-bit image through its colour table.", "FILE.png");
    const QCommandLineOption size("size", "Image size in pixels (default 800x600, each 1..32767).", "WxH");
    const QCommandLineOption window("window", "World rectangle to show (default: the drawing's extent).",
                                    "X1,Y1,X2,Y2");
    const QCommandLineOption repeat("repeat", "Render N times and print the times (default 1).", "N");
    const QCommandLineOption thread("thread", "Render on a view's render thread.");
    const QCommandLineOption all("all", "Draw every element (default: the default configuration's filter).");
    const QCommandLineOption support(
        "support", "Load the sample support files of DIR (fonts, line styles, symbols).", "DIR");
    const QCommandLineOption profile("profile", "Read the configuration from this INI profile.", "INI");
    const QCommandLineOption config("config",
                                    "Draw as a map view under this configuration (needs --profile).", "NAME");
    const QCommandLineOption scale("scale", "The display scale 1:N the filter tests (default: the frame's).",
                                   "N");
    parser.addOptions({help, out, size, window, repeat, thread, all, support, profile, config, scale});

    // The help text without an application object names the program generically.
    const std::string usage =
        Utf8(parser.helpText().replace("<executable_name>", "tolvan-render", Qt::CaseSensitive));
    // Captures usage by reference, so it must be defined after it, and usage in turn after
    // addOptions, or the help text would lack the options.
    const auto refuse = [&](const std::string& why) {
        return RenderCommandLine{std::nullopt, "tolvan-render: " + why + "\n\n" + usage, 2};
    };

    // parse reports unknown options and missing values through errorText, whereas process would
    // print and exit by itself.
    if (!parser.parse(arguments)) return refuse(Utf8(parser.errorText()));
    // Tested before the drawing and --out are required, so --help works alone; an unknown option
    // beside it is still refused above.
    if (parser.isSet(help)) return {std::nullopt, usage, 0};
    const QStringList drawings = parser.positionalArguments();
    if (drawings.size() != 1) return refuse("one drawing is needed");
    // "--out=" counts as set but has an empty value, hence the second test.
    if (!parser.isSet(out) || parser.value(out).isEmpty()) return refuse("--out is needed");

    RenderOptions options;
    std::string refusal;
    // ToAnsi writes straight into options. A refusal returns without them, so a half-filled set
    // never reaches the caller.
    if (!ToAnsi(drawings.front(), "the drawing", options.drawing, refusal)) return refuse(refusal);
    if (parser.isSet(support) &&
        !ToAnsi(parser.value(support), "the support folder", options.support, refusal))
        return refuse(refusal);
    options.out = parser.value(out);
    if (parser.isSet(size)) {
        // The message below spells out the bound as 32767 and has to follow kMaxSide if that
        // changes. "1024x768" gives width 1024 and height 768; an absent --size leaves the
        // defaults of RenderOptions.
        const auto wh = Numbers(parser.value(size), 'x', 2, 1, gdi::Dib8::kMaxSide);
        if (!wh) return refuse("--size wants WxH, each 1..32767, not \"" + Utf8(parser.value(size)) + "\"");
        options.width = static_cast<int32_t>((*wh)[0]);
        options.height = static_cast<int32_t>((*wh)[1]);
    }
    if (parser.isSet(window)) {
        // Negative coordinates are allowed, as in "-100,-50,100,50". The range check makes the
        // four narrowing casts below lossless.
        const auto box = Numbers(parser.value(window), ',', 4, kMinInt32, kMaxInt32);
        if (!box)
            return refuse("--window wants X1,Y1,X2,Y2 in 32 bits, not \"" + Utf8(parser.value(window)) +
                          "\"");
        options.window = CBox(static_cast<int32_t>((*box)[0]), static_cast<int32_t>((*box)[1]),
                              static_cast<int32_t>((*box)[2]), static_cast<int32_t>((*box)[3]));
    }
    if (parser.isSet(repeat)) {
        // With a count of one, the comma serves only to refuse lists: "5,6" splits into two parts
        // and fails.
        const auto n = Numbers(parser.value(repeat), ',', 1, 1, kMaxRepeat);
        if (!n) return refuse("--repeat wants 1..100000, not \"" + Utf8(parser.value(repeat)) + "\"");
        options.repeat = static_cast<int>((*n)[0]);
    }
    // Unequal means exactly one of the two was given. Past this line, testing config alone is
    // enough to know that profile is set too.
    if (parser.isSet(profile) != parser.isSet(config)) return refuse("--profile and --config go together");
    if (parser.isSet(config)) {
        options.profile = parser.value(profile);
        if (!ToAnsi(parser.value(config), "the configuration", options.configuration, refusal))
            return refuse(refusal);
    }
    if (parser.isSet(scale)) {
        // Zero is accepted here, unlike for --size and --repeat.
        const auto n = Numbers(parser.value(scale), ',', 1, 0, kMaxInt32);
        if (!n) return refuse("--scale wants 0..2147483647, not \"" + Utf8(parser.value(scale)) + "\"");
        options.scale = static_cast<int32_t>((*n)[0]);
    }
    options.thread = parser.isSet(thread);
    options.all = parser.isSet(all);
    return {std::move(options), {}, 0};
}
