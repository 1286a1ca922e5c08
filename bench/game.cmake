# Run-level benchmarks: a headless bot run of 600 simulated seconds, the CPU time of frames of
# a busy run drawn by the SDL software renderer offscreen at 540x960, and the two-hour soak.
# They play through tests/tools/run_session.hpp, like the tests.
foreach(_part run soak)
  add_executable(game_${_part}_bench ${CMAKE_SOURCE_DIR}/bench/game_${_part}_bench.cpp)
  target_include_directories(game_${_part}_bench PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(game_${_part}_bench PRIVATE gelmo_app benchmark::benchmark)
  target_compile_definitions(game_${_part}_bench PRIVATE GELMO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  set_target_properties(game_${_part}_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endforeach()
if(TARGET gelmo_sdl)
  add_executable(game_frame_bench ${CMAKE_SOURCE_DIR}/bench/game_frame_bench.cpp)
  target_include_directories(game_frame_bench PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(game_frame_bench PRIVATE gelmo_app gelmo_sdl benchmark::benchmark)
  target_compile_definitions(game_frame_bench PRIVATE GELMO_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    GELMO_FONT_PATH="${CMAKE_BINARY_DIR}/data/fonts/DejaVuSans-Bold.ttf")
  set_target_properties(game_frame_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endif()
