// Fuzz target of the records database schema loader: the first two bytes give the length of the table
// file, the rest of the input is split into the table file and the field file.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include "VN_Doc/VN_DbFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::size_t rest = size - 2;
    const std::size_t tableSize =
        (static_cast<std::size_t>(data[0]) | (static_cast<std::size_t>(data[1]) << 8)) % (rest + 1);
    const std::span<const std::uint8_t> tableFile(data + 2, tableSize);
    const std::span<const std::uint8_t> fieldFile(data + 2 + tableSize, rest - tableSize);

    VN_DbFormat format;
    const vn_ret rc = format.LoadFromBytes(tableFile, fieldFile);
    if (rc != vn_ret::Success && (format.IsLoaded() || format.GetTableCount() != 0)) std::abort();
    std::size_t total = 0;
    for (const auto& [id, table] : format) {
        total += std::strlen(table.GetName());
        for (std::uint32_t n = 0; n <= table.GetFieldCount() + 1; ++n) {
            const VN_FieldDef& def = table.GetField(n);
            total += std::strlen(def.GetName()) + std::strlen(def.GetDisplayTemplate());
            total += static_cast<std::size_t>(table.GetFieldOffset(n) + table.GetFieldLength(n));
            if (table.HasField(n) && table.GetFieldName(n) == nullptr) std::abort();
        }
        for (const auto& [code, link] : table.LinkFields())
            total += std::strlen(link.GetName()) + code;
    }
    const VN_DbFormat copy(format);
    if (copy.GetTableCount() != format.GetTableCount() || copy.IsLoaded() != format.IsLoaded()) std::abort();
    return static_cast<int>(total & 0);
}
