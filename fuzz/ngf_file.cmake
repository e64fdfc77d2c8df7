tolvan_add_fuzzer(ngf_file SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/ngf_file.cpp LIBS VN_Doc VN_Doc_testing)
