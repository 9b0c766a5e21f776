# Run by ctest through the include file of helm_add_suite_tests: lists a test program's suites and
# writes one add_test per suite.
# Listing needs no leak check; ctest's own environment is put back for the tests it runs.
if(DEFINED ENV{ASAN_OPTIONS})
    set(saved_asan_options "$ENV{ASAN_OPTIONS}")
endif()
set(ENV{ASAN_OPTIONS} "detect_leaks=0")
execute_process(
    COMMAND "${HELM_SUITE_EXE}" --gtest_list_tests
    WORKING_DIRECTORY "${HELM_SUITE_DIR}"
    TIMEOUT 60
    OUTPUT_VARIABLE listing
    RESULT_VARIABLE result)
if(DEFINED saved_asan_options)
    set(ENV{ASAN_OPTIONS} "${saved_asan_options}")
else()
    unset(ENV{ASAN_OPTIONS})
endif()
if(NOT result EQUAL 0)
    message(FATAL_ERROR "Listing the tests of ${HELM_SUITE_EXE} failed (${result}):\n${listing}")
endif()

string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suites "")
foreach(line IN LISTS lines)
    # A suite line starts in column 0 and ends in a dot, before any "# TypeParam" comment.
    if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
        list(APPEND suites "${CMAKE_MATCH_1}")
    endif()
endforeach()

set(props "")
foreach(p IN LISTS HELM_SUITE_PROPERTIES)
    string(APPEND props " [==[${p}]==]")
endforeach()
# The slow suites' seconds: ctest starts the costliest first.
set(costs "")
if(EXISTS "${HELM_SUITE_COSTS}")
    file(STRINGS "${HELM_SUITE_COSTS}" costs REGEX "^[^# ]+ [0-9]+$")
endif()
set(out "")
foreach(suite IN LISTS suites)
    set(name "${HELM_SUITE_PREFIX}${suite}")
    set(cost "")
    foreach(row IN LISTS costs)
        string(FIND "${row}" "${name} " at)
        if(at EQUAL 0)
            string(REGEX REPLACE "^.* " "" seconds "${row}")
            set(cost " COST ${seconds}")
        endif()
    endforeach()
    string(APPEND out "add_test([==[${name}]==] [==[${HELM_SUITE_EXE}]==] [==[--gtest_filter=${suite}.*]==])\n")
    string(APPEND out "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${HELM_SUITE_DIR}]==]${props}${cost})\n")
endforeach()
file(WRITE "${HELM_SUITE_FILE}" "${out}")
