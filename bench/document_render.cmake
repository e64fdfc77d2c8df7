# Area rendering of a generated drawing set through the document, against a plain byte pass. The sample
# tools' quadtree and attribute writers build the set; their sources are added here until the sample
# library carries them.
set(document_bench_writers ${CMAKE_SOURCE_DIR}/tools/sample/QuadtreeWriter.cpp
                           ${CMAKE_SOURCE_DIR}/tools/sample/AttributeWriter.cpp
                           ${CMAKE_SOURCE_DIR}/tools/sample/SampleFiles.cpp)
get_target_property(document_bench_lib_sources tolvan_sample_lib SOURCES)
foreach(source IN LISTS document_bench_writers)
    if(NOT source IN_LIST document_bench_lib_sources)
        list(APPEND document_bench_extra ${source})
    endif()
endforeach()
tolvan_add_benchmark(document_render SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/document_render.cpp ${document_bench_extra}
                     LIBS tolvan_sample_lib VN_Doc)
