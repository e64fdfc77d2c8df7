tolvan_add_fuzzer(db_schema SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/db_schema.cpp LIBS VN_Doc)
