// The two stores the Find dialog and the Filter Records dialog share for the whole run of the program:
// the texts searched and the record types a database search leaves out. Neither is ever saved.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The application owns one CFindStores for its run and hands it to the Find / Goto bar. User-interface
// thread.
struct CFindStores {
    std::vector<std::string> history;   // the texts searched (ANSI), oldest first, without a size limit
    std::vector<int32_t> ignoredTypes;  // record type ids (table ids) the search skips; empty at start
};
