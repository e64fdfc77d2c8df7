tolvan_add_fuzzer(property_archive SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/property_archive.cpp LIBS TolvanCore)
