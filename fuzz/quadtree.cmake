tolvan_add_fuzzer(quadtree SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/quadtree.cpp LIBS VN_Doc)
