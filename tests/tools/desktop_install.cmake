# The install, the package and the desktop metadata, checked end to end (needs the gelmo target).
if(GELMO_BUILD_SDL)
  add_test(NAME desktop_install_check
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/tools/desktop_install_check.sh ${CMAKE_BINARY_DIR})
  set_tests_properties(desktop_install_check PROPERTIES TIMEOUT 600 RUN_SERIAL TRUE
    ENVIRONMENT "GELMO_LAUNCHER=${GELMO_CHILD_LAUNCHER}")
endif()
