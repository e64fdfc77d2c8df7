// Test builders of stored element headers for the configuration's filters, written with the element
// format codec so the bytes are those a graphics file holds.
#pragma once

#include <array>
#include <cstdint>

#include "VN_Doc/VN_GrFormat.h"

namespace tolvan_testing {

using StoredHeader = std::array<uint8_t, VN_GrFormat::kHeaderSize>;

// The stored bytes of a header.
StoredHeader Encode(const GrfElementHeader& header);

// A live line element on level 10, fcode 20, visible in every range, linked to no record.
GrfElementHeader PlainLine();

// Fluent changes of a header for tables of cases.
struct HeaderOf {
    GrfElementHeader h = PlainLine();
    HeaderOf& Flags(uint8_t f) {
        h.flags = f;
        return *this;
    }
    HeaderOf& Visibility(uint8_t v) {
        h.visibility = v;
        return *this;
    }
    HeaderOf& Type(uint8_t t) {
        h.graphicType = t;
        return *this;
    }
    HeaderOf& Level(int16_t l) {
        h.level = l;
        return *this;
    }
    HeaderOf& Fcode(int16_t f) {
        h.fcode = f;
        return *this;
    }
    HeaderOf& Ngr(uint32_t n) {
        h.ngrNumber = n;
        return *this;
    }
    operator GrfElementHeader() const { return h; }  // NOLINT(google-explicit-constructor)
};

}  // namespace tolvan_testing
