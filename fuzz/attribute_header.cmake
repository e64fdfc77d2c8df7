tolvan_add_fuzzer(attribute_header SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/attribute_header.cpp LIBS VN_Doc)
