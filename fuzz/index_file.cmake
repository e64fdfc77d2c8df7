tolvan_add_fuzzer(index_file SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/index_file.cpp LIBS VN_Doc platform_kernel_testing)
