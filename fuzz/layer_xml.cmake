tolvan_add_fuzzer(layer_xml SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/layer_xml.cpp LIBS VN_Doc)
