// The kernel layer's case and code-page conversions laid out as byte tables, for the per-byte loops of
// CZEB_String (comparison, search, case changes).
#include "CZEB_CaseTables.h"

#include "kernel/AnsiCase.h"
#include "kernel/CodePage.h"

namespace {

struct Tables {
    unsigned char upper[256];
    unsigned char lower[256];
    unsigned char oemToAnsi[256];
    unsigned char ansiToOem[256];
    Tables() {
        for (int i = 0; i < 256; ++i) {
            const auto c = static_cast<unsigned char>(i);
            upper[i] = kernel::AnsiToUpper(c);
            lower[i] = kernel::AnsiToLower(c);
            oemToAnsi[i] = kernel::OemToAnsiChar(c);
            ansiToOem[i] = kernel::AnsiToOemChar(c);
        }
    }
};

const Tables& Get() {
    static const Tables tables;  // thread-safe first use
    return tables;
}

}  // namespace

namespace CZEB_CaseTables {

const unsigned char (&Upper())[256] {
    return Get().upper;
}
const unsigned char (&Lower())[256] {
    return Get().lower;
}
const unsigned char (&OemToAnsi())[256] {
    return Get().oemToAnsi;
}
const unsigned char (&AnsiToOem())[256] {
    return Get().ansiToOem;
}

}  // namespace CZEB_CaseTables
