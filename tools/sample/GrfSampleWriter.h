// The sample set's graphics element file: the network's features written as elements with the system's
// own graphics file writer, followed by a few deletions and relocations as a drawing's history has them.
#pragma once

#include <cstdint>
#include <string>

#include "SampleNetwork.h"
#include "VN_Doc/VN_Result.h"

namespace tolvan_sample {

struct GrfSampleReport {
    uint64_t elements = 0;   // elements drawn from the network (each written once)
    uint64_t deleted = 0;    // of those, rewritten in place with the Delete Flag
    uint64_t relocated = 0;  // texts rewritten longer: appended anew, the old record marked Altered
    uint32_t fileSize = 0;
    uint32_t firstRelocatedGr = 0;  // the old Gr# of the first relocated text (0 when none)
    SampleExtent extent;            // world rectangle of the network
};

// Writes `elements` features of the network for `seed` to `path` (replacing the file). The first record
// is an ordinary element (a drawing, not an overlay: no signature element). Texts are given in the ANSI
// code page and stored in OEM. Deterministic: the same arguments write the same bytes. Success or the
// writer's code; OpenFailed when the file cannot be created.
vn_ret WriteSampleGraphics(const std::string& path, uint64_t elements, uint64_t seed,
                           GrfSampleReport* report = nullptr);

}  // namespace tolvan_sample
