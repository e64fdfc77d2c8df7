tolvan_add_fuzzer(query_expression SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/query_expression.cpp LIBS Tolvan_query)
