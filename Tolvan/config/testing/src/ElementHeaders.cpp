// Test builders of stored element headers.
#include "config_testing/ElementHeaders.h"

namespace tolvan_testing {

StoredHeader Encode(const GrfElementHeader& header) {
    // The array is zeroed first, so no byte starts indeterminate.
    StoredHeader bytes{};
    VN_GrFormat::EncodeHeader(header, bytes);
    return bytes;
}

GrfElementHeader PlainLine() {
    // Fields not set here keep the defaults of GrfElementHeader.
    GrfElementHeader h;
    h.graphicType = VN_GrFormat::kTypeLine;
    h.level = 10;
    h.fcode = 20;
    h.byteCount = 14;
    h.grNumber = 4096;
    return h;
}

}  // namespace tolvan_testing
