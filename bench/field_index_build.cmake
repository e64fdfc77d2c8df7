# Filling a field index of the records file through the document, 100 000 and 1 000 000 records. The
# records come from the sample tools' writers; sources the sample library does not carry yet are added.
set(field_index_writer_sources ${CMAKE_SOURCE_DIR}/tools/sample/NgfWriter.cpp
                               ${CMAKE_SOURCE_DIR}/tools/sample/SchemaWriter.cpp
                               ${CMAKE_SOURCE_DIR}/tools/sample/SampleFiles.cpp
                               ${CMAKE_SOURCE_DIR}/tools/sample/AttributeWriter.cpp)
get_target_property(field_index_lib_sources tolvan_sample_lib SOURCES)
foreach(source IN LISTS field_index_writer_sources)
    if(NOT source IN_LIST field_index_lib_sources)
        list(APPEND field_index_bench_extra ${source})
    endif()
endforeach()
tolvan_add_benchmark(field_index_build SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/field_index_build.cpp
                     ${field_index_bench_extra} LIBS VN_Doc tolvan_sample_lib)
