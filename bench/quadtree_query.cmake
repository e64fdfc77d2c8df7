# Boost.Geometry's R-tree (libboost-dev, header-only) is the peer the quadtree is measured against; the
# sample tools' quadtree writer builds the index.
find_package(Boost REQUIRED)
tolvan_add_benchmark(quadtree_query SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/quadtree_query.cpp
                     LIBS VN_Doc tolvan_sample_lib Boost::headers platform_kernel_testing)
