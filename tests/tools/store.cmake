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

# The whole game on a real save, played by the bot until it is killed at the run-over popup.
add_executable(run_crash_writer ${CMAKE_SOURCE_DIR}/tests/tools/run_crash_writer.cpp)
target_link_libraries(run_crash_writer PRIVATE gelmo_app)
target_compile_definitions(run_crash_writer PRIVATE GELMO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
if(TARGET store_tests)
  add_dependencies(store_tests run_crash_writer)
  target_compile_definitions(store_tests PRIVATE GELMO_RUN_CRASH_WRITER="$<TARGET_FILE:run_crash_writer>")
endif()
