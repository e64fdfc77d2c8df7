// Fuzz target of the layer names file (the level archive, then the fcode archive): read from memory and
// through a configuration from a file. A file that read whole stores bytes that read back equal.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "config/CConfiguration.h"
#include "config/ConfigSupportData.h"
#include "kernel_testing/FileBytes.h"
#include "kernel_testing/TempFolder.h"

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

    const std::string path = tolvan_testing::ProcessTempFolder("fuzz_layer_file").Path("input.lyr");
    tolvan_testing::WriteFileBytes(path, std::span(data, size));
    CConfiguration config;
    config.LayerNamesFile = path.c_str();
    if (!config.LoadLayerFile() || config.LayerFileLoaded != 1) std::abort();
    return 0;
}
