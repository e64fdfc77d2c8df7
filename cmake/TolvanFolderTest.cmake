# Runs a test's commands one after another in a private folder made for this run (under $TMPDIR, else
# /tmp) and removed afterwards, so two runs of the suite in one build tree never share files. @DIR@ in a
# command stands for the folder. Called by tolvan_add_folder_test (cmake/TolvanTargets.cmake) as
#   cmake -DSTEPS=<n> -DSTEP1=<arg^^arg...> ... -P TolvanFolderTest.cmake
# Fails at the first command that fails.
set(base "$ENV{TMPDIR}")
if(base STREQUAL "")
    set(base /tmp)
endif()
execute_process(COMMAND mktemp -d "${base}/tolvan-test.XXXXXX" OUTPUT_VARIABLE dir RESULT_VARIABLE made
                OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT made EQUAL 0)
    message(FATAL_ERROR "could not make a folder under ${base}")
endif()
foreach(i RANGE 1 ${STEPS})
    string(REPLACE "^^" ";" command "${STEP${i}}")
    string(REPLACE "@DIR@" "${dir}" command "${command}")
    execute_process(COMMAND ${command} RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
        file(REMOVE_RECURSE "${dir}")
        list(JOIN command " " shown)
        message(FATAL_ERROR "step ${i} failed (${rc}): ${shown}")
    endif()
endforeach()
file(REMOVE_RECURSE "${dir}")
