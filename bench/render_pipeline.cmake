# The document's full-extent render into the GDI device's 1920 x 1080 8-bit image against cairo
# (libcairo2-dev) and QPainter drawing the same polylines.
find_package(Qt6 REQUIRED COMPONENTS Gui)
find_package(PkgConfig REQUIRED)
pkg_check_modules(TOLVAN_CAIRO REQUIRED IMPORTED_TARGET cairo)
tolvan_add_benchmark(render_pipeline SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/render_pipeline.cpp
                     LIBS tolvan_sample_lib tolvan_sample_support vn_draw Tolvan_config platform_gdi_qt Qt6::Gui PkgConfig::TOLVAN_CAIRO
                          vn_draw_testing)
