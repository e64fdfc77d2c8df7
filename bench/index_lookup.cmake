# SQLite (libsqlite3-dev) is the peer the index file is measured against.
find_package(SQLite3 REQUIRED)
tolvan_add_benchmark(index_lookup SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/index_lookup.cpp LIBS VN_Doc SQLite::SQLite3 platform_kernel_testing)
