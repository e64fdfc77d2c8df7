// The one bridge between the program's ANSI texts (Windows-1252 bytes, as files, the profile and the
// string table hold them) and the QString of the user interface.
#pragma once

#include <QString>
#include <QStringView>

#include <string>
#include <string_view>

namespace ui {

// Every byte becomes its Windows-1252 character.
QString FromAnsi(std::string_view ansi);

// Every character becomes its Windows-1252 byte. A character the page lacks (Cyrillic, an emoji, a lone
// surrogate) becomes a similar ASCII character or '?', and `exact`, when given, is set false; otherwise
// it is set true.
std::string ToAnsi(QStringView text, bool* exact = nullptr);

// True when every character of `text` has a Windows-1252 form.
bool HasAnsiForm(QStringView text);

}  // namespace ui
