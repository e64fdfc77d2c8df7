tolvan_add_fuzzer(graphics_file SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/graphics_file.cpp LIBS VN_Doc VN_Doc_testing)
