# The map view's pan and zoom step at 1920 x 1080 on generated samples, each beside the bare work of
# the same step without a view.
tolvan_add_benchmark(map_view_navigation QT SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/map_view_navigation.cpp
                     LIBS Tolvan_mapview Tolvan_mapview_testing)
