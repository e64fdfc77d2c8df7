# A full text search of the records file against a plain memmem scan of the same bytes; the records come
# from the sample tools.
tolvan_add_benchmark(ngf_search SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ngf_search.cpp LIBS VN_Doc tolvan_sample_lib platform_kernel_testing)
