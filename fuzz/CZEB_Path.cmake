tolvan_add_fuzzer(CZEB_Path SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/CZEB_Path.cpp LIBS TolvanCore)
