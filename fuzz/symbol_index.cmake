tolvan_add_fuzzer(symbol_index SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/symbol_index.cpp LIBS vn_support platform_kernel_testing)
