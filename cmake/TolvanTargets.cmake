# Helpers that give every layer the same shape: include/<name>/ public headers, src/ sources,
# tests/ GoogleTest cases registered with CTest.

set(TOLVAN_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
                    -Wcast-align -Woverloaded-virtual -Wimplicit-fallthrough
                    # Implicit narrowing (64 to 32 bits, integers to floating point and back). clang's
                    # -Wconversion also reports every signed index of an unsigned size, which g++'s does
                    # not; both compilers check the same narrowing with that part left out.
                    -Wconversion $<$<CXX_COMPILER_ID:Clang>:-Wno-sign-conversion>
                    # g++ 12 reports std::string concatenation inlined at -O2/-O3 as overlapping memcpy
                    # (a known false positive of its -Wrestrict); clang has no such warning.
                    $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>)

function(tolvan_apply_options target)
    target_compile_options(${target} PRIVATE ${TOLVAN_WARNINGS})
    if(TOLVAN_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()

if(TOLVAN_SANITIZE STREQUAL "address")
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
elseif(TOLVAN_SANITIZE STREQUAL "thread")
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
endif()
if(TOLVAN_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()

# tolvan_add_layer(<target> [DEPS <targets>...] [TEST_DEPS <targets>...])
# Builds <target> from src/*.cpp of the calling folder and exports include/. The layer's shared test
# support, testing/include/<name>_testing/*.h and testing/src/*.cpp, becomes <target>_testing; it links
# <target> and the _testing libraries of its DEPS, so the tests, fuzz targets and benchmarks of this
# layer and of every layer above reach the fakes, folders and builders beneath them. Every
# tests/<name>_test.cpp becomes the executable <target>_<name>_test, discovered by CTest, linked with
# <target>_testing; tests/support/*.cpp (builders only its own tests use, on their TEST_DEPS) link into each
# of them too.
function(tolvan_add_layer target)
    cmake_parse_arguments(ARG "" "" "DEPS;TEST_DEPS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/*.cpp)
    file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/include/*.h)
    if(sources)
        add_library(${target} STATIC ${sources} ${headers})
        target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include
                                             PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src)
        target_link_libraries(${target} PUBLIC ${ARG_DEPS})
        tolvan_apply_options(${target})
    else()
        add_library(${target} INTERFACE)
        target_include_directories(${target} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR}/include)
        target_link_libraries(${target} INTERFACE ${ARG_DEPS})
    endif()

    # Every layer has one, empty (an interface over those below) until it holds support of its own, so
    # the chain of testing libraries never breaks at a layer without any.
    set(testing_target ${target}_testing)
    file(GLOB_RECURSE testing_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/testing/src/*.cpp)
    file(GLOB_RECURSE testing_headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/testing/include/*.h)
    set(testing_below "")
    foreach(dep IN LISTS ARG_DEPS)
        if(TARGET ${dep}_testing)
            list(APPEND testing_below ${dep}_testing)
        endif()
    endforeach()
    if(testing_sources)
        add_library(${testing_target} STATIC ${testing_sources} ${testing_headers})
        target_include_directories(${testing_target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/testing/include)
        target_link_libraries(${testing_target} PUBLIC ${target} ${testing_below})
        tolvan_apply_options(${testing_target})
    else()
        add_library(${testing_target} INTERFACE)
        if(testing_headers)
            target_include_directories(${testing_target} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR}/testing/include)
        endif()
        target_link_libraries(${testing_target} INTERFACE ${target} ${testing_below})
    endif()

    # One test executable per test source, so each test file builds, links and runs on its own.
    file(GLOB_RECURSE tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*_test.cpp)
    file(GLOB_RECURSE test_support CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/support/*.cpp)
    # The shared builders compile once into a library that every test of the layer links.
    set(support_target "")
    if(tests AND test_support)
        set(support_target ${target}_test_support)
        add_library(${support_target} STATIC ${test_support})
        target_include_directories(${support_target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/tests
                                                     PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src)
        target_link_libraries(${support_target} PUBLIC ${target} ${testing_target} ${ARG_TEST_DEPS} GTest::gmock)
        tolvan_apply_options(${support_target})
    endif()
    foreach(test_source IN LISTS tests)
        get_filename_component(test_name ${test_source} NAME_WE)
        set(test_target ${target}_${test_name})
        add_executable(${test_target} ${test_source})
        target_include_directories(${test_target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tests
                                                          ${CMAKE_CURRENT_SOURCE_DIR}/src)
        target_link_libraries(${test_target} PRIVATE ${target} ${testing_target} ${support_target}
                                                     ${ARG_TEST_DEPS} GTest::gmock GTest::gtest_main)
        tolvan_apply_options(${test_target})
        gtest_discover_tests(${test_target} DISCOVERY_TIMEOUT 60 TEST_PREFIX "${target}."
                             PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
    endforeach()
endfunction()

# tolvan_add_fuzzer(<name> SOURCE <file> LIBS <targets>... [CORPUS <dir>])
# Under TOLVAN_FUZZ a libFuzzer binary; otherwise a replay binary that feeds every file of the
# seed corpus to the same entry point, run by CTest.
function(tolvan_add_fuzzer name)
    cmake_parse_arguments(ARG "" "SOURCE;CORPUS" "LIBS" ${ARGN})
    if(NOT ARG_CORPUS)
        set(ARG_CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/${name})
    endif()
    if(TOLVAN_FUZZ)
        add_executable(fuzz_${name} ${ARG_SOURCE})
        target_link_libraries(fuzz_${name} PRIVATE ${ARG_LIBS})
        target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
        # CI builds the fuzz targets alone, not the whole tree a second time with fuzzer instrumentation.
        if(NOT TARGET tolvan_fuzzers)
            add_custom_target(tolvan_fuzzers)
        endif()
        add_dependencies(tolvan_fuzzers fuzz_${name})
    else()
        add_executable(fuzz_${name}_replay ${ARG_SOURCE} ${CMAKE_CURRENT_SOURCE_DIR}/replay_main.cpp)
        target_link_libraries(fuzz_${name}_replay PRIVATE ${ARG_LIBS})
        tolvan_apply_options(fuzz_${name}_replay)
        add_test(NAME fuzz_${name}_corpus COMMAND fuzz_${name}_replay ${ARG_CORPUS})
    endif()
endfunction()

# tolvan_add_benchmark(<name> [QT] SOURCES <files>... LIBS <targets>...)
# QT: the benchmark needs a QApplication, which the main of bench/QtBenchMain.cpp makes.
function(tolvan_add_benchmark name)
    cmake_parse_arguments(ARG "QT" "" "SOURCES;LIBS" ${ARGN})
    find_package(benchmark REQUIRED)
    add_executable(bench_${name} ${ARG_SOURCES})
    if(ARG_QT)
        # The main that holds the QApplication in its frame (bench/QtBench.h), not in a static.
        target_link_libraries(bench_${name} PRIVATE ${ARG_LIBS} tolvan_bench_qt_main)
    else()
        target_link_libraries(bench_${name} PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main)
    endif()
    tolvan_apply_options(bench_${name})
endfunction()

# tolvan_add_folder_test(<name> COMMAND <args>... [COMMAND <args>...]...)
# A test whose commands run in turn in a private folder of their own (@DIR@ in an argument), made anew
# for each run and removed after it; see cmake/TolvanFolderTest.cmake.
function(tolvan_add_folder_test name)
    set(steps 0)
    foreach(arg IN LISTS ARGN)
        if(arg STREQUAL "COMMAND")
            math(EXPR steps "${steps} + 1")
            set(step${steps} "")
        elseif(step${steps} STREQUAL "")
            set(step${steps} "${arg}")
        else()
            set(step${steps} "${step${steps}}^^${arg}")
        endif()
    endforeach()
    set(defines -DSTEPS=${steps})
    foreach(i RANGE 1 ${steps})
        list(APPEND defines "-DSTEP${i}=${step${i}}")
    endforeach()
    add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} ${defines} -P ${PROJECT_SOURCE_DIR}/cmake/TolvanFolderTest.cmake)
endfunction()
