# The sample-data generator: a library of writers (one per file kind) that tests and benchmarks use to
# generate small and large sets, and the tolvan-sample program that scripts/run.sh calls.
add_library(tolvan_sample_lib STATIC
    ${CMAKE_CURRENT_SOURCE_DIR}/sample/SampleNetwork.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/sample/GrfSampleWriter.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/sample/SampleSet.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/sample/SampleFiles.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/sample/QuadtreeWriter.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/sample/SchemaWriter.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/sample/NgfWriter.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/sample/AttributeWriter.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/sample/IndexWriter.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/sample/OverlayWriter.cpp)
target_include_directories(tolvan_sample_lib PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/sample)
target_link_libraries(tolvan_sample_lib PUBLIC VN_Doc)
tolvan_apply_options(tolvan_sample_lib)

add_executable(tolvan-sample ${CMAKE_CURRENT_SOURCE_DIR}/sample/main.cpp)
target_link_libraries(tolvan-sample PRIVATE tolvan_sample_lib tolvan_sample_support)
tolvan_apply_options(tolvan-sample)

file(GLOB sample_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/sample/tests/*_test.cpp)
foreach(test_source IN LISTS sample_tests)
    get_filename_component(test_name ${test_source} NAME_WE)
    add_executable(tolvan_sample_${test_name} ${test_source})
    target_link_libraries(tolvan_sample_${test_name} PRIVATE tolvan_sample_lib tolvan_sample_support vn_support vn_draw Tolvan_config platform_gdi_qt
                                                           vn_draw_testing GTest::gmock GTest::gtest_main)
    tolvan_apply_options(tolvan_sample_${test_name})
    gtest_discover_tests(tolvan_sample_${test_name} DISCOVERY_TIMEOUT 60 TEST_PREFIX "tolvan_sample.")
endforeach()
# The golden-image test reads its checked-in pictures where they lie in the source tree.
target_compile_definitions(tolvan_sample_GoldenImage_test PRIVATE
                           TOLVAN_GOLDEN_DIR="${CMAKE_CURRENT_SOURCE_DIR}/sample/tests/data")

# The program itself writes a small set.
tolvan_add_folder_test(tolvan_sample_cli COMMAND $<TARGET_FILE:tolvan-sample> --out @DIR@ --elements 200 --seed 5)
# Its arguments are UTF-8: a folder named in Western European letters is taken, one with no Windows-1252
# form (here Cyrillic) is refused with a message, before anything is written.
tolvan_add_folder_test(tolvan_sample_cli_accented
    COMMAND $<TARGET_FILE:tolvan-sample> --out @DIR@/sample-cli-Réseau --elements 50)
tolvan_add_folder_test(tolvan_sample_cli_refuses_unmapped_name
    COMMAND $<TARGET_FILE:tolvan-sample> --out @DIR@/sample-cli-Сеть)
set_tests_properties(tolvan_sample_cli_refuses_unmapped_name PROPERTIES
    PASS_REGULAR_EXPRESSION "has no Windows-1252 form")
