tolvan_add_fuzzer(palette_dib SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/palette_dib.cpp LIBS vn_device)
