tolvan_add_fuzzer(layer_archive SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/layer_archive.cpp LIBS VN_Doc)
