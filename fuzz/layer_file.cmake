tolvan_add_fuzzer(layer_file SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/layer_file.cpp LIBS Tolvan_config platform_kernel_testing)
