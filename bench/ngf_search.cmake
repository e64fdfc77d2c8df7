# A full text search of the records file against a plain memmem scan of the same bytes. The records come
# from the sample tools' writers; their sources are added here until the sample library carries them.
set(ngf_writer_sources ${CMAKE_SOURCE_DIR}/tools/sample/NgfWriter.cpp ${CMAKE_SOURCE_DIR}/tools/sample/SchemaWriter.cpp
                       ${CMAKE_SOURCE_DIR}/tools/sample/SampleFiles.cpp)
get_target_property(sample_lib_sources tolvan_sample_lib SOURCES)
foreach(source IN LISTS ngf_writer_sources)
    if(NOT source IN_LIST sample_lib_sources)
        list(APPEND ngf_bench_extra ${source})
    endif()
endforeach()
tolvan_add_benchmark(ngf_search SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ngf_search.cpp ${ngf_bench_extra}
                     LIBS VN_Doc tolvan_sample_lib)
