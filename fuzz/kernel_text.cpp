// Fuzz target of the kernel's text readers: the string table source parser, the number parsers and
// the UTF-8 decoder must accept any bytes without a fault, a hang or an unbounded allocation.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "StringTableSource.h"
#include "kernel/AnsiCase.h"
#include "kernel/CodePage.h"
#include "kernel/NumberText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    std::vector<kernel::string_table::SourceString> strings;
    std::string error;
    if (kernel::string_table::ParseSource(bytes, "fuzz.tsv", strings, error) &&
        kernel::string_table::SortAndCheck(strings, error)) {
        (void)kernel::string_table::GenerateTable(strings);
    }

    const std::string text(bytes);  // NUL-terminated copy for the C-style readers
    const char* end = nullptr;
    const int32_t number = kernel::strtol(text.c_str(), &end, size > 0 ? data[0] % 37 : 10);
    (void)kernel::atol(text.c_str());
    const double real = kernel::atof(text.c_str());
    (void)kernel::_gcvt(real, size > 1 ? data[1] % 40 : 7);
    (void)kernel::FormatFixed(real, size > 2 ? data[2] : 2);
    (void)kernel::_ltoa(number, size > 3 ? data[3] % 40 : 10);

    const std::string ansi = kernel::Utf8ToAnsi(bytes);
    (void)kernel::AnsiToUtf8(ansi);
    (void)kernel::_stricmp(text.c_str(), ansi.c_str());
    (void)kernel::OemToAnsi(bytes);
    return 0;
}
