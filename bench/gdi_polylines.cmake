# The GDI device's polyline front end on the recorded polylines of a whole frame.
tolvan_add_benchmark(gdi_polylines SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/gdi_polylines.cpp
                     LIBS tolvan_sample_lib tolvan_sample_support vn_draw Tolvan_config platform_kernel_testing)
