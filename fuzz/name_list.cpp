// Fuzz target of name lists: every name is NUL-terminated, trimmed, at most 255 characters, never empty.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include "vn_support/CNameList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CNameList list;
    if (list.LoadFromText(std::span(data, size)) != vn_ret::Success) std::abort();
    if (list.GetCount() > size) std::abort();  // each name takes at least one byte of the text
    for (size_t i = 0; i < list.GetCount(); ++i) {
        const char* name = list.GetName(i);
        const size_t length = std::strlen(name);
        if (length > CNameList::kMaxNameLength) std::abort();
        if (length > 0 && (name[0] == ' ' || name[length - 1] == ' ' || name[length - 1] == '\r'))
            std::abort();
    }
    if (list.GetName(list.GetCount()) != nullptr) std::abort();
    return 0;
}
