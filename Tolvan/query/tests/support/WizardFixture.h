// What the Query Wizard's tests share: a folder with a records format (a Pole table with the fields
// POLE_TYPE, HEIGHT and DEPTH, a Cable table), a query file preset as the wizard presets it, and
// readers of its keys.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kernel_testing/TempFolder.h"
#include "query/CQueryFile.h"

namespace wizard_testing {

inline constexpr std::int32_t kPoleTable = 10;
inline constexpr std::int32_t kCableTable = 20;

// Writes <folder>/records.idx and records.fmt; returns the ".fmt" path.
std::string WriteFormat(const tolvan_testing::TempFolder& folder);
// The same with empty tables of the given ids and names.
std::string WriteTables(const tolvan_testing::TempFolder& folder,
                        const std::vector<std::pair<std::uint16_t, std::string>>& tables);

// The presets of a new wizard over `defaultDir` and `dbf`.
void Preset(CQueryFile& query, const std::string& defaultDir, const std::string& dbf);

std::string Text(CQueryFile& query, const char* key);
bool Has(CQueryFile& query, const char* key);
std::int32_t Long(CQueryFile& query, const char* key);
std::vector<std::int32_t> Longs(CQueryFile& query, const char* key);
std::vector<std::string> Strings(CQueryFile& query, const char* key);

}  // namespace wizard_testing
