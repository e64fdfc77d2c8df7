tolvan_add_benchmark(grf_decode SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/grf_decode.cpp LIBS VN_Doc)
