tolvan_add_fuzzer(document_set SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/document_set.cpp LIBS VN_Doc VN_Doc_testing)
