# The full-extent render and the first 1 % window at 10^4 to 4 * 10^6 elements: cost per element.
tolvan_add_benchmark(render_scaling SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/render_scaling.cpp
                     LIBS tolvan_sample_lib tolvan_sample_support vn_draw Tolvan_config vn_draw_testing)
