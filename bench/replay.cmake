# Checking a replay: a ten-minute run of the built-in player, recorded once, re-simulated
# headless by VerifyReplay (the target: at most 100 ms on one core).
add_executable(replay_verify_bench ${CMAKE_SOURCE_DIR}/bench/replay_verify_bench.cpp)
target_include_directories(replay_verify_bench PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(replay_verify_bench PRIVATE gelmo_replay benchmark::benchmark)
target_compile_definitions(replay_verify_bench PRIVATE GELMO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
set_target_properties(replay_verify_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
