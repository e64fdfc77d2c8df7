# The map view's background find of a text found nowhere, from WM_FIND_REQUEST to the outcome, beside a
# memmem over the bytes of the same graphics and records files.
tolvan_add_benchmark(background_find QT SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/background_find.cpp
                     LIBS Tolvan_mapview Tolvan_mapview_testing)
