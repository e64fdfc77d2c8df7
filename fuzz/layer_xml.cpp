// Fuzz target of the XML layer data import. Beyond not crashing: a refused import changes nothing, and
// what was imported exports into a document that imports back into an equal handler.
#include <cstdint>
#include <cstdlib>

#include "VN_Doc/VN_LayerHandler.h"
#include "VN_Doc/VN_LayerXml.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    pugi::xml_document doc;
    if (!VN_ParseLayerXml(data, size, doc)) return 0;
    for (const bool level : {true, false}) {
        VN_LayerHandler h;
        h.SetName(3, "before");
        const VN_LayerHandler before(h);
        if (!h.ImportXml(doc, level)) {
            if (h != before) std::abort();
            continue;
        }
        pugi::xml_document out;
        pugi::xml_node root = out.append_child("layer_info");
        if (!h.ExportXml(out, root, level)) std::abort();
        VN_LayerHandler back;
        if (!back.ImportXml(out, level) || back != h) std::abort();
    }
    return 0;
}
