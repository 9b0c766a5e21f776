# One ctest per GoogleTest suite. A sanitized test program spends about half a second of processor
# time starting and checking for leaks at exit, so a process per test cost more than the tests
# themselves on a small machine. Each suite runs in its own process; every test still runs and a
# failing test is named in the suite's output.
#
# The suites are listed when ctest starts (as gtest_discover_tests' PRE_TEST mode does), so a test
# program built after configuring adds its new suites without configuring again.
set(HELM_SUITE_TESTS_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/SuiteTestsAdd.cmake)
set(HELM_SUITE_COSTS_FILE ${CMAKE_CURRENT_LIST_DIR}/suite_durations.txt)

function(helm_add_suite_tests target prefix)
    cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "PROPERTIES")
    set(ctest_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake")
    set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_include.cmake")
    set(exe "$<TARGET_FILE:${target}>")
    file(GENERATE OUTPUT "${include_file}" CONTENT
"if(EXISTS \"${exe}\")
  if(NOT EXISTS \"${ctest_file}\" OR NOT \"${ctest_file}\" IS_NEWER_THAN \"${exe}\"
     OR NOT \"${ctest_file}\" IS_NEWER_THAN \"${HELM_SUITE_TESTS_SCRIPT}\"
     OR NOT \"${ctest_file}\" IS_NEWER_THAN \"${HELM_SUITE_COSTS_FILE}\")
    set(HELM_SUITE_EXE [==[${exe}]==])
    set(HELM_SUITE_PREFIX [==[${prefix}]==])
    set(HELM_SUITE_DIR [==[${CMAKE_CURRENT_BINARY_DIR}]==])
    set(HELM_SUITE_PROPERTIES [==[${arg_PROPERTIES}]==])
    set(HELM_SUITE_FILE [==[${ctest_file}]==])
    set(HELM_SUITE_COSTS [==[${HELM_SUITE_COSTS_FILE}]==])
    include([==[${HELM_SUITE_TESTS_SCRIPT}]==])
  endif()
  include(\"${ctest_file}\")
else()
  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)
endif()
")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()
