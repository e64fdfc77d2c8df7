tolvan_add_benchmark(device_geometry SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/device_geometry.cpp LIBS vn_device vn_device_testing)
