tolvan_add_fuzzer(document_connects SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/document_connects.cpp LIBS VN_Doc VN_Doc_testing)
