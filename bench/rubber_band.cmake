# Rubber bands at 1920 x 1080: one move of a 150-point polyline band in a map view, beside QPainter
# drawing the same polyline onto an RGB32 image.
tolvan_add_benchmark(rubber_band QT SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/rubber_band.cpp
                     LIBS Tolvan_mapview Tolvan_mapview_testing)
