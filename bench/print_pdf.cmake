# A generated drawing fitted on one A3 page and printed to PDF, against the same region drawn into an
# image of the A3 page at 150 dpi on the GDI device.
tolvan_add_benchmark(print_pdf SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/print_pdf.cpp
                     LIBS Tolvan_mapview tolvan_sample_lib tolvan_sample_support vn_draw_testing)
