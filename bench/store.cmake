# Saved-data store benchmarks: read and write throughput and the SIGKILL crash loop. The
# crash loop drives the writer built in tests/tools/store.cmake.
file(GLOB STORE_BENCH_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/store_*.cpp)
add_executable(store_bench ${STORE_BENCH_SOURCES} ${CMAKE_SOURCE_DIR}/tests/tools/store_crash_harness.cpp)
target_include_directories(store_bench PRIVATE ${CMAKE_SOURCE_DIR}/tests/tools)
target_link_libraries(store_bench PRIVATE gelmo_store gelmo_platform benchmark::benchmark)
set_target_properties(store_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
add_dependencies(store_bench store_crash_writer)
target_compile_definitions(store_bench PRIVATE
  GELMO_STORE_CRASH_WRITER="$<TARGET_FILE:store_crash_writer>" GELMO_BINARY_DIR="${CMAKE_BINARY_DIR}")
