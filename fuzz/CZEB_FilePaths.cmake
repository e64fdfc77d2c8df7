tolvan_add_fuzzer(CZEB_FilePaths SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/CZEB_FilePaths.cpp LIBS TolvanCore)
