# tolvan-render: renders a world window of a drawing file set through the GDI device into a PNG, for
# golden-image tests and benchmarks. A developer tool; the product does not use it.
find_package(Qt6 REQUIRED COMPONENTS Gui)
add_executable(tolvan-render ${CMAKE_CURRENT_SOURCE_DIR}/render_png/main.cpp)
target_link_libraries(tolvan-render PRIVATE vn_draw Tolvan_config platform_gdi_qt tolvan_sample_support Qt6::Gui)
tolvan_apply_options(tolvan-render)

# A small generated set renders, and the render thread draws the same pixels as a direct render.
set(render_png_dir ${CMAKE_CURRENT_BINARY_DIR}/render-png)
add_test(NAME tolvan_render_sample
         COMMAND tolvan-sample --out ${render_png_dir} --elements 400 --seed 7)
set_tests_properties(tolvan_render_sample PROPERTIES FIXTURES_SETUP tolvan_render_set)
add_test(NAME tolvan_render_direct
         COMMAND tolvan-render ${render_png_dir}/plan.grf --out ${render_png_dir}/direct.png --size 320x240)
add_test(NAME tolvan_render_thread
         COMMAND tolvan-render ${render_png_dir}/plan.grf --out ${render_png_dir}/thread.png --size 320x240
                 --thread)
set_tests_properties(tolvan_render_direct tolvan_render_thread PROPERTIES
                     FIXTURES_REQUIRED tolvan_render_set FIXTURES_SETUP tolvan_render_pngs
                     ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
add_test(NAME tolvan_render_same_pixels
         COMMAND ${CMAKE_COMMAND} -E compare_files ${render_png_dir}/direct.png ${render_png_dir}/thread.png)
set_tests_properties(tolvan_render_same_pixels PROPERTIES FIXTURES_REQUIRED tolvan_render_pngs)

# With the sample's support files loaded, symbols, line styles and stroke texts draw too.
add_test(NAME tolvan_render_support
         COMMAND tolvan-render ${render_png_dir}/plan.grf --out ${render_png_dir}/support.png --size 320x240
                 --support ${render_png_dir})
set_tests_properties(tolvan_render_support PROPERTIES FIXTURES_REQUIRED tolvan_render_set
                     ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
