# The saved-data store's crash writer: a child process the crash test and the crash
# benchmark start and kill. The harness that drives it is compiled into both.
add_executable(store_crash_writer
  ${CMAKE_SOURCE_DIR}/tests/tools/store_crash_writer.cpp
  ${CMAKE_SOURCE_DIR}/tests/tools/store_crash_harness.cpp)
target_include_directories(store_crash_writer PRIVATE ${CMAKE_SOURCE_DIR}/tests/tools)
target_link_libraries(store_crash_writer PRIVATE gelmo_store gelmo_platform)

if(TARGET store_tests)
  target_sources(store_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/tools/store_crash_harness.cpp)
  target_include_directories(store_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/tools)
  add_dependencies(store_tests store_crash_writer)
  target_compile_definitions(store_tests PRIVATE GELMO_STORE_CRASH_WRITER="$<TARGET_FILE:store_crash_writer>")
endif()
