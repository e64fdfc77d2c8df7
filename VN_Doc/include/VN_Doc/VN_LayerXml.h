// Reading XML layer data safely: the one parse the layer data dialog and the tests use before
// VN_LayerHandler::ImportXml. The document object model is pugixml's.
#pragma once

#include <cstddef>

#include <pugixml.hpp>

// Parses size bytes of XML into doc (replacing its content). No DTD is processed and no external
// entity is ever loaded: a DOCTYPE is skipped, undeclared entity references stay literal text. The
// parse is iterative, so deeply nested input cannot exhaust the stack. False for malformed XML.
bool VN_ParseLayerXml(const void* data, size_t size, pugi::xml_document& doc);
