// ANSI text to QString and back, through the fixed Windows-1252 table of platform/kernel.
#include "ui/AnsiText.h"

#include <QList>

#include "kernel/CodePage.h"

namespace ui {

QString FromAnsi(std::string_view ansi) {
    QString text;
    text.reserve(static_cast<qsizetype>(ansi.size()));
    for (const char byte : ansi) {
        text.append(QChar(static_cast<char16_t>(kernel::AnsiToUnicode(static_cast<unsigned char>(byte)))));
    }
    return text;
}

std::string ToAnsi(QStringView text, bool* exact) {
    std::string ansi;
    ansi.reserve(static_cast<size_t>(text.size()));
    bool allExact = true;
    for (const char32_t code : text.toUcs4()) {
        const int byte = kernel::UnicodeToAnsiExact(code);
        // toUcs4 turns a lone surrogate into U+FFFD, which the page lacks.
        if (byte < 0) allExact = false;
        ansi.push_back(static_cast<char>(byte >= 0 ? static_cast<unsigned char>(byte)
                                                   : kernel::UnicodeToAnsiBestFit(code)));
    }
    if (exact != nullptr) *exact = allExact;
    return ansi;
}

bool HasAnsiForm(QStringView text) {
    bool exact = true;
    (void)ToAnsi(text, &exact);
    return exact;
}

}  // namespace ui
