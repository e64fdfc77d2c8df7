# Filling a field index of the records file through the document, 100 000 and 1 000 000 records written
# by the sample tools.
tolvan_add_benchmark(field_index_build SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/field_index_build.cpp
                     LIBS VN_Doc tolvan_sample_lib platform_kernel_testing)
