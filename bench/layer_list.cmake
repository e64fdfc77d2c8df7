# The layer page's lists over 65536 numbers with 10 000 names: Hide All, a refresh and the last screen
# read by names, from the row table against the layer set's n-th walk from row 1.
tolvan_add_benchmark(layer_list SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/layer_list.cpp LIBS Tolvan_shell)
