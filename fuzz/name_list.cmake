tolvan_add_fuzzer(name_list SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/name_list.cpp LIBS vn_support)
