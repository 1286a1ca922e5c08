# Instructions per run frame, counted by the processor, split between the game with the engine
# and the tools that watch and play it (the built-in player, the run statistics).
add_executable(run_instructions_bench ${CMAKE_SOURCE_DIR}/bench/run_instructions_bench.cpp)
target_include_directories(run_instructions_bench PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(run_instructions_bench PRIVATE gelmo_app benchmark::benchmark)
target_compile_definitions(run_instructions_bench PRIVATE GELMO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
set_target_properties(run_instructions_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
