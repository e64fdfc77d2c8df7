tolvan_add_fuzzer(browser_file SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/browser_file.cpp LIBS Tolvan_query_testing)
