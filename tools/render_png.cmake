# tolvan-render: renders a world window of a drawing file set through the GDI device into a PNG, for
# golden-image tests and benchmarks. A developer tool; the product does not use it.
find_package(Qt6 REQUIRED COMPONENTS Gui)
# Its command line, a library of its own so that its test needs no render.
add_library(tolvan_render_options STATIC ${CMAKE_CURRENT_SOURCE_DIR}/render_png/RenderOptions.cpp)
target_include_directories(tolvan_render_options PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/render_png)
target_link_libraries(tolvan_render_options PUBLIC vn_device platform_gdi platform_kernel Qt6::Core)
tolvan_apply_options(tolvan_render_options)

add_executable(tolvan-render ${CMAKE_CURRENT_SOURCE_DIR}/render_png/main.cpp)
target_link_libraries(tolvan-render PRIVATE tolvan_render_options Tolvan_mapview vn_draw Tolvan_config
                                            platform_gdi_qt tolvan_sample_support Qt6::Gui)
tolvan_apply_options(tolvan-render)

add_executable(tolvan_render_RenderOptions_test ${CMAKE_CURRENT_SOURCE_DIR}/render_png/tests/RenderOptions_test.cpp)
target_link_libraries(tolvan_render_RenderOptions_test PRIVATE tolvan_render_options GTest::gmock GTest::gtest_main)
tolvan_apply_options(tolvan_render_RenderOptions_test)
gtest_discover_tests(tolvan_render_RenderOptions_test DISCOVERY_TIMEOUT 60 TEST_PREFIX "tolvan_render.")

# A small generated set renders, and the render thread draws the same pixels as a direct render.
set(render_sample $<TARGET_FILE:tolvan-sample> --out @DIR@ --elements 400 --seed 7)
tolvan_add_folder_test(tolvan_render_thread_draws_the_direct_pixels
    COMMAND ${render_sample}
    COMMAND $<TARGET_FILE:tolvan-render> @DIR@/plan.grf --out @DIR@/direct.png --size 320x240
    COMMAND $<TARGET_FILE:tolvan-render> @DIR@/plan.grf --out @DIR@/thread.png --size 320x240 --thread
    COMMAND ${CMAKE_COMMAND} -E compare_files @DIR@/direct.png @DIR@/thread.png)

# The arguments are UTF-8: a set in a folder whose name has an accented letter renders the same
# picture, and a name with no Windows-1252 form is refused with its reason.
tolvan_add_folder_test(tolvan_render_accented_same_pixels
    COMMAND $<TARGET_FILE:tolvan-sample> --out @DIR@/plain --elements 400 --seed 7
    COMMAND ${CMAKE_COMMAND} -E copy_directory @DIR@/plain @DIR@/render-png-Réseau
    COMMAND $<TARGET_FILE:tolvan-render> @DIR@/plain/plan.grf --out @DIR@/plain/direct.png --size 320x240
    COMMAND $<TARGET_FILE:tolvan-render> @DIR@/render-png-Réseau/plan.grf --out @DIR@/render-png-Réseau/direct.png
            --size 320x240
    COMMAND ${CMAKE_COMMAND} -E compare_files @DIR@/plain/direct.png @DIR@/render-png-Réseau/direct.png)
tolvan_add_folder_test(tolvan_render_refuses_name
    COMMAND $<TARGET_FILE:tolvan-render> @DIR@/Карта/plan.grf --out @DIR@/refused.png)
set_tests_properties(tolvan_render_refuses_name PROPERTIES
                     PASS_REGULAR_EXPRESSION "has a character with no Windows-1252 form")

# With the sample's support files loaded, symbols, line styles and stroke texts draw too.
tolvan_add_folder_test(tolvan_render_support
    COMMAND ${render_sample}
    COMMAND $<TARGET_FILE:tolvan-render> @DIR@/plan.grf --out @DIR@/support.png --size 320x240 --support @DIR@)
# A stored configuration is read from the sample profile and applied as a map view applies it; a name the
# profile does not hold is refused.
tolvan_add_folder_test(tolvan_render_configuration
    COMMAND ${render_sample}
    COMMAND $<TARGET_FILE:tolvan-render> @DIR@/plan.grf --out @DIR@/network.png --size 320x240
            --profile @DIR@/Tolvan.ini --config "Sample Network" --scale 1200)
tolvan_add_folder_test(tolvan_render_configuration_missing
    COMMAND ${render_sample}
    COMMAND $<TARGET_FILE:tolvan-render> @DIR@/plan.grf --out @DIR@/none.png --profile @DIR@/Tolvan.ini
            --config "No Such")
set_tests_properties(tolvan_render_configuration_missing PROPERTIES PASS_REGULAR_EXPRESSION "holds no configuration")
set_tests_properties(tolvan_render_thread_draws_the_direct_pixels tolvan_render_accented_same_pixels
                     tolvan_render_refuses_name tolvan_render_support tolvan_render_configuration
                     tolvan_render_configuration_missing PROPERTIES
                     ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
