# 1-pixel and wide polylines into a 1920 x 1080 image: the 8-bit raster against cairo, QPainter and AGG.
find_package(Qt6 REQUIRED COMPONENTS Gui)
find_package(PkgConfig REQUIRED)
pkg_check_modules(TOLVAN_CAIRO REQUIRED IMPORTED_TARGET cairo)
pkg_check_modules(TOLVAN_AGG REQUIRED IMPORTED_TARGET libagg)
tolvan_add_benchmark(raster_lines SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/raster_lines.cpp
                     LIBS platform_gdi Qt6::Gui PkgConfig::TOLVAN_CAIRO PkgConfig::TOLVAN_AGG)
