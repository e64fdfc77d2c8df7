// Fuzz target of the layer names file (the level archive, then the fcode archive): read from memory and
// through a configuration from a file. A file that read whole stores bytes that read back equal.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "config/CConfiguration.h"
#include "config/ConfigSupportData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    VN_LayerHandler levels;
    VN_LayerHandler fcodes;
    if (CLayerFileCodec::Load(std::span(data, size), levels, fcodes) == 0) {
        const std::vector<uint8_t> again = CLayerFileCodec::Store(levels, fcodes);
        VN_LayerHandler levels2;
        VN_LayerHandler fcodes2;
        if (CLayerFileCodec::Load(again, levels2, fcodes2) != 0) std::abort();
        if (levels2 != levels || fcodes2 != fcodes) std::abort();
    }

    const std::string path = "/tmp/fuzz_layer_file_" + std::to_string(getpid()) + ".lyr";
    FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) return 0;
    const bool written = std::fwrite(data, 1, size, out) == size;
    if (std::fclose(out) != 0 || !written) return 0;
    CConfiguration config;
    config.LayerNamesFile = path.c_str();
    if (!config.LoadLayerFile() || config.LayerFileLoaded != 1) std::abort();
    std::remove(path.c_str());
    return 0;
}
