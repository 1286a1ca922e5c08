# The trace of a headless bot run, checked by the gelmo binary of this build (see
# run_trace_check.cmake): the summary line's shape, the same trace from two runs of the same
# seed, and then the same trace as the other build (release against asan). scripts/test builds
# and tests release first, then asan, so the asan side finds a fresh release trace to compare.
if(TARGET gelmo)
  set(_other_builds ${CMAKE_SOURCE_DIR}/build/release ${CMAKE_SOURCE_DIR}/build/asan)
  list(REMOVE_ITEM _other_builds ${CMAKE_BINARY_DIR})
  add_test(NAME trace_check
    COMMAND ${CMAKE_COMMAND} -DGELMO=$<TARGET_FILE:gelmo> "-DLAUNCHER=${GELMO_CHILD_LAUNCHER}" -DOUT=${CMAKE_BINARY_DIR}
            -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DMODE=self
            -P ${CMAKE_SOURCE_DIR}/tests/tools/run_trace_check.cmake)
  set_tests_properties(trace_check PROPERTIES TIMEOUT 300 FIXTURES_SETUP trace_file)
  add_test(NAME trace_compare_builds
    COMMAND ${CMAKE_COMMAND} -DOUT=${CMAKE_BINARY_DIR} -DSOURCE_DIR=${CMAKE_SOURCE_DIR}
            "-DOTHERS=${_other_builds}" -DMODE=compare
            -P ${CMAKE_SOURCE_DIR}/tests/tools/run_trace_check.cmake)
  set_tests_properties(trace_compare_builds PROPERTIES TIMEOUT 60 FIXTURES_REQUIRED trace_file
    SKIP_REGULAR_EXPRESSION "trace_compare_builds: SKIP")
endif()
