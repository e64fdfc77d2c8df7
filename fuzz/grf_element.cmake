tolvan_add_fuzzer(grf_element SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/grf_element.cpp LIBS VN_Doc)
