tolvan_add_benchmark(grf_replay SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/grf_replay.cpp LIBS tolvan_sample_lib VN_Doc VN_Doc_testing)
