# tolvan-render: renders a world window of a drawing file set through the GDI device into a PNG, for
# golden-image tests and benchmarks. A developer tool; the product does not use it.
find_package(Qt6 REQUIRED COMPONENTS Gui)
# Its command line, a library of its own so that its test needs no render.
add_library(tolvan_render_options STATIC ${CMAKE_CURRENT_SOURCE_DIR}/render_png/RenderOptions.cpp)
target_include_directories(tolvan_render_options PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/render_png)
target_link_libraries(tolvan_render_options PUBLIC vn_device platform_gdi platform_kernel Qt6::Core)
tolvan_apply_options(tolvan_render_options)

add_executable(tolvan-render ${CMAKE_CURRENT_SOURCE_DIR}/render_png/main.cpp)
target_link_libraries(tolvan-render PRIVATE tolvan_render_options vn_draw Tolvan_config platform_gdi_qt
                                            tolvan_sample_support Qt6::Gui)
tolvan_apply_options(tolvan-render)

add_executable(tolvan_render_RenderOptions_test ${CMAKE_CURRENT_SOURCE_DIR}/render_png/tests/RenderOptions_test.cpp)
target_link_libraries(tolvan_render_RenderOptions_test PRIVATE tolvan_render_options GTest::gmock GTest::gtest_main)
tolvan_apply_options(tolvan_render_RenderOptions_test)
gtest_discover_tests(tolvan_render_RenderOptions_test DISCOVERY_TIMEOUT 60 TEST_PREFIX "tolvan_render.")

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

# The arguments are UTF-8: a set in a folder whose name has an accented letter renders the same
# picture, and a name with no Windows-1252 form is refused with its reason.
set(render_png_accented "${CMAKE_CURRENT_BINARY_DIR}/render-png-Réseau")
add_test(NAME tolvan_render_accented_copy
         COMMAND ${CMAKE_COMMAND} -E copy_directory ${render_png_dir} ${render_png_accented})
set_tests_properties(tolvan_render_accented_copy PROPERTIES FIXTURES_REQUIRED tolvan_render_set
                     FIXTURES_SETUP tolvan_render_accented_set)
add_test(NAME tolvan_render_accented
         COMMAND tolvan-render ${render_png_accented}/plan.grf --out ${render_png_accented}/direct.png
                 --size 320x240)
set_tests_properties(tolvan_render_accented PROPERTIES FIXTURES_REQUIRED tolvan_render_accented_set
                     FIXTURES_SETUP tolvan_render_accented_png ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
add_test(NAME tolvan_render_accented_same_pixels
         COMMAND ${CMAKE_COMMAND} -E compare_files ${render_png_dir}/direct.png ${render_png_accented}/direct.png)
set_tests_properties(tolvan_render_accented_same_pixels PROPERTIES
                     FIXTURES_REQUIRED "tolvan_render_pngs;tolvan_render_accented_png")
add_test(NAME tolvan_render_refuses_name
         COMMAND tolvan-render "${render_png_dir}/Карта/plan.grf"
                 --out ${render_png_dir}/refused.png)
set_tests_properties(tolvan_render_refuses_name PROPERTIES
                     PASS_REGULAR_EXPRESSION "has a character with no Windows-1252 form"
                     ENVIRONMENT "QT_QPA_PLATFORM=offscreen")

# With the sample's support files loaded, symbols, line styles and stroke texts draw too.
add_test(NAME tolvan_render_support
         COMMAND tolvan-render ${render_png_dir}/plan.grf --out ${render_png_dir}/support.png --size 320x240
                 --support ${render_png_dir})
set_tests_properties(tolvan_render_support PROPERTIES FIXTURES_REQUIRED tolvan_render_set
                     ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
