# The search of a query run against SQLite (libsqlite3-dev) on 100 000 and 1 000 000 generated records.
find_package(SQLite3 REQUIRED)
tolvan_add_benchmark(query_run SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/query_run.cpp
                     LIBS Tolvan_query tolvan_sample_lib SQLite::SQLite3 platform_kernel_testing)
