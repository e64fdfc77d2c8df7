# The sample set's support files (stroke fonts from the Hershey fonts of hershey-fonts-data, line styles,
# quick symbols, the symbol library, layer names), the sample profile and query files, and the whole sample folder
# (sets + support files + profile) that tolvan-sample writes.
add_library(tolvan_sample_support STATIC
    ${CMAKE_CURRENT_SOURCE_DIR}/sample/StrokeTableWriter.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/sample/StrokeFontWriter.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/sample/SupportWriter.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/sample/SampleProfileWriter.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/sample/QueryWriter.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/sample/SampleBundle.cpp)
target_include_directories(tolvan_sample_support PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/sample)
target_link_libraries(tolvan_sample_support PUBLIC tolvan_sample_lib VN_Doc vn_support Tolvan_config Tolvan_query platform_ui)
tolvan_apply_options(tolvan_sample_support)

file(GLOB support_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/sample/support_tests/*_test.cpp)
foreach(test_source IN LISTS support_tests)
    get_filename_component(test_name ${test_source} NAME_WE)
    add_executable(tolvan_sample_${test_name} ${test_source})
    target_link_libraries(tolvan_sample_${test_name} PRIVATE tolvan_sample_support vn_support vn_support_testing GTest::gmock
                                                           GTest::gtest_main)
    tolvan_apply_options(tolvan_sample_${test_name})
    gtest_discover_tests(tolvan_sample_${test_name} DISCOVERY_TIMEOUT 60 TEST_PREFIX "tolvan_sample.")
endforeach()
