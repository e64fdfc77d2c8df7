tolvan_add_fuzzer(stroke_table SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/stroke_table.cpp LIBS vn_support)
