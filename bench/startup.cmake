add_executable(startup_bench bench/startup_bench.cpp)
target_link_libraries(startup_bench PRIVATE gelmo_app benchmark::benchmark)
set_target_properties(startup_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
