// tolvan-sample: writes the synthetic sample data (a utility network drawing set, a records database set
// with its schema, two redline overlays), its support files, the sample profile Tolvan.ini and two query
// files into a folder.
//   tolvan-sample [--out DIR] [--elements N] [--seed S]
// The arguments arrive in UTF-8, as every Linux program receives them; the folder name becomes ANSI here,
// once, because every path inside the system is ANSI.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "SampleBundle.h"
#include "kernel/CodePage.h"

namespace {

// Accepts decimal digits only and leaves out unchanged on failure. The first character is checked
// because strtoull would skip leading blanks and take a sign, turning "-1" into
// 18446744073709551615. Zero is accepted.
bool ParseCount(const QString& value, uint64_t& out) {
    const std::string text = value.toStdString();
    if (text.empty() || text[0] < '0' || text[0] > '9') return false;
    char* end = nullptr;
    // strtoull reports a number beyond its range only through errno, which it does not clear on
    // success, so a value left by an earlier call would look like an overflow.
    errno = 0;
    const unsigned long long parsed = std::strtoull(text.c_str(), &end, 10);
    // end points at the first character not used: for "12x" that is the 'x', and the value is
    // refused instead of being read as 12.
    if (errno != 0 || *end != '\0') return false;
    out = parsed;
    return true;
}

// Bad arguments end the program with code 2 and the help text on stderr; a failure while writing
// the set ends it with 1, so a script can tell the two apart.
int Refuse(const QCommandLineParser& parser, const std::string& why) {
    std::fprintf(stderr, "tolvan-sample: %s\n\n%s", why.c_str(), parser.helpText().toStdString().c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tolvan-sample"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Writes the sample drawing and records sets, their support files and the sample profile."));
    parser.addHelpOption();
    const QCommandLineOption out(
        QStringLiteral("out"),
        QStringLiteral("Folder of the set (default: sample); DIR/plan.grf is the drawing. "
                       "Its name must have a Windows-1252 form."),
        QStringLiteral("DIR"), QStringLiteral("sample"));
    const QCommandLineOption elements(QStringLiteral("elements"),
                                      QStringLiteral("Graphic elements of the drawing (default: 50000)."),
                                      QStringLiteral("N"), QStringLiteral("50000"));
    const QCommandLineOption seed(
        QStringLiteral("seed"),
        QStringLiteral("Seed of the synthetic network (default: 1); same seed, same bytes."),
        QStringLiteral("S"), QStringLiteral("1"));
    parser.addOptions({out, elements, seed});
    // parse() only reports errors, where process() would print and exit by itself; that keeps the
    // exit code with Refuse, and it is why the help option is handled by hand below. An unknown
    // option is refused even when --help is given too.
    if (!parser.parse(QCoreApplication::arguments())) return Refuse(parser, parser.errorText().toStdString());
    if (parser.isSet(QStringLiteral("help"))) {
        std::fputs(parser.helpText().toStdString().c_str(), stdout);
        return 0;
    }
    // The program takes options only. A folder given without --out would otherwise be ignored and
    // the set would land in the default folder.
    if (!parser.positionalArguments().isEmpty())
        return Refuse(parser,
                      "unexpected argument '" + parser.positionalArguments().first().toStdString() + "'");

    tolvan_sample::SampleOptions options;
    // The UTF-8 spelling is kept beside the converted one because the refusal has to show the name
    // as it was typed. A name with an "é" converts; one in Cyrillic letters has no Windows-1252
    // form and ends the program before anything is written.
    const std::string outUtf8 = parser.value(out).toStdString();
    if (!kernel::Utf8ToAnsiExact(outUtf8, options.outDir))
        return Refuse(parser, "the folder name '" + outUtf8 +
                                  "' has no Windows-1252 form; the sets cannot be named by it");
    // The defaults, 50000 elements and seed 1, are option texts and pass through the same parsing
    // as typed values.
    if (!ParseCount(parser.value(elements), options.elements))
        return Refuse(parser, "bad --elements '" + parser.value(elements).toStdString() + "'");
    if (!ParseCount(parser.value(seed), options.seed))
        return Refuse(parser, "bad --seed '" + parser.value(seed).toStdString() + "'");

    tolvan_sample::SampleBundleReport bundle;
    std::string error;
    // The error text holds ANSI paths like the rest of the system, so it is converted before it
    // reaches the terminal.
    if (const vn_ret rc = tolvan_sample::WriteSampleBundle(options, &bundle, &error); rc != vn_ret::Success) {
        std::fprintf(stderr, "tolvan-sample: %s (code %u)\n", kernel::AnsiToUtf8(error).c_str(), VN_Code(rc));
        return 1;
    }
    // What the program prints is UTF-8 again, as the terminal expects.
    const auto shown = [](const std::string& ansi) { return kernel::AnsiToUtf8(ansi); };
    const tolvan_sample::SampleSetReport& report = bundle.sets;
    const tolvan_sample::SupportFileSet& files = bundle.files;
    // The casts make the arguments fit %llu whichever 64-bit type the counters have. The temporary
    // string behind c_str() lives until the printf call has ended. The record count is the sum of
    // the four kinds: transformers, poles, customers and cables.
    const auto printSet = [&](const tolvan_sample::SampleFileSet& set) {
        std::printf(
            "%s: %llu elements (%llu deleted, %llu relocated), %u bytes; %u records; quadtree of %u "
            "buckets; %u fence names indexed\n",
            shown(set.graphicsPath).c_str(), static_cast<unsigned long long>(set.graphics.elements),
            static_cast<unsigned long long>(set.graphics.deleted),
            static_cast<unsigned long long>(set.graphics.relocated), set.graphics.fileSize,
            set.records.transformers + set.records.poles + set.records.customers + set.records.cables,
            set.quadtree.buckets, set.fenceNames);
    };
    printSet(report.drawing);
    printSet(report.database);
    // The report holds the schema's base name without an extension; the two files are named by
    // adding one each.
    const std::string schema = shown(report.schemaBase);
    std::printf("%s.idx, %s.fmt: the records schema\n", schema.c_str(), schema.c_str());
    // overlayPaths and overlays run in parallel: entry k of both describes the same overlay, so
    // they must have the same length.
    for (size_t k = 0; k < report.overlayPaths.size(); ++k)
        std::printf("%s: redline overlay of %u elements\n", shown(report.overlayPaths[k]).c_str(),
                    report.overlays[k].elements);
    // Only the paths a configuration names are listed; the files read beside them, such as
    // styles.stx, quick.qsx and symbols.idx, are not.
    std::printf("%s, %s, %s, %s, %s: the support files (%s)\n", shown(files.fontList).c_str(),
                shown(files.lineStyles).c_str(), shown(files.quickSymbols).c_str(),
                shown(files.symbols).c_str(), shown(files.layerNames).c_str(),
                files.hersheyFonts ? "Hershey fonts" : "built-in glyphs");
    std::printf("%s: the sample profile\n", shown(bundle.iniPath).c_str());
    for (const std::string& query : bundle.queryPaths)
        std::printf("%s: a query\n", shown(query).c_str());
    return 0;
}
