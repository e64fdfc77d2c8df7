# Boost.Geometry's R-tree (libboost-dev, header-only) is the peer the quadtree is measured against. The
# quadtree writer of the sample tools builds the index; its sources are added here until the sample
# library carries them.
find_package(Boost REQUIRED)
set(quadtree_writer_sources ${CMAKE_SOURCE_DIR}/tools/sample/QuadtreeWriter.cpp ${CMAKE_SOURCE_DIR}/tools/sample/SampleFiles.cpp)
get_target_property(sample_lib_sources tolvan_sample_lib SOURCES)
foreach(source IN LISTS quadtree_writer_sources)
    if(NOT source IN_LIST sample_lib_sources)
        list(APPEND quadtree_bench_extra ${source})
    endif()
endforeach()
tolvan_add_benchmark(quadtree_query SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/quadtree_query.cpp ${quadtree_bench_extra}
                     LIBS VN_Doc tolvan_sample_lib Boost::headers)
