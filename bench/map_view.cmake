# The map view at 1920 x 1080 on generated samples: the open to the first complete picture (analysis
# cached, and not), a zoom redraw, each beside the bare render of the same window.
tolvan_add_benchmark(map_view QT SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/map_view.cpp
                     LIBS Tolvan_mapview Tolvan_mapview_testing)
