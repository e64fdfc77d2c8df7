// The program's string table: every user-visible text by its resource id, in English and French. The
// table is generated at build time from resources/strings/*.tsv (one file per layer); texts are bytes of
// the ANSI code page (Windows-1252), like every other text of the program.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kernel {

enum class ResourceLanguage { English, French };

// The language the environment asks for: the first set of LC_ALL, LC_MESSAGES and LANG (the POSIX
// order) decides; a value starting with "fr" gives French, anything else (or nothing) English.
ResourceLanguage LanguageFromEnvironment();

// The language LoadResString uses. Until SetResourceLanguage is called it is LanguageFromEnvironment(),
// read once at the first use. Thread-safe; set it at start-up (or in a test) before texts are loaded.
ResourceLanguage GetResourceLanguage();
void SetResourceLanguage(ResourceLanguage language);

// The text of string `id` in the language in use; a French text that is not in the table falls back to
// the English one. An id without a string gives "". The returned text is a copy.
std::string LoadResString(uint32_t id);

// The same for an explicit language. The view stays valid for the life of the program.
std::string_view FindResString(uint32_t id, ResourceLanguage language);

}  // namespace kernel
