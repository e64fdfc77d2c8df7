tolvan_add_fuzzer(kernel_text SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/kernel_text.cpp LIBS platform_kernel)
# The string table source parser is internal to the kernel layer: reach its private header.
foreach(fuzz_target fuzz_kernel_text fuzz_kernel_text_replay)
    if(TARGET ${fuzz_target})
        target_include_directories(${fuzz_target} PRIVATE ${PROJECT_SOURCE_DIR}/platform/kernel/src)
    endif()
endforeach()
