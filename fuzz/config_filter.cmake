tolvan_add_fuzzer(config_filter SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/config_filter.cpp LIBS Tolvan_config)
