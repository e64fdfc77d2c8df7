// Build-time generator of the string table: reads resources/strings/*.tsv and writes the C++ table.
// Usage: string_table_gen <output.cpp> <source.tsv>...   Exit status 1, with "file:line: reason" on
// standard error, for a malformed line, a character outside Windows-1252 or an id defined twice.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "StringTableSource.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: " << argv[0] << " <output.cpp> <source.tsv>...\n";
        return 2;
    }
    std::vector<kernel::string_table::SourceString> strings;
    std::string error;
    for (int i = 2; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        if (!in) {
            std::cerr << argv[i] << ": cannot be read\n";
            return 1;
        }
        std::ostringstream text;
        text << in.rdbuf();
        if (!kernel::string_table::ParseSource(text.str(), argv[i], strings, error)) {
            std::cerr << error << "\n";
            return 1;
        }
    }
    if (!kernel::string_table::SortAndCheck(strings, error)) {
        std::cerr << error << "\n";
        return 1;
    }
    // Write beside the target and rename, so that a failed run never leaves half a table.
    const std::string output = argv[1];
    const std::string temporary = output + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << kernel::string_table::GenerateTable(strings);
        if (!out.flush()) {
            std::cerr << temporary << ": cannot be written\n";
            return 1;
        }
    }
    if (std::rename(temporary.c_str(), output.c_str()) != 0) {
        std::cerr << output << ": cannot be replaced\n";
        return 1;
    }
    return 0;
}
